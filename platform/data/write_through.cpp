#include "write_through.h"

#include <algorithm>

#include "errors.h"
#include "text_util.h"

namespace tevrin::data {

namespace {

void rollback_quietly(Session& session) noexcept
{
    // The statement's own error is what the user needs to see; a rollback that fails on
    // top of it (a lost connection) must not replace it.
    try {
        session.Rollback();
    } catch (...) {
    }
}

} // namespace

WriteThrough::WriteThrough(std::vector<ColumnInfo> columns, std::string label)
    : columns_(std::move(columns)), label_(std::move(label))
{
    if (columns_.empty()) {
        refusal_ = "the query has no columns";
        return;
    }
    table_ = columns_.front().base_table;
    for (const auto& c : columns_) {
        if (c.base_table.empty() || c.base_column.empty()) {
            refusal_ = "its column '" + c.name + "' is not a column of a table";
            return;
        }
        if (c.base_table != table_) {
            refusal_ = "its columns come from more than one table ('" + table_ + "' and '" + c.base_table + "')";
            return;
        }
    }
    // A column read twice (a table joined with itself, or named twice) would not say
    // which row or which of the two to write.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        for (std::size_t j = i + 1; j < columns_.size(); ++j)
            if (EqualsNoCase(columns_[i].base_column, columns_[j].base_column)) {
                refusal_ = "it reads the column '" + columns_[i].base_column + "' of table '" + table_ +
                           "' more than once";
                return;
            }
}

void WriteThrough::CheckWritable() const
{
    if (!refusal_.empty())
        throw EDatabaseError("The rows of the query" + label_ + " cannot be changed: " + refusal_);
}

const std::vector<std::size_t>& WriteThrough::KeyColumns(Session& session)
{
    if (key_columns_)
        return *key_columns_;
    std::vector<std::size_t> positions;
    for (const auto& key : session.PrimaryKey(table_)) {
        auto it = std::find_if(columns_.begin(), columns_.end(),
                               [&](const ColumnInfo& c) { return EqualsNoCase(c.base_column, key); });
        if (it == columns_.end()) { // the query leaves out part of the key: fall back to all values
            positions.clear();
            break;
        }
        positions.push_back(static_cast<std::size_t>(it - columns_.begin()));
    }
    key_columns_ = std::move(positions);
    return *key_columns_;
}

std::string WriteThrough::RowCondition(Session& session, const std::vector<Value>& original, std::vector<Value>& params)
{
    std::vector<std::size_t> identity = KeyColumns(session);
    if (identity.empty()) {
        // No key: the row is the one that still holds every value that was read. Blobs
        // are read as bytes of text and would never compare equal, so they are left out.
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].type != ColumnType::Blob)
                identity.push_back(i);
        if (identity.empty())
            throw EDatabaseError("The row of the query" + label_ +
                                 " cannot be found again: it has no key and no column that can be compared");
    }
    std::string condition;
    for (std::size_t i : identity) {
        if (!condition.empty())
            condition += " AND ";
        const std::string column = session.QuoteIdentifier(columns_[i].base_column);
        // "= ?" never matches a null; the original null is matched as such instead.
        if (IsNullValue(original[i])) {
            condition += column + " IS NULL";
        } else {
            condition += column + " = ?";
            params.push_back(original[i]);
        }
    }
    return condition;
}

void WriteThrough::RunOnRow(Session& session, const std::string& sql, const std::vector<Value>& params,
                            const std::string& doing, const std::function<void()>& before_commit)
{
    session.Begin();
    std::int64_t touched = 0;
    try {
        touched = session.Execute(sql, params);
        if (touched == 1 && before_commit)
            before_commit();
    } catch (...) {
        rollback_quietly(session);
        throw;
    }
    if (touched != 1) {
        rollback_quietly(session);
        const std::string table = session.QuoteIdentifier(table_);
        if (touched == 0)
            throw EDatabaseError("Cannot " + doing + label_ + ": the row was changed or deleted since it was read; "
                                 "nothing was stored in table " + table);
        throw EDatabaseError("Cannot " + doing + label_ + ": the row is not unique: " + std::to_string(touched) +
                             " rows of table " + table +
                             " hold the same values, so none of them was changed (the table needs a key)");
    }
    try {
        session.Commit();
    } catch (...) {
        rollback_quietly(session);
        throw;
    }
}

void WriteThrough::Insert(Session& session, std::vector<Value>& row, const std::vector<bool>& assigned)
{
    CheckWritable();
    std::string names, marks;
    std::vector<Value> params;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!assigned[i])
            continue;
        names += (names.empty() ? "" : ", ") + session.QuoteIdentifier(columns_[i].base_column);
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(row[i]);
    }
    const std::string table = session.QuoteIdentifier(table_);
    const std::string sql = names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                          : "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    // A key column left unset gets its value from the database: read it back so that the
    // row can be found again by its key.
    const auto& key = KeyColumns(session);
    std::function<void()> read_key;
    if (key.size() == 1 && !assigned[key.front()] &&
        (columns_[key.front()].type == ColumnType::Integer || columns_[key.front()].type == ColumnType::Unknown)) {
        read_key = [&session, &row, k = key.front()] {
            std::int64_t generated = 0;
            if (session.LastInsertKey(generated))
                row[k] = generated;
        };
    }
    RunOnRow(session, sql, params, "store the new row", read_key);
}

void WriteThrough::Update(Session& session, const std::vector<Value>& original, const std::vector<Value>& row,
                          const std::vector<bool>& changed)
{
    CheckWritable();
    std::string assignments;
    std::vector<Value> params;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!changed[i])
            continue;
        assignments += (assignments.empty() ? "" : ", ") + session.QuoteIdentifier(columns_[i].base_column) + " = ?";
        params.push_back(row[i]);
    }
    if (assignments.empty())
        return;
    const std::string condition = RowCondition(session, original, params);
    RunOnRow(session, "UPDATE " + session.QuoteIdentifier(table_) + " SET " + assignments + " WHERE " + condition,
             params, "store the changed row");
}

void WriteThrough::Delete(Session& session, const std::vector<Value>& original)
{
    CheckWritable();
    std::vector<Value> params;
    const std::string condition = RowCondition(session, original, params);
    RunOnRow(session, "DELETE FROM " + session.QuoteIdentifier(table_) + " WHERE " + condition, params,
             "delete the row");
}

} // namespace tevrin::data
