#pragma once
// A dataset with a client-side cursor: opening fetches every row, so RecordCount is
// exact. Row operations follow these rules:
//  - Append adds an empty row at the end, Insert one before the current row; either
//    makes it current and leaves the dataset inserting until Post stores it.
//  - Append, Insert, Locate and every move first settle a pending row: it is posted when
//    it has changes and dropped (cancelled) when it has none. A failed post leaves the row
//    pending and the operation is not made.
//  - Post writes the row through to its table (see write_through.h); a failed post leaves
//    the row pending and the state unchanged.
//  - Delete deletes the current stored row at once; while a new row is pending it
//    discards that row instead and deletes nothing stored.
//  - Close drops whatever is pending.
// Before a post (and before a pending row is settled) every data link is asked to hand
// its editor's text to the fields (TDataLink::UpdateData).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "field.h"
#include "value.h"

namespace tevrin::data {

class TDataLink;
class RowStore;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What the client-side cursor holds in memory (for measurements).
struct TCursorMemory {
    std::size_t rows = 0;
    std::size_t allocated_bytes = 0; // all of it, the texts included
    std::size_t text_bytes = 0;      // the bytes of the texts themselves
};

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;
};

class TDataSet : public core::TComponent {
public:
    explicit TDataSet(core::TComponent* owner);

    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    bool Modified() const;

    // Stored rows plus a pending new row.
    int RecordCount() const;
    // 1-based position of the current row; -1 while there are no rows or a new row is
    // being inserted.
    int RecNo() const;
    void SetRecNo(int recno);
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Settles a pending row as a move would (posts it when it has changes, drops it
    // otherwise); does nothing while browsing.
    void CheckBrowseMode();
    // Asks the data links to hand their editors' text to the fields.
    void UpdateRecord();

    // Finds the first row whose fields (names separated by ';', one value per field:
    // pass a single value for a single field) equal the values; makes it current.
    bool Locate(const std::string& key_fields, const Value& key_value, TLocateOptions options = {});
    bool Locate(const std::string& key_fields, const std::vector<Value>& key_values, TLocateOptions options = {});

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    TField* FindField(const std::string& name) const; // case-insensitive; nullptr if none
    TField* FieldByName(const std::string& name) const; // EDatabaseError if none

    // For data-aware controls: the rows as they are shown, the pending new row included at
    // its place. Reading a cell does not move the cursor.
    int DisplayRowCount() const;
    int CurrentDisplayRow() const; // 0-based, -1 when there are no rows
    bool DisplayIsNull(int display_row, int field_index) const;
    std::string DisplayText(int display_row, int field_index) const;
    // True for the display row that is the pending new row.
    bool DisplayRowIsNew(int display_row) const;

    // Raised by Post after the links have handed over their text and before the row is
    // written; an exception from it aborts the post and leaves the row pending.
    std::function<void(TDataSet* DataSet)> BeforePost;

    // Kept up by TDataSource for the links of every data source bound to this dataset.
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);

    // Zero while closed.
    TCursorMemory CursorMemory() const;

    // Internal to the data layer: values of the current row.
    Value CurrentValue(int field_index) const;
    void SetCurrentValue(int field_index, const Value& value);

protected:
    ~TDataSet() override;
    void BeforeDestruction() override;

    // The dataset kind supplies the rows and stores the changes.
    virtual void InternalOpen(RowStore& store, std::vector<ColumnInfo>& columns) = 0;
    virtual void InternalPostInsert(const std::vector<ColumnInfo>& columns,
                                    std::vector<Value>& row, const std::vector<bool>& assigned) = 0;
    virtual void InternalPostUpdate(const std::vector<ColumnInfo>& columns,
                                    const std::vector<Value>& original, const std::vector<Value>& row,
                                    const std::vector<bool>& changed) = 0;
    virtual void InternalDelete(const std::vector<ColumnInfo>& columns, const std::vector<Value>& original) = 0;
    // After the rows are dropped by Close.
    virtual void InternalClose() {}

    // " (Name)" for messages, empty for an unnamed dataset.
    std::string NameForMessages() const;

private:
    friend class TField;
    void BeginInsert(int position);
    void PostPending();
    void NotifyActiveChanged();
    void NotifyDataSetChanged();
    void NotifyScrolled(int distance);
    void NotifyRecordChanged(TField* field);
    void NotifyStateChanged();

    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<std::unique_ptr<TField>> fields_;
    std::unique_ptr<RowStore> store_;
    std::vector<TDataLink*> links_;
    // The implementation keeps the current position, the pending row buffer and the
    // assigned/changed flags beside these.
    struct Cursor;
    std::unique_ptr<Cursor> cursor_;
};

} // namespace tevrin::data
