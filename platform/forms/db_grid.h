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

// Virtual-key codes that the grid passes to OnKeyDown. Letters are 'A'..'Z' (0x41..) and
// digits '0'..'9' (0x30..), whatever the case or the Shift key.
enum : std::uint16_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
    VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D,
    VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70,
    VK_F2 = 0x71, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    // A character that no key code above stands for (another keyboard layout, an input method).
    VK_PACKET = 0xE7,
};

class TColumn {
public:
    const std::string& FieldName() const { return field_name_; }
    void SetFieldName(const std::string& name);
    // The title row shows the field name while no title is set.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    // In pixels; follows the user's resizing.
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

    // Stops typing, the cell editor, inserting, appending and deleting; moving stays.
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

    // A left-button double click anywhere in the grid.
    core::TNotifyEvent OnDblClick;
    // Every key that reaches the grid, before the grid handles it; a Key set to 0 is no key.
    TKeyEvent OnKeyDown;

    bool WantsKey(int key) const override;
    // The grid's own exit handling (a new row without typing is dropped, otherwise the
    // editor's text goes to the field), then OnExit, then the cell editor closes.
    void DoExit() override;

protected:
    ~TDBGrid() override;
    void BeforeDestruction() override;
    void Notification(core::TComponent* component, TOperation operation) override;

private:
    friend class TColumn;
    struct Impl;
    TDBGrid(core::TComponent* owner, std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool read_only_ = false;
    TDBGridOptions options_;
};

} // namespace tevrin::forms
