/*
 * Turns an executed statement's result into calls on a RowSink. The columns are described first,
 * because the description settles the C type and cell width that the fetch then uses. The rows
 * follow by one of two paths: blocks of rows read into bound arrays, or single rows whose cells
 * are asked for one at a time. Both fall back on the same chunked reader for texts of unknown or
 * great length. The paths work on the caller's statement, so its cursor position, attributes and
 * bindings are state they share with the helpers.
 */
#include "odbc_result.h"

#include <algorithm>
#include <cstring>

#include "errors.h"

namespace tevrin::data {

namespace {

// Rows per fetch in block mode: large enough that the per-call cost of the driver
// manager vanishes, small enough that the buffers stay in cache.
constexpr SQLULEN kRowsPerFetch = 256;
// Bytes of a text cell's buffer in block mode (plus the terminating NUL); longer texts are
// read again whole. UTF-8 takes up to 4 bytes per character of the reported size.
constexpr std::size_t kMinTextBuffer = 16;
constexpr std::size_t kMaxTextBuffer = 1024;
// Chunk size for texts read with SQLGetData.
constexpr std::size_t kLongDataChunk = 64 * 1024;

// One result column: what the sink is told about it, and how its cells are fetched. `data` and
// `lengths` are filled only in block mode, where the driver writes straight into their storage, so
// neither may be resized between SQLBindCol and the unbinding.
struct Column {
    ColumnInfo info;
    SQLSMALLINT c_type = SQL_C_CHAR;
    std::size_t width = 0; // bytes per cell in the bound buffer
    std::vector<char> data;
    // One entry per row of the block: the value's length in bytes, SQL_NULL_DATA, or SQL_NO_TOTAL
    // when the driver cannot tell the length. For a truncated text it is the full length, which is
    // how truncation is noticed.
    std::vector<SQLLEN> lengths;
};

// `size` is the column's precision in decimal digits for the exact numeric types. Any 18-digit
// number fits a signed 64-bit integer, while some of 19 digits do not: DECIMAL(18,0) gives
// Integer, DECIMAL(19,0) and DECIMAL(10,2) give Float.
ColumnType TypeOf(SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT scale)
{
    switch (sql_type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return ColumnType::Integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        // Whole numbers that fit 64 bits stay exact; others are read as floating point.
        return scale == 0 && size <= 18 ? ColumnType::Integer : ColumnType::Float;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ColumnType::Float;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ColumnType::Blob;
    default:
        // Characters, dates, times, intervals, GUIDs and types unknown here read as text.
        return ColumnType::Text;
    }
}

// Must agree with the cell widths set in DescribeColumns and with the types the fetch loops copy
// into: an 8-byte integer for SQL_C_SBIGINT, a double for SQL_C_DOUBLE.
SQLSMALLINT CTypeOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return SQL_C_SBIGINT;
    case ColumnType::Float:
        return SQL_C_DOUBLE;
    case ColumnType::Blob:
        return SQL_C_BINARY;
    default:
        // UTF-8 as the driver's narrow characters: psqlODBC gives wide characters only in a
        // UTF-8 locale, its narrow ones are UTF-8 in every locale.
        return SQL_C_CHAR;
    }
}

// Reads a text attribute of a column (`index` counts from 1), with a second call when the first
// buffer was too small.
std::string TextAttribute(const OdbcHandle& statement, SQLUSMALLINT index, SQLUSMALLINT field)
{
    std::string value(256, '\0');
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLColAttribute(statement.get(), index, field, value.data(), static_cast<SQLSMALLINT>(value.size()),
                                   &length, nullptr);
    // The reported length leaves out the NUL, so 255 bytes still fit the 256-byte buffer and 256
    // do not. A length of 300 leads to a second call with 301 bytes.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(value.size())) {
        value.assign(static_cast<std::size_t>(length) + 1, '\0');
        rc = SQLColAttribute(statement.get(), index, field, value.data(), static_cast<SQLSMALLINT>(value.size()),
                             &length, nullptr);
    }
    // A driver that does not know the attribute leaves it empty: the column then simply
    // has no known origin.
    if (!SQL_SUCCEEDED(rc)) return {};
    // Cuts the zero padding off at the first NUL; without this the string would keep its full
    // buffer size and never compare as empty.
    value.resize(std::strlen(value.c_str()));
    return value;
}

// Builds one Column per result column, in result order. ODBC numbers columns from 1 and the vector
// from 0, hence the `i - 1`. With a count of 0 the loops do nothing and the list is empty.
std::vector<Column> DescribeColumns(const OdbcHandle& statement, SQLSMALLINT count, const SecretValues& secrets)
{
    std::vector<Column> columns(static_cast<std::size_t>(count));
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        Column& column = columns[static_cast<std::size_t>(i - 1)];
        std::string name(256, '\0');
        SQLSMALLINT name_length = 0, sql_type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        SQLRETURN rc = SQLDescribeCol(statement.get(), static_cast<SQLUSMALLINT>(i),
                                      reinterpret_cast<SQLCHAR*>(name.data()), static_cast<SQLSMALLINT>(name.size()),
                                      &name_length, &sql_type, &size, &scale, &nullable);
        // Same retry as in TextAttribute. The type, size and scale are read again along with the
        // name, so they belong to the call whose return code is checked below.
        if (rc == SQL_SUCCESS_WITH_INFO && name_length >= static_cast<SQLSMALLINT>(name.size())) {
            name.assign(static_cast<std::size_t>(name_length) + 1, '\0');
            rc = SQLDescribeCol(statement.get(), static_cast<SQLUSMALLINT>(i), reinterpret_cast<SQLCHAR*>(name.data()),
                                static_cast<SQLSMALLINT>(name.size()), &name_length, &sql_type, &size, &scale,
                                &nullable);
        }
        CheckOdbc(rc, statement, secrets, "could not read the description of result column " + std::to_string(i));
        name.resize(std::strlen(name.c_str()));

        column.info.name = name;
        column.info.type = TypeOf(sql_type, size, scale);
        column.info.base_table = TextAttribute(statement, static_cast<SQLUSMALLINT>(i), SQL_DESC_BASE_TABLE_NAME);
        // An empty base table marks an expression or an unknown origin, so there is no column to
        // ask for.
        if (!column.info.base_table.empty())
            column.info.base_column =
                TextAttribute(statement, static_cast<SQLUSMALLINT>(i), SQL_DESC_BASE_COLUMN_NAME);
        column.c_type = CTypeOf(column.info.type);
        switch (column.info.type) {
        case ColumnType::Integer:
            column.width = sizeof(std::int64_t);
            break;
        case ColumnType::Float:
            column.width = sizeof(double);
            break;
        default: {
            // `size` counts characters here, and 0 means the driver does not know it. It is capped
            // before the multiplication so that a huge reported size cannot overflow. With the
            // clamp and the NUL, size 3 gives 12, raised to 16, so width 17; size 10 gives 41;
            // size 300 gives 1200, cut to 1024, so 1025.
            const std::size_t bytes = size == 0 ? kMaxTextBuffer : static_cast<std::size_t>(std::min<SQLULEN>(size, kMaxTextBuffer) * 4);
            column.width = std::clamp(bytes, kMinTextBuffer, kMaxTextBuffer) + 1;
            break;
        }
        }
    }
    // Some drivers name only the table a column was read from, not its base table.
    const bool no_base_tables =
        std::all_of(columns.begin(), columns.end(), [](const Column& c) { return c.info.base_table.empty(); });
    // Only when every column lacks a base table. If at least one has it, the driver does know base
    // tables, and an empty one then says that the column is computed.
    if (no_base_tables) {
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            Column& column = columns[static_cast<std::size_t>(i - 1)];
            column.info.base_table = TextAttribute(statement, static_cast<SQLUSMALLINT>(i), SQL_DESC_TABLE_NAME);
            if (!column.info.base_table.empty())
                column.info.base_column =
                    TextAttribute(statement, static_cast<SQLUSMALLINT>(i), SQL_DESC_BASE_COLUMN_NAME);
        }
    }
    for (auto& column : columns) {
        // A driver that knows the table but not the column's own name leaves the name the
        // query gave it, which for a plain column is the column.
        if (!column.info.base_table.empty() && column.info.base_column.empty())
            column.info.base_column = column.info.name;
    }
    return columns;
}

// Reads one whole cell of the current row with SQLGetData, however long it is. Gives
// false for a null.
bool ReadWholeCell(const OdbcHandle& statement, SQLUSMALLINT index, SQLSMALLINT c_type, const SecretValues& secrets,
                   std::string& out)
{
    // `out` is reused by the callers from cell to cell, so the previous text must go first.
    out.clear();
    // For character data the driver ends each piece with a NUL inside the buffer, which takes one
    // byte of payload; binary data has none.
    const std::size_t terminator = c_type == SQL_C_CHAR ? 1 : 0;
    std::vector<char> buffer(kLongDataChunk);
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN rc = SQLGetData(statement.get(), index, c_type, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                                  &indicator);
        // Reached after the last piece when the driver gave no total, so the end shows only on the
        // next call.
        if (rc == SQL_NO_DATA) return true; // everything has been read
        CheckOdbc(rc, statement, secrets, "could not read the value of result column " + std::to_string(index));
        if (indicator == SQL_NULL_DATA) return false;
        const std::size_t capacity = buffer.size() - terminator;
        // The indicator is what was left before this call, not what was copied. A text of 100000
        // bytes first reports 100000 against a capacity of 65535; the buffer is then resized to
        // 34466, and the second call reports 34465, which fits exactly.
        if (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) <= capacity) {
            out.append(buffer.data(), static_cast<std::size_t>(indicator));
            return true;
        }
        out.append(buffer.data(), capacity);
        // When the driver says how much is left, fetch the rest in one go.
        if (indicator != SQL_NO_TOTAL)
            buffer.resize(static_cast<std::size_t>(indicator) - capacity + terminator);
    }
}

// Cells are read in rising column order, and each once, because a driver without the
// SQL_GD_ANY_ORDER extension accepts SQLGetData in no other order.
void ReadRowByRow(const OdbcHandle& statement, std::vector<Column>& columns, const SecretValues& secrets,
                  RowSink& sink)
{
    // Kept outside the loops so that its allocation serves all the long and short texts of the
    // result.
    std::string text;
    for (;;) {
        SQLRETURN rc = SQLFetch(statement.get());
        if (rc == SQL_NO_DATA) return;
        CheckOdbc(rc, statement, secrets, "could not fetch the rows of the query");
        sink.BeginRow();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto index = static_cast<SQLUSMALLINT>(c + 1);
            const Column& column = columns[c];
            SQLLEN indicator = 0;
            if (column.info.type == ColumnType::Integer) {
                std::int64_t value = 0;
                // The buffer length of 0 is ignored by ODBC for fixed-size C types. The indicator
                // alone tells a null from a real 0, as `value` is left at 0 for a null.
                CheckOdbc(SQLGetData(statement.get(), index, SQL_C_SBIGINT, &value, 0, &indicator), statement,
                          secrets, "could not read the value of result column " + column.info.name);
                indicator == SQL_NULL_DATA ? sink.Null() : sink.Integer(value);
            } else if (column.info.type == ColumnType::Float) {
                double value = 0;
                CheckOdbc(SQLGetData(statement.get(), index, SQL_C_DOUBLE, &value, 0, &indicator), statement, secrets,
                          "could not read the value of result column " + column.info.name);
                indicator == SQL_NULL_DATA ? sink.Null() : sink.Float(value);
            } else if (ReadWholeCell(statement, index, column.c_type, secrets, text)) {
                sink.Text(text.data(), text.size());
            } else {
                sink.Null();
            }
        }
        sink.EndRow();
    }
}

// Sets the statement up for column-wise arrays, binds every column, then fetches blocks and walks
// each one row by row. `fetched`, `status` and the column buffers are written by the driver during
// SQLFetch, so they must stay in place until they are detached at the end.
void ReadBlocks(const OdbcHandle& statement, std::vector<Column>& columns, const SecretValues& secrets, RowSink& sink)
{
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(kRowsPerFetch);
    const std::string setup_failure = "could not prepare the fetch of the query's rows";
    CheckOdbc(SQLSetStmtAttr(statement.get(), SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
              statement, secrets, setup_failure);
    CheckOdbc(SQLSetStmtAttr(statement.get(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRowsPerFetch), 0),
              statement, secrets, setup_failure);
    CheckOdbc(SQLSetStmtAttr(statement.get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), statement, secrets,
              setup_failure);
    CheckOdbc(SQLSetStmtAttr(statement.get(), SQL_ATTR_ROW_STATUS_PTR, status.data(), 0), statement, secrets,
              setup_failure);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        Column& column = columns[c];
        // A text column of the greatest width takes 256 * 1025 = 262400 bytes, whatever the number
        // of rows in the result.
        column.data.resize(column.width * kRowsPerFetch);
        column.lengths.resize(kRowsPerFetch);
        CheckOdbc(SQLBindCol(statement.get(), static_cast<SQLUSMALLINT>(c + 1), column.c_type, column.data.data(),
                             static_cast<SQLLEN>(column.width), column.lengths.data()),
                  statement, secrets, setup_failure);
    }

    std::string long_text;
    for (;;) {
        SQLRETURN rc = SQLFetch(statement.get());
        // Leaves the loop instead of returning, also for a result without rows, so that the
        // unbinding below still runs.
        if (rc == SQL_NO_DATA) break;
        CheckOdbc(rc, statement, secrets, "could not fetch the rows of the query");
        // The last block is usually partial: 600 rows arrive as 256, 256 and 88. Entries past
        // `fetched` do not belong to this block.
        for (SQLULEN r = 0; r < fetched; ++r) {
            // SQLFetch can succeed as a whole while single rows fail, so each row's own status has
            // to be looked at before its cells are used.
            if (status[r] == SQL_ROW_ERROR) ThrowOdbcError(statement, secrets, "could not fetch a row of the query");
            if (status[r] == SQL_ROW_NOROW) continue;
            sink.BeginRow();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const Column& column = columns[c];
                const SQLLEN length = column.lengths[r];
                // Cells of a column lie one after another at a fixed stride: with width 41, row 3
                // starts at byte 123.
                const char* cell = column.data.data() + r * column.width;
                if (length == SQL_NULL_DATA) {
                    sink.Null();
                } else if (column.info.type == ColumnType::Integer) {
                    // The buffer is an array of char, so the value is copied out bytewise instead
                    // of being read through a cast pointer.
                    std::int64_t value;
                    std::memcpy(&value, cell, sizeof value);
                    sink.Integer(value);
                } else if (column.info.type == ColumnType::Float) {
                    double value;
                    std::memcpy(&value, cell, sizeof value);
                    sink.Float(value);
                } else {
                    const std::size_t capacity = column.width - (column.c_type == SQL_C_CHAR ? 1 : 0);
                    // SQL_NO_TOTAL is negative and would turn into a huge number in the cast, so
                    // it is tested by itself. A text of 40 bytes in a cell of width 41 is whole;
                    // one of 41 bytes has been cut.
                    if (length != SQL_NO_TOTAL && static_cast<std::size_t>(length) <= capacity) {
                        sink.Text(cell, static_cast<std::size_t>(length));
                        continue;
                    }
                    // Longer than its buffer: read this cell again from its start.
                    CheckOdbc(SQLSetPos(statement.get(), static_cast<SQLSETPOSIROW>(r + 1), SQL_POSITION,
                                        SQL_LOCK_NO_CHANGE),
                              statement, secrets, "could not read a long value of result column " + column.info.name);
                    // SQLGetData reads from the row that SQLSetPos has just made current.
                    // SQLSetPos counts rows within the block from 1, hence the `r + 1` there.
                    if (ReadWholeCell(statement, static_cast<SQLUSMALLINT>(c + 1), column.c_type, secrets, long_text))
                        sink.Text(long_text.data(), long_text.size());
                    else
                        sink.Null();
                }
            }
            sink.EndRow();
        }
    }
    // The buffers go with this function: the statement must not refer to them afterwards.
    SQLFreeStmt(statement.get(), SQL_UNBIND);
    // SQL_UNBIND releases only the column buffers; the row counter and the status array are
    // statement attributes and have to be cleared separately.
    SQLSetStmtAttr(statement.get(), SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(statement.get(), SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
}

} // namespace

void ReadOdbcResult(const OdbcHandle& statement, OdbcFetchMode mode, const SecretValues& secrets, RowSink& sink)
{
    SQLSMALLINT count = 0;
    CheckOdbc(SQLNumResultCols(statement.get(), &count), statement, secrets, "could not read the query's result");
    std::vector<Column> columns = DescribeColumns(statement, count, secrets);
    std::vector<ColumnInfo> infos;
    infos.reserve(columns.size());
    // Copied, not moved: the fetch functions still need each column's type, and its name for error
    // messages.
    for (const auto& column : columns) infos.push_back(column.info);
    sink.Columns(std::move(infos));
    // Without a result set there is no cursor, and SQLFetch would report an error. The sink has by
    // now received its empty column list.
    if (count == 0) return;
    if (mode == OdbcFetchMode::Block)
        ReadBlocks(statement, columns, secrets, sink);
    else
        ReadRowByRow(statement, columns, secrets, sink);
}

} // namespace tevrin::data
