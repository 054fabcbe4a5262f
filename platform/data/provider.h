#pragma once
// The small interface behind TADOConnection: one implementation per kind of database
// (the embedded SQLite engine, ODBC data sources). Every failure is an EDatabaseError.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "value.h"

namespace tevrin::data {

enum class ColumnType { Integer, Float, Text, Blob, Unknown };

struct ColumnInfo {
    std::string name;        // as the query names it
    ColumnType type = ColumnType::Unknown;
    std::string base_table;  // empty when the column is not a plain table column
    std::string base_column;
};

// Receives the rows of a query as they are fetched, cell by cell, without building
// intermediate objects (the dataset stores them straight into its compact cursor).
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Columns(std::vector<ColumnInfo> columns) = 0;
    virtual void BeginRow() = 0;
    virtual void Null() = 0;
    virtual void Integer(std::int64_t value) = 0;
    virtual void Float(double value) = 0;
    virtual void Text(const char* data, std::size_t size) = 0; // UTF-8
    virtual void EndRow() = 0;
};

struct ConnectOptions {
    int connection_timeout_seconds = 15;
    int command_timeout_seconds = 30;
};

class Session {
public:
    virtual ~Session() = default;
    // Runs a query and hands every row to the sink.
    virtual void Query(const std::string& sql, RowSink& sink) = 0;
    // Runs a statement with its values bound as parameters (placeholders are '?');
    // gives the number of rows it touched.
    virtual std::int64_t Execute(const std::string& sql, const std::vector<Value>& params) = 0;
    // After an INSERT into a table whose key the database generates: the new key, if known.
    virtual bool LastInsertKey(std::int64_t& key) { (void)key; return false; }
    // The primary-key columns of a table, in key order; empty when it has none.
    virtual std::vector<std::string> PrimaryKey(const std::string& table) = 0;
    virtual std::string QuoteIdentifier(const std::string& name) const = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void SetCommandTimeout(int seconds) = 0;
};

// Picks the provider from the connection text and opens a session on it.
std::unique_ptr<Session> OpenSession(const std::string& connection_text, const ConnectOptions& options);

} // namespace tevrin::data
