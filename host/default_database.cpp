/*
 * Works out where the default dictionary lives and creates it with sample rows on first use. The
 * SQL script runs against a temporary file, which takes the final name only after the script
 * succeeded and the connection was closed. Failures surface as std::runtime_error carrying the
 * path and the cause.
 */
#include "default_database.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tevrin::host {

namespace {

// What a real user's dictionary typically starts with.
constexpr const char* kSchemaAndSamples = R"sql(
BEGIN;
CREATE TABLE S_SysDict (
    SQLID    INTEGER PRIMARY KEY,
    ParentID INTEGER NOT NULL,
    HG       TEXT,
    BHG      TEXT
);
CREATE INDEX S_SysDict_ParentID ON S_SysDict (ParentID, SQLID);
INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) VALUES
    (1, -1, '性别', NULL),
    (2, -1, '民族', NULL),
    (3, -1, '学历', NULL),
    (4, -1, '职称', NULL),
    (5, -1, '付款方式', NULL),
    (6, 1, '男', 'M'),
    (7, 1, '女', 'F'),
    (8, 2, '汉族', '01'),
    (9, 2, '蒙古族', '02'),
    (10, 2, '回族', '03'),
    (11, 2, '藏族', '04'),
    (12, 3, '博士研究生', '10'),
    (13, 3, '硕士研究生', '11'),
    (14, 3, '大学本科', '21'),
    (15, 3, '大学专科', '31'),
    (16, 3, '高中', '61'),
    (17, 4, '高级工程师', '正高级'),
    (18, 4, '工程师', '中级'),
    (19, 4, '助理工程师', '初级'),
    (20, 5, '现金', 'CASH'),
    (21, 5, '银行转账', 'TRANSFER'),
    (22, 5, '支票', 'CHEQUE');
COMMIT;
)sql";

} // namespace

std::string DefaultDatabasePath()
{
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives
    // /data/tevrin/dictionary.db.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local/share";
    else
        throw std::runtime_error("cannot find the default dictionary: neither XDG_DATA_HOME nor HOME is set");
    return (base / "tevrin" / "dictionary.db").string();
}

void EnsureDefaultDatabase(const std::string& path)
{
    // Whatever already has this name is left as it is, so the samples never overwrite a user's
    // rows.
    if (std::filesystem::exists(path))
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec)
        throw std::runtime_error("cannot make the folder for " + path + ": " + ec.message());

    // Build the new database beside its final name and move it into place, so that an
    // interrupted first start never leaves a half-made dictionary behind.
    const std::string partial = path + ".new";
    // A leftover from an earlier attempt could already contain the table, and CREATE TABLE would
    // then fail. A missing file is no error here.
    std::filesystem::remove(partial, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* error = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kSchemaAndSamples, nullptr, nullptr, &error);
    // Copied into a string now because the text belongs to SQLite and does not outlive the two
    // calls below; sqlite3_errstr covers an open that gave no handle.
    std::string message = error ? error : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_free(error);
    // Also needed after a failed open, which can still leave a handle to release.
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(partial, ec);
        throw std::runtime_error("cannot create the default dictionary " + path + ": " + message);
    }
    // Both names are in the same folder, so this is a plain rename rather than a move between file
    // systems.
    std::filesystem::rename(partial, path, ec);
    if (ec)
        throw std::runtime_error("cannot create the default dictionary " + path + ": " + ec.message());
}

} // namespace tevrin::host
