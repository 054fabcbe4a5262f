#pragma once
// The client-side cursor's rows, kept compact: a query of a million rows must cost little
// more memory than its texts. Each cell is 8 bytes (an integer, the bits of a float, or
// where a text lies) plus a 1-byte type tag; rows are stored in blocks of fixed size, so
// growing never copies more than the first block; texts are packed into an arena of
// blocks. The first row block and the arena's blocks start small and double, so that a
// query of a few rows (a category's values in each of many open windows) costs a few
// kilobytes, not a whole block. The order of the rows is the fetch order until a row is inserted or erased;
// only then is an index of positions made.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "provider.h"
#include "value.h"

namespace tevrin::data {

class RowStore {
public:
    enum class CellType : std::uint8_t { Null, Integer, Float, Text, LongText };

    struct Memory {
        std::size_t rows = 0;
        std::size_t allocated_bytes = 0; // everything the store holds, texts included
        std::size_t text_bytes = 0;      // the bytes of the texts themselves
    };

    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    void SetColumnCount(int columns);
    int ColumnCount() const { return columns_; }
    int RowCount() const { return identity_order_ ? static_cast<int>(physical_rows_) : static_cast<int>(order_.size()); }

    // Filling in fetch order: BeginRow, one Put per column, EndRow.
    void BeginRow();
    void PutNull() { Put(CellType::Null, 0); }
    void PutInteger(std::int64_t value) { Put(CellType::Integer, static_cast<std::uint64_t>(value)); }
    void PutFloat(double value);
    void PutText(const char* data, std::size_t size);
    void EndRow();

    // Reading by position (0-based, in the current row order).
    CellType Type(int row, int column) const { return tags_at(physical(row))[column]; }
    bool IsNull(int row, int column) const { return Type(row, column) == CellType::Null; }
    Value Get(int row, int column) const;
    std::vector<Value> Row(int row) const;
    // Texts are read in place; the view lives as long as the store.
    std::string_view TextView(int row, int column) const;

    // Changes made by the dataset after a successful write to the table.
    void InsertRow(int position, const std::vector<Value>& values);
    void SetRow(int position, const std::vector<Value>& values);
    void EraseRow(int position);

    Memory MemoryUse() const;

private:
    static constexpr std::size_t kBlockRows = 4096;
    static constexpr std::size_t kFirstBlockRows = 32;
    static constexpr std::size_t kArenaBlockBytes = 256 * 1024;
    static constexpr std::size_t kFirstArenaBlockBytes = 4096;
    static constexpr std::size_t kShortTextMax = 4095; // longer texts are kept apart

    struct Block {
        std::unique_ptr<std::uint64_t[]> cells;
        std::unique_ptr<CellType[]> tags;
        std::size_t capacity_rows = 0;
    };
    Block MakeBlock(std::size_t rows) const;

    std::uint32_t physical(int row) const
    {
        return identity_order_ ? static_cast<std::uint32_t>(row) : order_[static_cast<std::size_t>(row)];
    }
    const CellType* tags_at(std::uint32_t physical_row) const
    {
        const Block& b = blocks_[physical_row / kBlockRows];
        return b.tags.get() + (physical_row % kBlockRows) * static_cast<std::size_t>(columns_);
    }
    const std::uint64_t* cells_at(std::uint32_t physical_row) const
    {
        const Block& b = blocks_[physical_row / kBlockRows];
        return b.cells.get() + (physical_row % kBlockRows) * static_cast<std::size_t>(columns_);
    }
    void Put(CellType type, std::uint64_t bits)
    {
        if (next_column_ >= columns_)
            throw EDatabaseError("A fetched row has more values than the query has columns");
        write_tags_[next_column_] = type;
        write_cells_[next_column_] = bits;
        ++next_column_;
    }
    void PutValue(const Value& value);
    std::uint32_t AppendPhysical(const std::vector<Value>& values);
    void MakeOrderIndex();

    int columns_ = 0;
    std::vector<Block> blocks_;
    std::size_t physical_rows_ = 0;
    // While filling a row:
    CellType* write_tags_ = nullptr;
    std::uint64_t* write_cells_ = nullptr;
    int next_column_ = 0;
    bool in_row_ = false;

    bool identity_order_ = true;
    std::vector<std::uint32_t> order_;

    std::vector<std::unique_ptr<char[]>> arena_;
    std::size_t arena_used_ = 0;      // bytes used in the last arena block
    std::size_t arena_capacity_ = 0;  // the last arena block's size
    std::size_t arena_allocated_ = 0; // all arena blocks' sizes
    std::vector<std::string> long_texts_;
    std::size_t text_bytes_ = 0;
};

// Feeds a provider's rows into a store and keeps the column descriptions.
class RowStoreLoader : public RowSink {
public:
    RowStoreLoader(RowStore& store, std::vector<ColumnInfo>& columns) : store_(store), columns_(columns) {}
    void Columns(std::vector<ColumnInfo> columns) override;
    void BeginRow() override { store_.BeginRow(); }
    void Null() override { store_.PutNull(); }
    void Integer(std::int64_t value) override { store_.PutInteger(value); }
    void Float(double value) override { store_.PutFloat(value); }
    void Text(const char* data, std::size_t size) override { store_.PutText(data, size); }
    void EndRow() override { store_.EndRow(); }

private:
    RowStore& store_;
    std::vector<ColumnInfo>& columns_;
};

} // namespace tevrin::data
