/*
 * Runs SQL against an existing SQLite database file behind the Session interface.
 * OpenSqliteSession checks the path, opens the connection and hands it to a SqliteSession, which
 * closes it when destroyed. Query, Execute and PrimaryKey compile their SQL through Prepare into a
 * local Statement and step it until SQLite reports the end; the transaction methods go through
 * Run. Result codes they reject go to Fail, which throws an EDatabaseError. The connection has no
 * mutex, so two threads must not use a session at once.
 */
#include "sqlite_provider.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>

#include "errors.h"
#include "text_util.h"

namespace tevrin::data {

namespace {

// Owns one prepared statement, so that it is finalized however a method ends, a throw included.
// Two owners would finalize the same handle twice, hence no copying.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    sqlite3_stmt** out() { return &stmt_; }
    void Finalize()
    {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Tells whether the text after the first statement holds nothing more to run. For "SELECT 1; ;"
// the rest is " ;" and passes; for "SELECT 1; SELECT 2" the S makes it false.
bool only_blanks(const char* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';')
            return false;
    return true;
}

// The type a column is read as: from its declared type by SQLite's own affinity rules,
// otherwise from the storage class of its first value.
ColumnType column_type(sqlite3_stmt* stmt, int column, bool have_row)
{
    if (const char* declared = sqlite3_column_decltype(stmt, column)) {
        const std::string t = ToLowerAscii(declared);
        auto has = [&](const char* part) { return t.find(part) != std::string::npos; };
        // The order of the tests matters, as in SQLite: "FLOATING POINT" contains "int" and is an
        // Integer although "floa" would match too. DECIMAL(10,2) matches none of them and is left
        // to the first value.
        if (has("int"))
            return ColumnType::Integer;
        if (has("char") || has("clob") || has("text"))
            return ColumnType::Text;
        if (has("blob"))
            return ColumnType::Blob;
        if (has("real") || has("floa") || has("doub"))
            return ColumnType::Float;
    }
    if (!have_row)
        return ColumnType::Unknown;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Float;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Unknown;
    }
}

std::string quoted_sql(const std::string& sql)
{
    constexpr std::size_t kShown = 200;
    return "\"" + (sql.size() > kShown ? sql.substr(0, kShown) + "..." : sql) + "\"";
}

class SqliteSession final : public Session {
public:
    SqliteSession(sqlite3* db, std::string path, int timeout_seconds) : db_(db), path_(std::move(path))
    {
        SetCommandTimeout(timeout_seconds);
    }
    ~SqliteSession() override { sqlite3_close_v2(db_); }

    // A cheap read of the schema: it fails at once on a file that is not a database.
    void CheckReadable()
    {
        Statement stmt;
        Prepare("SELECT count(*) FROM sqlite_schema", stmt, "reading the list of tables");
        int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW)
            Fail(rc, "reading the list of tables");
    }

    void Query(const std::string& sql, RowSink& sink) override
    {
        const std::string doing = "the query " + quoted_sql(sql);
        Statement stmt;
        Prepare(sql, stmt, doing);
        sqlite3_stmt* st = stmt.get();
        // Opening a query must never change the database behind the user's back.
        if (!sqlite3_stmt_readonly(st))
            throw EDatabaseError(doing + " would change the database; a query may only read it");
        const int count = sqlite3_column_count(st);
        // The first step comes before the columns are described because column_type may need a
        // value of the first row. The loop below reuses this rc, so it delivers that row before
        // stepping again; an empty result still reports its columns.
        int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Fail(rc, doing);

        std::vector<ColumnInfo> columns(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c) {
            ColumnInfo& info = columns[static_cast<std::size_t>(c)];
            info.name = sqlite3_column_name(st, c);
            info.type = column_type(st, c, rc == SQLITE_ROW);
            // Null for a computed column, which leaves the base names empty; WriteThrough refuses
            // to write rows with such a column.
            if (const char* table = sqlite3_column_table_name(st, c))
                info.base_table = table;
            if (const char* origin = sqlite3_column_origin_name(st, c))
                info.base_column = origin;
        }
        sink.Columns(std::move(columns));

        while (rc == SQLITE_ROW) {
            sink.BeginRow();
            for (int c = 0; c < count; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    sink.Null();
                    break;
                case SQLITE_INTEGER:
                    sink.Integer(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    sink.Float(sqlite3_column_double(st, c));
                    break;
                case SQLITE_BLOB: {
                    // A zero-length blob comes as a null pointer with size 0. The pointer lasts no
                    // longer than the next step or the finalize, so a sink that keeps the bytes
                    // must copy them; the same goes for text.
                    const void* data = sqlite3_column_blob(st, c);
                    sink.Text(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                    break;
                }
                default: {
                    const unsigned char* text = sqlite3_column_text(st, c);
                    sink.Text(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                    break;
                }
                }
            }
            sink.EndRow();
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE)
            Fail(rc, doing);
        // The cursor holds every row now; the pages the read cached would stay with each
        // open connection (every hidden window keeps one) for nothing.
        stmt.Finalize();
        sqlite3_db_release_memory(db_);
    }

    std::int64_t Execute(const std::string& sql, const std::vector<Value>& params) override
    {
        const std::string doing = "the statement " + quoted_sql(sql);
        Statement stmt;
        Prepare(sql, stmt, doing);
        sqlite3_stmt* st = stmt.get();
        // SQLite reads an unbound placeholder as null, so too few values would store nulls without
        // any error.
        if (sqlite3_bind_parameter_count(st) != static_cast<int>(params.size()))
            throw EDatabaseError(doing + " has " + std::to_string(sqlite3_bind_parameter_count(st)) +
                                 " placeholders but was given " + std::to_string(params.size()) + " values");
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            const Value& v = params[i];
            // SQLITE_STATIC makes SQLite use the caller's string without a copy, which works
            // because params outlives the local Statement. The last branch binds a null for
            // std::monostate.
            int rc = SQLITE_OK;
            if (const auto* n = std::get_if<std::int64_t>(&v))
                rc = sqlite3_bind_int64(st, index, *n);
            else if (const auto* d = std::get_if<double>(&v))
                rc = sqlite3_bind_double(st, index, *d);
            else if (const auto* s = std::get_if<std::string>(&v))
                rc = sqlite3_bind_text64(st, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
            else
                rc = sqlite3_bind_null(st, index);
            if (rc != SQLITE_OK)
                Fail(rc, doing);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            Fail(rc, doing);
        return sqlite3_changes64(db_);
    }

    bool LastInsertKey(std::int64_t& key) override
    {
        // The rowid of the last insert on this connection, equal to the key for an INTEGER PRIMARY
        // KEY. A later insert replaces it, so WriteThrough reads it right after its own, before
        // the commit.
        key = sqlite3_last_insert_rowid(db_);
        return true;
    }

    std::vector<std::string> PrimaryKey(const std::string& table) override
    {
        const std::string doing = "reading the key of table " + QuoteIdentifier(table);
        Statement stmt;
        // pk is 0 for a column outside the key and otherwise its position from 1, so PRIMARY KEY
        // (b, a) comes back as b, a. A table without a declared key gives an empty list.
        Prepare("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk", stmt, doing);
        sqlite3_bind_text64(stmt.get(), 1, table.data(), table.size(), SQLITE_STATIC, SQLITE_UTF8);
        std::vector<std::string> key;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
            key.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
        if (rc != SQLITE_DONE)
            Fail(rc, doing);
        return key;
    }

    std::string QuoteIdentifier(const std::string& name) const override
    {
        std::string quoted = "\"";
        // A quote inside the name is doubled, so a"b becomes "a""b" and does not end the
        // identifier early.
        for (char c : name) {
            quoted += c;
            if (c == '"')
                quoted += '"';
        }
        return quoted + "\"";
    }

    // IMMEDIATE takes the write lock at once: waiting for it is what the busy timeout
    // is for, and a deferred transaction could instead fail on a lock upgrade at once.
    void Begin() override { Run("BEGIN IMMEDIATE", "starting a transaction"); }
    // A commit refused because the database is busy leaves the transaction open; the caller must
    // then retry or roll back, as WriteThrough does.
    void Commit() override { Run("COMMIT", "committing the transaction"); }
    void Rollback() override
    {
        // SQLite ends the transaction by itself after some errors, such as a full disk, and
        // ROLLBACK would then fail. Autocommit is off exactly while a transaction is open.
        if (!sqlite3_get_autocommit(db_))
            Run("ROLLBACK", "rolling back the transaction");
    }

    // Sets how long SQLite waits for a lock. SQLite counts in int milliseconds and takes 0 as no
    // waiting at all, so "no limit" becomes INT_MAX. 30 gives 30000; 2147483 is the largest value
    // still multiplied, as 2147484 would overflow and becomes INT_MAX instead.
    void SetCommandTimeout(int seconds) override
    {
        timeout_seconds_ = seconds;
        // 0 means no limit, as for a command timeout.
        const int ms = seconds <= 0 || seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000;
        sqlite3_busy_timeout(db_, ms);
    }

private:
    void Prepare(const std::string& sql, Statement& stmt, const std::string& doing)
    {
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), stmt.out(), &tail);
        if (rc != SQLITE_OK)
            Fail(rc, doing);
        // Text of nothing but blanks or comments compiles to SQLITE_OK with a null handle, so rc
        // alone does not show it.
        if (!stmt.get())
            throw EDatabaseError(doing + " holds no SQL statement");
        if (!only_blanks(tail))
            throw EDatabaseError(doing + " holds more than one SQL statement; run them one at a time");
    }

    void Run(const char* sql, const std::string& doing)
    {
        char* message = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK)
            Fail(rc, doing);
    }

    [[noreturn]] void Fail(int rc, const std::string& doing) const
    {
        const std::string where = "'" + path_ + "'";
        // An extended code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
        // and 517 & 0xff gives 5, SQLITE_BUSY.
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw EDatabaseError("The database " + where + " is locked by another connection: gave up on " + doing +
                                 " after waiting " + std::to_string(timeout_seconds_) + " s");
        case SQLITE_READONLY:
            throw EDatabaseError("The database " + where + " is read-only: " + doing +
                                 " would change it and was refused");
        case SQLITE_NOTADB:
            throw EDatabaseError("The file " + where + " is not a database");
        case SQLITE_CORRUPT:
            throw EDatabaseError("The database " + where + " is damaged (" + sqlite3_errmsg(db_) + ")");
        default:
            throw EDatabaseError(doing + " failed on the database " + where + ": " + sqlite3_errmsg(db_));
        }
    }

    sqlite3* db_;
    std::string path_;
    int timeout_seconds_ = 0;
};

} // namespace

std::unique_ptr<Session> OpenSqliteSession(const std::string& path, SqliteAccess access, const ConnectOptions& options)
{
    if (path.empty())
        throw EDatabaseError("The connection text names no database file: give it as Data Source=PATH");
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        throw EDatabaseError("The database file '" + path + "' does not exist");
    if (std::filesystem::is_directory(status))
        throw EDatabaseError("The database file '" + path + "' is a folder, not a database file");

    // Never SQLITE_OPEN_CREATE: a mistyped path must not leave an empty database behind.
    // A connection belongs to the one thread of the window that made it, so SQLite's own
    // per-call locking buys nothing and costs much of a large fetch.
    const int flags = (access == SqliteAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
        | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that has to be closed. Its message is copied
        // first because it belongs to the handle.
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw EDatabaseError("The database file '" + path + "' cannot be opened: " + reason);
    }
    auto session = std::make_unique<SqliteSession>(db, path, options.command_timeout_seconds);
    // Opening does not read the file's content yet, so a file of another kind shows up at this
    // first read. If it throws, the unique_ptr destroys the session, which closes the connection.
    session->CheckReadable();
    return session;
}

} // namespace tevrin::data
