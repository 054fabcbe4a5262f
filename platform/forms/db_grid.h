#pragma once
// The data-aware grid: shows the rows of its data source's dataset in stored columns,
// with a title row and an indicator column, and edits them in place.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls.h"

namespace tevrin::data {
class TDataSource;
class TField;
} // namespace tevrin::data

namespace tevrin::forms {

class TDBGrid;

struct TShiftState {
    bool Shift = false, Ctrl = false, Alt = false;
};

// Virtual-key codes that the grid passes to OnKeyDown.
enum : std::uint16_t {
    VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
    VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F2 = 0x71,
};

class TColumn {
public:
    const std::string& FieldName() const { return field_name_; }
    void SetFieldName(const std::string& name);
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    int Width() const { return width_; }
    void SetWidth(int width);
    // The dataset's field of that name, or nullptr while the dataset is closed.
    data::TField* Field() const;
    // Position in the grid's current column order.
    int Index() const;

private:
    friend class TDBGrid;
    explicit TColumn(TDBGrid* grid) : grid_(grid) {}
    TDBGrid* grid_;
    std::string field_name_;
    std::string title_;
    int width_ = 64;
};

struct TDBGridOptions {
    bool dgEditing = true, dgAlwaysShowEditor = false, dgTitles = true, dgIndicator = true,
         dgColumnResize = true, dgColLines = true, dgRowLines = true, dgTabs = true,
         dgRowSelect = false, dgAlwaysShowSelection = false, dgConfirmDelete = true,
         dgCancelOnExit = true, dgMultiSelect = false;
};

class TDBGrid : public TWinControl {
public:
    using TKeyEvent = std::function<void(core::TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

    explicit TDBGrid(core::TComponent* owner);

    data::TDataSource* DataSource() const;
    void SetDataSource(data::TDataSource* source);

    int ColumnCount() const;
    // Columns in their current display order (the user may drag them).
    TColumn* Columns(int index) const;
    TColumn* AddColumn();

    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value);
    const TDBGridOptions& Options() const { return options_; }
    void SetOptions(const TDBGridOptions& options);

    // The column holding the current cell (display order) and the field behind it.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    data::TField* SelectedField() const;

    bool EditorMode() const;
    void SetEditorMode(bool open);
    // The text in the open cell editor (empty when none is open).
    std::string EditorText() const;

    core::TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;

    bool WantsKey(int key) const override;
    void DoExit() override;

protected:
    ~TDBGrid() override;
    void BeforeDestruction() override;
    void Notification(core::TComponent* component, TOperation operation) override;

private:
    friend class TColumn;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool read_only_ = false;
    TDBGridOptions options_;
};

} // namespace tevrin::forms
