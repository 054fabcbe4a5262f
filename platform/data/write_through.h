#pragma once
// Writes a dataset's row changes through to the table its columns came from. Every
// statement binds its values as parameters and quotes its identifiers, runs in a
// transaction of its own and must touch exactly one row; otherwise it is rolled back and
// the change is refused, so a table without a key never has two rows changed at once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "provider.h"

namespace tevrin::data {

class WriteThrough {
public:
    // `columns` are the fetched columns; `label` names the dataset in messages.
    WriteThrough(std::vector<ColumnInfo> columns, std::string label);

    // INSERT of the assigned columns; a key the database generated is read back into `row`.
    void Insert(Session& session, std::vector<Value>& row, const std::vector<bool>& assigned);
    // UPDATE of the changed columns of the row that held `original`.
    void Update(Session& session, const std::vector<Value>& original, const std::vector<Value>& row,
                const std::vector<bool>& changed);
    void Delete(Session& session, const std::vector<Value>& original);

private:
    void CheckWritable() const;
    // Positions of the fetched key columns; empty when the table has no key or the query
    // does not fetch all of it.
    const std::vector<std::size_t>& KeyColumns(Session& session);
    // The WHERE clause that finds the row by its original values; appends their parameters.
    std::string RowCondition(Session& session, const std::vector<Value>& original, std::vector<Value>& params);
    // Runs one statement in its own transaction; `before_commit` runs inside it once the
    // statement has touched exactly one row.
    void RunOnRow(Session& session, const std::string& sql, const std::vector<Value>& params,
                  const std::string& doing, const std::function<void()>& before_commit = {});

    std::vector<ColumnInfo> columns_;
    std::string label_;
    std::string table_;
    std::string refusal_; // why the rows cannot be written; empty when they can
    std::optional<std::vector<std::size_t>> key_columns_;
};

} // namespace tevrin::data
