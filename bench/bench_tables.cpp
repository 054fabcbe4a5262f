/*
 * Builds SQLite dictionary tables of a requested shape, keeps them on disk between runs, and reads
 * queries back through plain sqlite3 calls as a baseline. A table is filled under a temporary name
 * and renamed once complete, so a later call with the same name returns the finished file at once.
 * Filling and reading both turn SQLite error codes into exceptions through one helper.
 */
#include "bench_tables.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <stdexcept>

#include "tests/support/sqlite_db.h"

namespace tevrin::bench {

namespace {

const char* const kCacheFolder = "/tmp/tevrin-bench";

// A finished step returns SQLITE_ROW or SQLITE_DONE rather than SQLITE_OK, so all three pass.
// Without a connection the text comes from the code alone.
void Check(int rc, ::sqlite3* db, const std::string& what)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Short texts as users keep them: a Chinese word with a number, an ASCII code.
const std::array<const char*, 8> kValueWords = {"汉族", "男", "女", "大学本科", "高级工程师", "北京", "蒙古族", "硕士"};

void FillTable(const std::string& path, const TableShape& shape)
{
    {
        testing_support::SqliteDb schema(path);
        schema.CreateDictionary(testing_support::TableKind::IntegerPrimaryKey);
    }
    RawConnection connection(path);
    ::sqlite3* db = connection.Handle();
    // With no journal a broken fill cannot be rolled back, which is acceptable because the file is
    // still under its partial name. One transaction spares a commit per row.
    Check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db,
          "begin");
    ::sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) VALUES (?,?,?,?)", -1, &insert,
                             nullptr),
          db, "prepare insert");
    auto add = [&](int sqlid, int parent, const std::string& hg, const std::string& bhg) {
        sqlite3_bind_int(insert, 1, sqlid);
        sqlite3_bind_int(insert, 2, parent);
        sqlite3_bind_text(insert, 3, hg.c_str(), static_cast<int>(hg.size()), SQLITE_TRANSIENT);
        // Category rows pass an empty code, which is stored as NULL rather than as an empty text.
        if (bhg.empty())
            sqlite3_bind_null(insert, 4);
        else
            sqlite3_bind_text(insert, 4, bhg.c_str(), static_cast<int>(bhg.size()), SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db, "insert");
        // Reset readies the statement for the next row but keeps its bindings, so all four are
        // bound anew each time.
        sqlite3_reset(insert);
    };
    int sqlid = 0;
    for (int c = 1; c <= shape.categories; ++c)
        add(++sqlid, -1, "类别" + std::to_string(c), {});
    auto add_value = [&](int parent) {
        // n is the SQLID the row is about to get: with three categories the first value is row 4,
        // takes word 4 and gets the code V100004.
        const int n = sqlid + 1;
        add(++sqlid, parent, std::string(kValueWords[static_cast<size_t>(n) % kValueWords.size()]) + std::to_string(n),
            "V" + std::to_string(100000 + n));
    };
    // Round robin fills up to total_rows, categories included: 10,000 categories in 1,000,000 rows
    // get 99 values each. Rows beyond the categories need at least one category for the modulo; an
    // all-zero shape never enters the loop. With explicit counts total_rows is ignored.
    if (shape.values_per_category.empty()) {
        for (int v = 0; sqlid < shape.total_rows; ++v)
            add_value(1 + v % shape.categories);
    } else {
        for (size_t c = 0; c < shape.values_per_category.size(); ++c)
            for (int v = 0; v < shape.values_per_category[c]; ++v)
                add_value(static_cast<int>(c) + 1);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr), db, "commit");
}

} // namespace

std::string CachedTable(const std::string& name, const TableShape& shape)
{
    std::filesystem::create_directories(kCacheFolder);
    const std::string path = std::string(kCacheFolder) + "/" + name + ".db";
    // Only the name is compared, so a changed shape or fill needs a new name to take effect.
    if (std::filesystem::exists(path))
        return path;
    // The process id keeps simultaneous runs from writing to the same partial file.
    const std::string partial = path + ".partial-" + std::to_string(getpid());
    std::filesystem::remove(partial);
    FillTable(partial, shape);
    std::filesystem::rename(partial, path);
    return path;
}

std::string ConnectionText(const std::string& path)
{
    return "Provider=SQLite;Data Source=" + path;
}

RawConnection::RawConnection(const std::string& path)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before closing because its memory belongs to the connection. The
        // destructor does not run when a constructor throws, so the handle is closed here.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
}

RawConnection::~RawConnection()
{
    sqlite3_close_v2(db_);
}

std::size_t ReadEveryColumn(::sqlite3* db, const std::string& sql,
                            const std::function<void(::sqlite3_stmt*)>& on_row)
{
    ::sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db, sql);
    const int columns = sqlite3_column_count(statement);
    std::size_t rows = 0;
    std::uint64_t checksum = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                checksum += static_cast<std::uint64_t>(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                checksum += static_cast<std::uint64_t>(sqlite3_column_double(statement, c));
                break;
            case SQLITE_NULL:
                break;
            default: {
                // Asking for the text first makes any conversion to UTF-8 happen before the bytes
                // are counted.
                const unsigned char* text = sqlite3_column_text(statement, c);
                const int size = sqlite3_column_bytes(statement, c);
                checksum += static_cast<std::uint64_t>(size) + (size > 0 ? text[0] : 0u);
            }
            }
        }
        if (on_row)
            on_row(statement);
        ++rows;
    }
    // Finalizing before the check releases the statement even when a failed step makes the check
    // throw.
    sqlite3_finalize(statement);
    Check(rc, db, sql);
    // Marks the sum as used, so the compiler cannot drop the work that feeds it.
    benchmark::DoNotOptimize(checksum);
    return rows;
}


} // namespace tevrin::bench
