/*
 * Runs a client-side cursor over rows held in a RowStore: Open has the derived class fetch them,
 * and the movement, edit and locate methods then work on row indexes in memory. Changes collect in
 * a pending row inside Cursor and reach the store only after the derived class's InternalPost call
 * has returned. Moves, Append, Insert and Locate go through CheckBrowseMode first, so they start
 * from a settled row. Field access goes to the pending row while editing or inserting and to the
 * store otherwise. Data links hear of a change after the cursor and state_ have been updated.
 */
#include "dataset.h"

#include <algorithm>

#include "data_source.h"
#include "errors.h"
#include "row_store.h"
#include "text_util.h"

namespace tevrin::data {

// Position and pending row of the dataset. The object lives as long as the dataset, not just while
// it is open, which is how closed_fields survives a Close. During an edit or insert, row and
// assigned have one entry per entry of columns; while browsing they are empty.
struct TDataSet::Cursor {
    std::vector<ColumnInfo> columns;
    int current = -1; // stored row, -1 when there is none
    // The flags tell how the cursor got where it is, not merely where it stands: landing on the
    // last row with SetRecNo leaves eof false. With no rows both are true.
    bool bof = true;
    bool eof = true;
    // The pending row of an edit or insert.
    int insert_position = -1; // where the new row stands among the stored rows
    int before_insert = -1;   // the current row before the insert, for a cancel
    std::vector<Value> row;
    // The stored values as they were when the edit began. Filled for an edit only; an insert
    // leaves it empty.
    std::vector<Value> original;
    // Set for a column by any assignment, even one that repeats the old value.
    std::vector<bool> assigned;
    bool modified = false;
    // Fields of the last open, kept across a close so that pointers to them stay good
    // when the same query opens again (a reload).
    std::vector<std::unique_ptr<TField>> closed_fields;

    // Forgets the pending row but leaves current and state_ alone; callers set those themselves.
    void ClearPending()
    {
        insert_position = before_insert = -1;
        row.clear();
        original.clear();
        assigned.clear();
        modified = false;
    }
};

namespace {

// Decides whether a field kept from the last open may stand for a new column. The base table and
// column count too, so an equal name drawn from another table gets a new field.
bool same_column(const ColumnInfo& a, const ColumnInfo& b)
{
    return a.name == b.name && a.type == b.type && a.base_table == b.base_table && a.base_column == b.base_column;
}

// Splits at ';', trims blanks and tabs and skips empty pieces: "ID; Name;" gives "ID" and "Name".
std::vector<std::string> split_field_names(const std::string& names)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    // The test includes the end position, where substr gives an empty piece that is then skipped;
    // end + 1 finally passes it and ends the loop.
    while (start <= names.size()) {
        std::size_t end = names.find(';', start);
        if (end == std::string::npos)
            end = names.size();
        std::string name = names.substr(start, end - start);
        // For a piece of blanks only, find_first_not_of gives npos and everything is erased; in
        // the next line npos + 1 wraps to 0, which is harmless on the emptied string.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty())
            result.push_back(std::move(name));
        start = end + 1;
    }
    return result;
}

// With PartialKey the cell is cut to the key's length before comparing, so key "ab" matches the
// cell "abc" but not "a".
bool text_matches(std::string_view cell, std::string_view key, const TLocateOptions& options)
{
    if (options.PartialKey) {
        if (cell.size() < key.size())
            return false;
        cell = cell.substr(0, key.size());
    }
    return options.CaseInsensitive ? EqualsNoCase(cell, key) : cell == key;
}

// Compares one stored cell with a Locate key across types. A null key matches null cells only, and
// a null cell matches nothing else. The options affect only text keys against text cells; the
// remaining pairs compare as numbers.
bool cell_matches(const RowStore& store, int row, int column, const Value& key, const TLocateOptions& options)
{
    const auto type = store.Type(row, column);
    if (IsNullValue(key))
        return type == RowStore::CellType::Null;
    if (type == RowStore::CellType::Null)
        return false;
    if (type == RowStore::CellType::Text || type == RowStore::CellType::LongText) {
        const std::string_view cell = store.TextView(row, column);
        if (const auto* s = std::get_if<std::string>(&key))
            return text_matches(cell, *s, options);
        // Text that does not parse as an integer yields no value, and that compares unequal to
        // every key.
        if (const auto* i = std::get_if<std::int64_t>(&key))
            return ParseInteger(cell) == *i;
        const auto number = ParseFloat(cell);
        // Null, string and integer keys have been dealt with above, so the key holds a double
        // here.
        return number && *number == std::get<double>(key);
    }
    const Value cell = store.Get(row, column);
    double cell_number = std::holds_alternative<std::int64_t>(cell) ? static_cast<double>(std::get<std::int64_t>(cell))
                                                                    : std::get<double>(cell);
    if (const auto* i = std::get_if<std::int64_t>(&key)) {
        // Two integers compare exactly; through double, large neighbouring values beyond 2^53
        // could look equal.
        if (const auto* ci = std::get_if<std::int64_t>(&cell))
            return *ci == *i;
        return cell_number == static_cast<double>(*i);
    }
    if (const auto* d = std::get_if<double>(&key))
        return cell_number == *d;
    const std::string& text = std::get<std::string>(key);
    // The integer reading of the key is used only against an integer cell. Otherwise both sides
    // compare as floating point, so key "42" also finds a cell holding 42.0.
    if (const auto i = ParseInteger(text); i && std::holds_alternative<std::int64_t>(cell))
        return std::get<std::int64_t>(cell) == *i;
    const auto number = ParseFloat(text);
    return number && *number == cell_number;
}

// Calls notify for each link in the order of the list as it stood at the start. Links that join
// meanwhile are not told.
template <typename F>
void for_each_link(const std::vector<TDataLink*>& links, F notify)
{
    // A link may leave (or another join) while it is told; tell only those still here.
    const std::vector<TDataLink*> snapshot = links;
    for (TDataLink* link : snapshot) {
        // The pointer is only compared until it is found in the live list, so a link destroyed by
        // an earlier callback is never dereferenced.
        if (std::find(links.begin(), links.end(), link) == links.end())
            continue;
        // Links of a disabled source hear nothing; TDataSource::SetEnabled raises ActiveChanged
        // when the source is switched on again. A link without a source is still told.
        if (link->DataSource() && !link->DataSource()->Enabled())
            continue;
        notify(link);
    }
}

} // namespace

TDataSet::TDataSet(core::TComponent* owner) : core::TComponent(owner), cursor_(std::make_unique<Cursor>()) {}

TDataSet::~TDataSet()
{
    // The links belong to others, so they are dropped here without being deleted or told.
    links_.clear();
}

void TDataSet::BeforeDestruction()
{
    // Close calls the virtual InternalClose. In the destructor the derived part would already be
    // gone and the call would end in the empty base version.
    Close();
    core::TComponent::BeforeDestruction();
}

std::string TDataSet::NameForMessages() const
{
    return Name().empty() ? std::string() : " (" + Name() + ")";
}

// ---- opening and closing -------------------------------------------------------------

void TDataSet::Open()
{
    if (Active())
        return;
    // Rows and columns are fetched into locals, so an exception from InternalOpen leaves the
    // dataset closed and its kept fields untouched.
    auto store = std::make_unique<RowStore>();
    std::vector<ColumnInfo> columns;
    InternalOpen(*store, columns);
    // Cells are addressed by field index, so the store must have as many columns as the list
    // describes.
    if (store->ColumnCount() != static_cast<int>(columns.size()))
        store->SetColumnCount(static_cast<int>(columns.size()));

    std::vector<std::unique_ptr<TField>> fields;
    auto& kept = cursor_->closed_fields;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A field is reused only at its old position, since it was created with that index. If a
        // column is added in front, the shifted columns get new fields.
        if (i < kept.size() && kept[i] && same_column(kept[i]->Column(), columns[i]))
            fields.push_back(std::move(kept[i]));
        else
            fields.push_back(std::make_unique<TField>(this, static_cast<int>(i), columns[i]));
    }
    // Kept fields that were not reused are destroyed here, and pointers to them end with them.
    kept.clear();

    fields_ = std::move(fields);
    store_ = std::move(store);
    cursor_->columns = std::move(columns);
    cursor_->ClearPending();
    const int count = store_->RowCount();
    cursor_->current = count > 0 ? 0 : -1;
    cursor_->bof = true;
    cursor_->eof = count == 0;
    state_ = TDataSetState::dsBrowse;
    NotifyActiveChanged();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // The state changes first and the links are told last, so a link that asks Active() from its
    // callback already sees a closed dataset.
    state_ = TDataSetState::dsInactive;
    cursor_->closed_fields = std::move(fields_);
    fields_.clear();
    store_.reset();
    cursor_->columns.clear();
    cursor_->ClearPending();
    cursor_->current = -1;
    cursor_->bof = cursor_->eof = true;
    InternalClose();
    NotifyActiveChanged();
}

TCursorMemory TDataSet::CursorMemory() const
{
    if (!store_)
        return {};
    const auto m = store_->MemoryUse();
    return TCursorMemory{m.rows, m.allocated_bytes, m.text_bytes};
}

// ---- position ----------------------------------------------------------------------

namespace {
// The name comes with its own leading blank and brackets: "move" and " (Orders)" give "Cannot
// move: the dataset (Orders) is closed".
[[noreturn]] void closed_error(const std::string& what, const std::string& name)
{
    throw EDatabaseError("Cannot " + what + ": the dataset" + name + " is closed");
}
} // namespace

bool TDataSet::Modified() const
{
    return cursor_->modified;
}

int TDataSet::RecordCount() const
{
    if (!Active())
        closed_error("count its rows", NameForMessages());
    return store_->RowCount() + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::RecNo() const
{
    if (!Active() || state_ == TDataSetState::dsInsert || cursor_->current < 0)
        return -1;
    return cursor_->current + 1;
}

// A closed dataset reports true, so a loop running until Eof ends at once. A pending new row
// counts as a row, which makes the answer false even when nothing is stored.
bool TDataSet::Eof() const
{
    return !Active() || (state_ != TDataSetState::dsInsert && cursor_->eof);
}

bool TDataSet::Bof() const
{
    return !Active() || (state_ != TDataSetState::dsInsert && cursor_->bof);
}

void TDataSet::SetRecNo(int recno)
{
    if (!Active())
        closed_error("move to a row", NameForMessages());
    CheckBrowseMode();
    // The count is read only after CheckBrowseMode, because settling a new row can add it to the
    // store.
    const int count = store_->RowCount();
    if (count == 0)
        return;
    // Out-of-range numbers go to the nearest row: with 5 rows, 9 leads to index 4 and 0 to index
    // 0.
    const int target = std::clamp(recno, 1, count) - 1;
    const int distance = target - cursor_->current;
    cursor_->current = target;
    cursor_->bof = cursor_->eof = false;
    if (distance != 0)
        NotifyScrolled(distance);
}

void TDataSet::First()
{
    if (!Active())
        closed_error("move to the first row", NameForMessages());
    CheckBrowseMode();
    const int count = store_->RowCount();
    const int old = cursor_->current;
    cursor_->current = count > 0 ? 0 : -1;
    cursor_->bof = true;
    cursor_->eof = count == 0;
    // Sent even when the distance is 0, unlike in SetRecNo and MoveBy.
    NotifyScrolled(cursor_->current - old);
}

void TDataSet::Last()
{
    if (!Active())
        closed_error("move to the last row", NameForMessages());
    CheckBrowseMode();
    const int count = store_->RowCount();
    const int old = cursor_->current;
    cursor_->current = count - 1;
    cursor_->eof = true;
    cursor_->bof = count == 0;
    NotifyScrolled(cursor_->current - old);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

// Gives the number of rows really moved, negative for backwards. With 10 rows and current at 7,
// MoveBy(5) aims at 12, stops at 9, sets eof and returns 2.
int TDataSet::MoveBy(int distance)
{
    if (!Active())
        closed_error("move", NameForMessages());
    CheckBrowseMode();
    // A distance of 0 still settles a pending row but leaves bof and eof as they are.
    if (distance == 0)
        return 0;
    const int count = store_->RowCount();
    if (count == 0) {
        cursor_->bof = cursor_->eof = true;
        return 0;
    }
    cursor_->bof = cursor_->eof = false;
    // The sum is formed in a wider type so that a very large distance cannot overflow int.
    long long target = static_cast<long long>(cursor_->current) + distance;
    if (target >= count) {
        target = count - 1;
        // Eof is set only by trying to pass the last row. Next on the last row therefore moves
        // nothing and notifies no one, yet ends a loop that tests Eof.
        cursor_->eof = true;
    }
    if (target < 0) {
        target = 0;
        cursor_->bof = true;
    }
    const int moved = static_cast<int>(target) - cursor_->current;
    cursor_->current = static_cast<int>(target);
    if (moved != 0)
        NotifyScrolled(moved);
    return moved;
}

// ---- row operations ----------------------------------------------------------------

void TDataSet::Append()
{
    if (!Active())
        closed_error("append a row", NameForMessages());
    CheckBrowseMode();
    BeginInsert(store_->RowCount());
}

void TDataSet::Insert()
{
    if (!Active())
        closed_error("insert a row", NameForMessages());
    CheckBrowseMode();
    // The new row takes the current row's place: with current 2 it is shown at 2, and the stored
    // row 2 appears at 3.
    BeginInsert(cursor_->current >= 0 ? cursor_->current : 0);
}

// Starts a new row without touching the store or current; the row exists only in the cursor until
// PostPending. Modified stays false, so moving away before a field is set drops it.
void TDataSet::BeginInsert(int position)
{
    Cursor& c = *cursor_;
    c.ClearPending();
    c.before_insert = c.current;
    c.insert_position = position;
    c.row.assign(c.columns.size(), Value{});
    c.assigned.assign(c.columns.size(), false);
    state_ = TDataSetState::dsInsert;
    NotifyStateChanged();
    NotifyDataSetChanged();
}

void TDataSet::Edit()
{
    if (!Active())
        closed_error("edit a row", NameForMessages());
    // A second Edit, or one during an insert, must not reload the buffer, or values already
    // entered would be lost.
    if (state_ != TDataSetState::dsBrowse)
        return;
    // Typing into an empty dataset starts its first row.
    if (store_->RowCount() == 0) {
        Append();
        return;
    }
    Cursor& c = *cursor_;
    c.ClearPending();
    c.original = store_->Row(c.current);
    c.row = c.original;
    c.assigned.assign(c.columns.size(), false);
    state_ = TDataSetState::dsEdit;
    NotifyStateChanged();
}

// Stores the pending row even if no field was set in a new one, whereas CheckBrowseMode would drop
// it.
void TDataSet::Post()
{
    if (!Active())
        closed_error("store a row", NameForMessages());
    if (state_ == TDataSetState::dsBrowse)
        return;
    // Must come before PostPending, so that BeforePost and the write see the text still held in
    // the links' editors.
    UpdateRecord();
    PostPending();
}

// Writes the pending row through the derived class first and changes the store only afterwards. If
// the write throws, store, buffer and state_ stay as they were. The caller must have run
// UpdateRecord.
void TDataSet::PostPending()
{
    if (BeforePost)
        BeforePost(this);
    Cursor& c = *cursor_;
    if (state_ == TDataSetState::dsInsert) {
        // The row is passed as modifiable, so values the derived class changes in it are what the
        // store receives next.
        InternalPostInsert(c.columns, c.row, c.assigned);
        store_->InsertRow(c.insert_position, c.row);
        c.current = c.insert_position;
    } else if (state_ == TDataSetState::dsEdit) {
        // An edit without any assignment writes nothing and simply returns to browsing.
        if (std::find(c.assigned.begin(), c.assigned.end(), true) != c.assigned.end()) {
            InternalPostUpdate(c.columns, c.original, c.row, c.assigned);
            store_->SetRow(c.current, c.row);
        }
    } else {
        // The state is read after BeforePost has run; a handler that cancelled or closed leaves
        // nothing to store.
        return;
    }
    c.ClearPending();
    c.bof = c.eof = false;
    state_ = TDataSetState::dsBrowse;
    NotifyStateChanged();
    NotifyDataSetChanged();
}

// Drops the pending row. After an edit the position is unchanged, as the store was never altered;
// after an insert it returns to the row that was current before.
void TDataSet::Cancel()
{
    if (!Active() || state_ == TDataSetState::dsBrowse)
        return;
    Cursor& c = *cursor_;
    if (state_ == TDataSetState::dsInsert) {
        const int count = store_->RowCount();
        c.current = count == 0 ? -1 : std::clamp(c.before_insert, 0, count - 1);
        c.bof = c.eof = count == 0;
    }
    c.ClearPending();
    state_ = TDataSetState::dsBrowse;
    NotifyStateChanged();
    NotifyDataSetChanged();
}

void TDataSet::Delete()
{
    if (!Active())
        closed_error("delete a row", NameForMessages());
    // A new row that is not stored yet is only discarded.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (state_ == TDataSetState::dsEdit)
        Cancel();
    const int count = store_->RowCount();
    if (count == 0)
        throw EDatabaseError("Cannot delete a row: the dataset" + NameForMessages() + " has no rows");
    Cursor& c = *cursor_;
    // Runs before the store is changed, so a failed delete keeps the row in memory.
    InternalDelete(c.columns, store_->Row(c.current));
    store_->EraseRow(c.current);
    const int left = count - 1;
    // The next row moves up into the freed index and becomes current. Deleting index 2 of 3 leaves
    // 2 rows, so current becomes 1; deleting the sole row gives -1.
    if (c.current >= left)
        c.current = left - 1; // the previous row, or none
    c.bof = c.eof = left == 0;
    NotifyDataSetChanged();
}

void TDataSet::CheckBrowseMode()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    // Asked before modified is tested, because text still in an editor may be the only change;
    // otherwise the row would be cancelled and the text lost.
    UpdateRecord();
    if (cursor_->modified)
        PostPending();
    else
        Cancel();
}

void TDataSet::UpdateRecord()
{
    if (!Active())
        return;
    for_each_link(links_, [](TDataLink* link) { link->UpdateData(); });
}

// ---- locate ------------------------------------------------------------------------

bool TDataSet::Locate(const std::string& key_fields, const Value& key_value, TLocateOptions options)
{
    return Locate(key_fields, std::vector<Value>{key_value}, options);
}

// Tests rows from the first one on, wherever the cursor stands, and stops at the first where all
// fields match. Without a match the position and flags stay, though a pending row has been settled
// by then.
bool TDataSet::Locate(const std::string& key_fields, const std::vector<Value>& key_values, TLocateOptions options)
{
    if (!Active())
        closed_error("locate a row", NameForMessages());
    const auto names = split_field_names(key_fields);
    if (names.empty())
        throw EDatabaseError("Cannot locate a row: no field was named" + NameForMessages());
    if (names.size() != key_values.size())
        throw EDatabaseError("Cannot locate a row: " + std::to_string(names.size()) + " fields were named but " +
                             std::to_string(key_values.size()) + " values were given" + NameForMessages());
    std::vector<int> columns;
    for (const auto& name : names)
        columns.push_back(FieldByName(name)->Index());
    // Comes after the names and values are checked, so a bad call throws with the pending row
    // still pending. It must precede the scan, which reads stored rows only.
    CheckBrowseMode();

    const int count = store_->RowCount();
    for (int row = 0; row < count; ++row) {
        bool all = true;
        for (std::size_t k = 0; k < columns.size() && all; ++k)
            all = cell_matches(*store_, row, columns[k], key_values[k], options);
        if (!all)
            continue;
        const int distance = row - cursor_->current;
        cursor_->current = row;
        cursor_->bof = cursor_->eof = false;
        if (distance != 0)
            NotifyScrolled(distance);
        return true;
    }
    return false;
}

// ---- fields ------------------------------------------------------------------------

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("Field index " + std::to_string(index) + " is out of range: the dataset" +
                             NameForMessages() + " has " + std::to_string(FieldCount()) + " fields");
    return fields_[static_cast<std::size_t>(index)].get();
}

// If names repeat, the first field wins. While closed there are no fields in the list, so the
// result is nullptr.
TField* TDataSet::FindField(const std::string& name) const
{
    for (const auto& field : fields_)
        if (EqualsNoCase(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const
{
    if (!Active())
        closed_error("find the field '" + name + "'", NameForMessages());
    if (TField* field = FindField(name))
        return field;
    // The message lists the existing fields, so that a misspelt name is easy to spot.
    std::string known;
    for (const auto& field : fields_)
        known += (known.empty() ? "" : ", ") + field->FieldName();
    throw EDatabaseError("Field '" + name + "' not found: the query" + NameForMessages() + " has the fields " +
                         (known.empty() ? std::string("(none)") : known));
}

// While editing or inserting this gives the unsaved value. With no current row it gives null
// instead of throwing.
Value TDataSet::CurrentValue(int field_index) const
{
    if (!Active())
        closed_error("read a field", NameForMessages());
    const Cursor& c = *cursor_;
    if (field_index < 0 || static_cast<std::size_t>(field_index) >= c.columns.size())
        throw EDatabaseError("Field index " + std::to_string(field_index) + " is out of range" + NameForMessages());
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return c.row[static_cast<std::size_t>(field_index)];
    if (c.current < 0)
        return std::monostate{};
    return store_->Get(c.current, field_index);
}

void TDataSet::SetCurrentValue(int field_index, const Value& value)
{
    if (!Active())
        closed_error("change a field", NameForMessages());
    if (field_index < 0 || static_cast<std::size_t>(field_index) >= cursor_->columns.size())
        throw EDatabaseError("Field index " + std::to_string(field_index) + " is out of range" + NameForMessages());
    // An assignment while browsing starts the edit itself, without regard to a source's AutoEdit.
    // On an empty dataset Edit begins a new row instead, so the buffer is there in both cases.
    if (state_ == TDataSetState::dsBrowse)
        Edit();
    Cursor& c = *cursor_;
    c.row[static_cast<std::size_t>(field_index)] = value;
    c.assigned[static_cast<std::size_t>(field_index)] = true;
    c.modified = true;
    NotifyRecordChanged(fields_[static_cast<std::size_t>(field_index)].get());
}

// ---- what data-aware controls show -------------------------------------------------

int TDataSet::DisplayRowCount() const
{
    if (!Active())
        return 0;
    return store_->RowCount() + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::CurrentDisplayRow() const
{
    if (!Active())
        return -1;
    if (state_ == TDataSetState::dsInsert)
        return cursor_->insert_position;
    return cursor_->current;
}

bool TDataSet::DisplayRowIsNew(int display_row) const
{
    return Active() && state_ == TDataSetState::dsInsert && display_row == cursor_->insert_position;
}

// Display rows count the pending new row, stored rows do not. With stored rows A, B, C and a new
// row at 1, display 0 is A, 1 the new row, 2 is B (stored 1) and 3 is C (stored 2). Anything out
// of range reads as null.
bool TDataSet::DisplayIsNull(int display_row, int field_index) const
{
    if (!Active() || display_row < 0 || display_row >= DisplayRowCount() || field_index < 0 ||
        field_index >= FieldCount())
        return true;
    const Cursor& c = *cursor_;
    int stored = display_row;
    if (state_ == TDataSetState::dsInsert) {
        if (display_row == c.insert_position)
            return IsNullValue(c.row[static_cast<std::size_t>(field_index)]);
        if (display_row > c.insert_position)
            --stored;
    } else if (state_ == TDataSetState::dsEdit && display_row == c.current) {
        return IsNullValue(c.row[static_cast<std::size_t>(field_index)]);
    }
    return store_->IsNull(stored, field_index);
}

// Uses the same mapping from display row to stored row as DisplayIsNull; the two must stay in
// step.
std::string TDataSet::DisplayText(int display_row, int field_index) const
{
    if (!Active() || display_row < 0 || display_row >= DisplayRowCount() || field_index < 0 ||
        field_index >= FieldCount())
        return {};
    const Cursor& c = *cursor_;
    int stored = display_row;
    if (state_ == TDataSetState::dsInsert) {
        if (display_row == c.insert_position)
            return ValueToText(c.row[static_cast<std::size_t>(field_index)]);
        if (display_row > c.insert_position)
            --stored;
    } else if (state_ == TDataSetState::dsEdit && display_row == c.current) {
        return ValueToText(c.row[static_cast<std::size_t>(field_index)]);
    }
    // Text cells are copied straight from the store's view, without going through a Value.
    const auto type = store_->Type(stored, field_index);
    if (type == RowStore::CellType::Text || type == RowStore::CellType::LongText)
        return std::string(store_->TextView(stored, field_index));
    return ValueToText(store_->Get(stored, field_index));
}

// ---- links and notifications -------------------------------------------------------

void TDataSet::AddDataLink(TDataLink* link)
{
    // Null and repeated links are ignored, so each link is told once per change.
    if (link && std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void TDataSet::RemoveDataLink(TDataLink* link)
{
    std::erase(links_, link);
}

void TDataSet::NotifyActiveChanged()
{
    for_each_link(links_, [](TDataLink* link) { link->ActiveChanged(); });
}

void TDataSet::NotifyDataSetChanged()
{
    for_each_link(links_, [](TDataLink* link) { link->DataSetChanged(); });
}

void TDataSet::NotifyScrolled(int distance)
{
    for_each_link(links_, [distance](TDataLink* link) { link->DataSetScrolled(distance); });
}

void TDataSet::NotifyRecordChanged(TField* field)
{
    for_each_link(links_, [field](TDataLink* link) { link->RecordChanged(field); });
}

void TDataSet::NotifyStateChanged()
{
    for_each_link(links_, [](TDataLink* link) { link->EditingChanged(); });
}

} // namespace tevrin::data
