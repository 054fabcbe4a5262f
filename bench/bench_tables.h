#pragma once
// Large S_SysDict tables for the benchmarks, generated once into a cache folder, and the
// floor they are measured against: the same queries read directly with sqlite3.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tevrin::bench {

// Rows are numbered from 1: categories first (SQLID 1..categories, ParentID -1, HG "类别n"),
// then values, each with a short Chinese HG and an ASCII BHG.
struct TableShape {
    int categories = 0;
    int total_rows = 0;
    // How values are given to categories: spread round robin over all categories, or in
    // one block per category with the counts below (for a few categories of known size).
    std::vector<int> values_per_category; // empty: round robin
};

// The path of a table of that shape under /tmp/tevrin-bench/, made on first use (a file
// being written never has the final name, so an interrupted run leaves no half table).
std::string CachedTable(const std::string& name, const TableShape& shape);
std::string ConnectionText(const std::string& path);

// An open sqlite3 connection, closed with the object.
class RawConnection {
public:
    explicit RawConnection(const std::string& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ::sqlite3* Handle() const { return db_; }

private:
    ::sqlite3* db_ = nullptr;
};

// Runs `sql` and reads every column of every row (integers, floats, texts with their
// bytes); `on_row` sees each row after it was read. Gives the number of rows.
std::size_t ReadEveryColumn(::sqlite3* db, const std::string& sql,
                            const std::function<void(::sqlite3_stmt*)>& on_row = {});


} // namespace tevrin::bench
