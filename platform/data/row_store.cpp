/*
 * Keeps a query's rows as blocks of 8-byte cells with separate type tags, appended in fetch order.
 * Appending never moves a finished text: a cell holds only where its text lies. Changes never
 * rewrite a stored row either; they append a new one and adjust an index from positions to
 * physical rows, which is built on the first change. Readers go from position to physical row to
 * block and slot. Filling follows a strict order: column count, then for each row its begin, one
 * value per column, and its end.
 */
#include "row_store.h"

#include <algorithm>

#include <bit>
#include <cstring>
#include <numeric>

namespace tevrin::data {

namespace {
// A short text's cell: arena block (high 34 bits), offset in the block (18 bits), length (12 bits).
constexpr int kLengthBits = 12;
// These widths are tied to the constants in the class: 18 bits address the 256 KiB of the largest
// arena block, and 12 bits hold the longest short text, 4095 bytes. Raising either constant needs
// wider fields here.
constexpr int kOffsetBits = 18;

// Block 1, offset 5, length 3 gives 2^30 + 5 * 4096 + 3 = 1073762307.
std::uint64_t short_text_cell(std::size_t block, std::size_t offset, std::size_t length)
{
    return (static_cast<std::uint64_t>(block) << (kOffsetBits + kLengthBits)) |
           (static_cast<std::uint64_t>(offset) << kLengthBits) | static_cast<std::uint64_t>(length);
}
} // namespace

void RowStore::SetColumnCount(int columns)
{
    // A row's place in its block is slot * columns_, so another count would misplace the rows
    // already stored. Erased rows count as well.
    if (physical_rows_ != 0)
        throw EDatabaseError("The columns of a cursor cannot change once it holds rows");
    columns_ = columns;
}

void RowStore::BeginRow()
{
    if (in_row_)
        throw EDatabaseError("A fetched row was not finished before the next one began");
    // Physical row numbers are kept as 32-bit values in `order_`.
    if (physical_rows_ >= UINT32_MAX)
        throw EDatabaseError("The query returns more rows than a cursor can hold");
    // Row 5000 lies in block 1, slot 904.
    const std::size_t slot = physical_rows_ % kBlockRows;
    const std::size_t block = physical_rows_ / kBlockRows;
    if (block == blocks_.size()) {
        blocks_.push_back(MakeBlock(block == 0 ? kFirstBlockRows : kBlockRows));
    } else if (slot == blocks_[block].capacity_rows) {
        // Only the first block grows; the rows fetched so far move once per doubling.
        Block grown = MakeBlock(std::min(kBlockRows, 2 * blocks_[block].capacity_rows));
        // Only the slots before the current one hold values; the rest of the old block is
        // uninitialized. The first block grows 32, 64, 128 and so on up to 4096.
        const std::size_t used = slot * static_cast<std::size_t>(columns_);
        std::copy_n(blocks_[block].cells.get(), used, grown.cells.get());
        std::copy_n(blocks_[block].tags.get(), used, grown.tags.get());
        blocks_[block] = std::move(grown);
    }
    Block& b = blocks_[block];
    // Taken after any growth, which would leave pointers into the old block dangling.
    write_cells_ = b.cells.get() + slot * static_cast<std::size_t>(columns_);
    write_tags_ = b.tags.get() + slot * static_cast<std::size_t>(columns_);
    next_column_ = 0;
    in_row_ = true;
}

RowStore::Block RowStore::MakeBlock(std::size_t rows) const
{
    // A store without columns still gets arrays of at least one cell per row. The memory is not
    // zeroed: a row counts only after each of its cells has been written.
    const std::size_t cells = rows * static_cast<std::size_t>(columns_ > 0 ? columns_ : 1);
    return Block{std::make_unique_for_overwrite<std::uint64_t[]>(cells), std::make_unique_for_overwrite<CellType[]>(cells),
                 rows};
}

void RowStore::PutFloat(double value)
{
    Put(CellType::Float, std::bit_cast<std::uint64_t>(value));
}

void RowStore::PutText(const char* data, std::size_t size)
{
    text_bytes_ += size;
    // The cell of a long text is its index in `long_texts_`, not a packed arena position.
    if (size > kShortTextMax) {
        long_texts_.emplace_back(data, size);
        Put(CellType::LongText, long_texts_.size() - 1);
        return;
    }
    // A text is never split. With 4000 of 4096 bytes used, a text of 200 starts a new block of
    // 8192 and the last 96 bytes stay unused. Even the smallest block holds the longest short
    // text.
    if (arena_used_ + size > arena_capacity_) {
        arena_capacity_ = std::min(kArenaBlockBytes, std::max(kFirstArenaBlockBytes, 2 * arena_capacity_));
        arena_.push_back(std::make_unique_for_overwrite<char[]>(arena_capacity_));
        arena_allocated_ += arena_capacity_;
        arena_used_ = 0;
    }
    // An empty text may come before the first arena block exists, so back() must not be called for
    // it.
    if (size != 0)
        std::memcpy(arena_.back().get() + arena_used_, data, size);
    Put(CellType::Text, short_text_cell(arena_.size() - 1, arena_used_, size));
    arena_used_ += size;
}

void RowStore::EndRow()
{
    if (!in_row_ || next_column_ != columns_)
        throw EDatabaseError("A fetched row has fewer values than the query has columns");
    in_row_ = false;
    ++physical_rows_;
    // Once an index exists, a row missing from it could not be reached by position.
    if (!identity_order_)
        order_.push_back(static_cast<std::uint32_t>(physical_rows_ - 1));
}

std::string_view RowStore::TextView(int row, int column) const
{
    const std::uint32_t p = physical(row);
    const std::uint64_t cell = cells_at(p)[column];
    switch (tags_at(p)[column]) {
    case CellType::Text: {
        const std::size_t length = cell & ((1u << kLengthBits) - 1);
        // Must come before the decoding: the cell of an empty text can carry a block or offset
        // that points at no arena memory.
        if (length == 0)
            return {};
        const std::size_t offset = (cell >> kLengthBits) & ((1u << kOffsetBits) - 1);
        const std::size_t block = cell >> (kOffsetBits + kLengthBits);
        return std::string_view(arena_[block].get() + offset, length);
    }
    case CellType::LongText:
        return long_texts_[cell];
    default:
        return {};
    }
}

Value RowStore::Get(int row, int column) const
{
    const std::uint32_t p = physical(row);
    const std::uint64_t cell = cells_at(p)[column];
    switch (tags_at(p)[column]) {
    case CellType::Null:
        return std::monostate{};
    case CellType::Integer:
        return static_cast<std::int64_t>(cell);
    case CellType::Float:
        return std::bit_cast<double>(cell);
    case CellType::Text:
    case CellType::LongText:
        return std::string(TextView(row, column));
    }
    return std::monostate{};
}

std::vector<Value> RowStore::Row(int row) const
{
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(columns_));
    for (int c = 0; c < columns_; ++c)
        values.push_back(Get(row, c));
    return values;
}

void RowStore::PutValue(const Value& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        PutInteger(*i);
    else if (const auto* d = std::get_if<double>(&value))
        PutFloat(*d);
    else if (const auto* s = std::get_if<std::string>(&value))
        PutText(s->data(), s->size());
    else
        PutNull();
}

// The count is checked before BeginRow, so a wrong one leaves no half-filled row behind. The
// result is the new physical row's number, not yet reachable by position.
std::uint32_t RowStore::AppendPhysical(const std::vector<Value>& values)
{
    if (values.size() != static_cast<std::size_t>(columns_))
        throw EDatabaseError("A row for the cursor has the wrong number of values");
    // Not finished through EndRow: the caller places the row in the order itself.
    BeginRow();
    for (const auto& v : values)
        PutValue(v);
    in_row_ = false;
    ++physical_rows_;
    return static_cast<std::uint32_t>(physical_rows_ - 1);
}

void RowStore::MakeOrderIndex()
{
    if (!identity_order_)
        return;
    // Leaves room for later inserts: 1600 rows reserve 1600 + 100 + 16 = 1716 entries.
    order_.reserve(physical_rows_ + physical_rows_ / 16 + 16);
    order_.resize(physical_rows_);
    std::iota(order_.begin(), order_.end(), 0u);
    identity_order_ = false;
}

void RowStore::InsertRow(int position, const std::vector<Value>& values)
{
    if (position < 0 || position > RowCount())
        throw EDatabaseError("A row was inserted outside the cursor");
    // Must precede the append, or the new row would enter the index at the end as well as at
    // `position`. With rows 0, 1, 2, an insert at 1 stores physical row 3 and makes the order 0,
    // 3, 1, 2.
    MakeOrderIndex();
    const std::uint32_t p = AppendPhysical(values);
    order_.insert(order_.begin() + position, p);
}

void RowStore::SetRow(int position, const std::vector<Value>& values)
{
    if (position < 0 || position >= RowCount() || values.size() != static_cast<std::size_t>(columns_))
        throw EDatabaseError("A row of the cursor was changed outside its bounds");
    // The new values go into a fresh physical row (a changed text needs new arena space
    // anyway); the old one is left unused until the cursor is closed.
    MakeOrderIndex();
    order_[static_cast<std::size_t>(position)] = AppendPhysical(values);
}

void RowStore::EraseRow(int position)
{
    if (position < 0 || position >= RowCount())
        throw EDatabaseError("A row was erased outside the cursor");
    MakeOrderIndex();
    // Only the index entry goes; the row's cells and texts stay allocated as long as the store.
    order_.erase(order_.begin() + position);
}

RowStore::Memory RowStore::MemoryUse() const
{
    Memory m;
    m.rows = static_cast<std::size_t>(RowCount());
    // This count only grows: texts of replaced and erased rows remain in it.
    m.text_bytes = text_bytes_;
    const std::size_t columns = static_cast<std::size_t>(columns_ > 0 ? columns_ : 1);
    m.allocated_bytes = sizeof(*this) + blocks_.capacity() * sizeof(Block) +
                        order_.capacity() * sizeof(std::uint32_t) +
                        arena_.capacity() * sizeof(std::unique_ptr<char[]>) + arena_allocated_ +
                        long_texts_.capacity() * sizeof(std::string);
    for (const Block& b : blocks_)
        m.allocated_bytes += b.capacity_rows * columns * (sizeof(std::uint64_t) + sizeof(CellType));
    // Long texts exceed any inline buffer of std::string, so their heap storage, with its NUL,
    // comes on top of the string objects counted above.
    for (const auto& t : long_texts_)
        m.allocated_bytes += t.capacity() + 1;
    return m;
}

void RowStoreLoader::Columns(std::vector<ColumnInfo> columns)
{
    // The size has to be read before the move. If the store refuses the new count, the caller's
    // descriptions also stay as they were.
    store_.SetColumnCount(static_cast<int>(columns.size()));
    columns_ = std::move(columns);
}

} // namespace tevrin::data
