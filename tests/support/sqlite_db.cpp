/*
 * Holds one SQLite connection for the object's life and uses it to make, fill and read back the
 * S_SysDict table. CreateDictionary has to come before Insert, Rows and Count unless the opened
 * database already has the table, as preparing their statements fails without it. Each statement
 * is prepared, stepped and finalized inside one method, and check turns failing result codes into
 * std::runtime_error. Exec and Query take SQL of the caller's own.
 */
#include "sqlite_db.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tevrin::testing_support {

namespace {
void check(int rc, sqlite3* db, const std::string& what)
{
    // SQLITE_ROW and SQLITE_DONE are normal results of a step, so they pass as SQLITE_OK does.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void bind_optional_int(sqlite3_stmt* st, int i, const std::optional<std::int64_t>& v)
{
    v ? sqlite3_bind_int64(st, i, *v) : sqlite3_bind_null(st, i);
}

void bind_optional_text(sqlite3_stmt* st, int i, const std::optional<std::string>& v)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on how long
    // the string lives.
    v ? sqlite3_bind_text(st, i, v->c_str(), static_cast<int>(v->size()), SQLITE_TRANSIENT)
      : sqlite3_bind_null(st, i);
}
} // namespace

SqliteDb::SqliteDb(std::string path) : path_(std::move(path))
{
    check(sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db_,
          "open " + path_);
    // Waits up to five seconds for a lock another connection holds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
}

SqliteDb::~SqliteDb()
{
    sqlite3_close_v2(db_);
}

void SqliteDb::Exec(const std::string& sql)
{
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer; when there is none,
        // the text for the code is used.
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw std::runtime_error(sql + ": " + message);
    }
}

void SqliteDb::CreateDictionary(TableKind kind)
{
    // The kinds differ in what they accept. As INTEGER PRIMARY KEY, SQLID is the rowid itself, so
    // a null one is replaced by a number SQLite picks; NoKey stores nulls and duplicates as given;
    // UniqueSqlid refuses both.
    switch (kind) {
    case TableKind::IntegerPrimaryKey:
        Exec("CREATE TABLE S_SysDict (SQLID INTEGER PRIMARY KEY, ParentID INTEGER NOT NULL, HG TEXT, BHG TEXT);"
             "CREATE INDEX S_SysDict_Parent ON S_SysDict (ParentID, SQLID);");
        break;
    case TableKind::NoKey:
        Exec("CREATE TABLE S_SysDict (SQLID INTEGER, ParentID INTEGER, HG TEXT, BHG TEXT)");
        break;
    case TableKind::UniqueSqlid:
        Exec("CREATE TABLE S_SysDict (SQLID INTEGER NOT NULL UNIQUE, ParentID INTEGER NOT NULL, HG TEXT, BHG TEXT)");
        break;
    }
}

void SqliteDb::Insert(const DictRow& row)
{
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, "INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) VALUES (?,?,?,?)", -1, &st,
                             nullptr),
          db_, "prepare insert");
    bind_optional_int(st, 1, row.sqlid);
    bind_optional_int(st, 2, row.parent_id);
    bind_optional_text(st, 3, row.hg);
    bind_optional_text(st, 4, row.bhg);
    int rc = sqlite3_step(st);
    // Finalized before the check, so the statement is freed even when the insert is refused and
    // check throws.
    sqlite3_finalize(st);
    check(rc, db_, "insert");
}

void SqliteDb::Insert(std::int64_t sqlid, std::int64_t parent, const std::string& hg, const std::string& bhg)
{
    // An empty bhg is stored as NULL, while an empty hg stays an empty string: Insert(5, 0, "a")
    // gives the row 5, 0, "a", NULL.
    Insert(DictRow{sqlid, parent, hg, bhg.empty() ? std::nullopt : std::optional<std::string>(bhg)});
}

std::vector<DictRow> SqliteDb::Rows()
{
    sqlite3_stmt* st = nullptr;
    // SQLite sorts nulls first; rowid settles the order of rows that share a SQLID.
    check(sqlite3_prepare_v2(db_, "SELECT SQLID, ParentID, HG, BHG FROM S_SysDict ORDER BY SQLID, rowid", -1, &st,
                             nullptr),
          db_, "prepare select");
    std::vector<DictRow> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        DictRow r;
        // The type is asked first because a NULL read as an integer gives 0, which could not be
        // told from a stored 0.
        if (sqlite3_column_type(st, 0) != SQLITE_NULL) r.sqlid = sqlite3_column_int64(st, 0);
        if (sqlite3_column_type(st, 1) != SQLITE_NULL) r.parent_id = sqlite3_column_int64(st, 1);
        if (sqlite3_column_type(st, 2) != SQLITE_NULL)
            r.hg = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        if (sqlite3_column_type(st, 3) != SQLITE_NULL)
            r.bhg = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
}

std::int64_t SqliteDb::Count(const std::string& where)
{
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, ("SELECT COUNT(*) FROM S_SysDict WHERE " + where).c_str(), -1, &st, nullptr), db_,
          "prepare count");
    // COUNT(*) gives one row even when nothing matches, so a single step is enough.
    sqlite3_step(st);
    std::int64_t n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

std::vector<std::vector<std::optional<std::string>>> SqliteDb::Query(const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), db_, "prepare " + sql);
    std::vector<std::vector<std::optional<std::string>>> rows;
    int rc;
    // The last code is kept so that, after the statement is freed, an end of rows can be told from
    // a failure midway. Values come back as text whatever their type, so an integer 42 is "42".
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL)
                row.emplace_back();
            else
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        }
    }
    sqlite3_finalize(st);
    check(rc, db_, sql);
    return rows;
}

} // namespace tevrin::testing_support
