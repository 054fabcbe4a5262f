#pragma once
// Test fixture for real SQLite files: creates S_SysDict tables and reads them back
// through a connection of its own (raw sqlite3, independent of the data layer).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tevrin::testing_support {

struct DictRow {
    std::optional<std::int64_t> sqlid;
    std::optional<std::int64_t> parent_id;
    std::optional<std::string> hg;
    std::optional<std::string> bhg;
    bool operator==(const DictRow&) const = default;
};

enum class TableKind {
    IntegerPrimaryKey, // SQLID INTEGER PRIMARY KEY (the host's default table)
    NoKey,             // a plain table without a key or index
    UniqueSqlid,       // SQLID INTEGER NOT NULL UNIQUE, no primary key
};

class SqliteDb {
public:
    explicit SqliteDb(std::string path);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    const std::string& Path() const { return path_; }
    std::string ConnectionText() const { return "Provider=SQLite;Data Source=" + path_; }

    void CreateDictionary(TableKind kind = TableKind::IntegerPrimaryKey);
    void Insert(const DictRow& row);
    void Insert(std::int64_t sqlid, std::int64_t parent, const std::string& hg, const std::string& bhg = {});
    // Runs any SQL (for faults: triggers, locks, other writers).
    void Exec(const std::string& sql);
    // Every row of S_SysDict ordered by SQLID (nulls first), then rowid.
    std::vector<DictRow> Rows();
    std::int64_t Count(const std::string& where = "1=1");
    // Any query's rows, every cell as text (nullopt for a null): for tables other than S_SysDict.
    std::vector<std::vector<std::optional<std::string>>> Query(const std::string& sql);

private:
    std::string path_;
    ::sqlite3* db_ = nullptr;
};

} // namespace tevrin::testing_support
