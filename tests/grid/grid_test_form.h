#pragma once
// The grid tests' window (layouts/TGRIDTESTFORM.json): an icon list on the left, a
// data-aware grid over a query of S_SysDict in a real SQLite file, and a button bar with
// a plain button and a default-and-cancel button of modal result 2. The handlers record
// what they saw; tests may hook extra behaviour into them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QtCore/QPoint>
#include <gtest/gtest.h>

#include "platform/core/exception.h"
#include "platform/data/ado.h"
#include "platform/data/data_source.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/image_list.h"
#include "platform/forms/list_view.h"
#include "platform/forms/std_controls.h"
#include "tests/support/scripted_application.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/temp_dir.h"

class QTableView;
class QWidget;

namespace tevrin::grid_tests {

using core::TObject;

class TGridTestForm : public forms::TForm {
public:
    explicit TGridTestForm(core::TComponent* owner) : forms::TForm(owner) {}

    forms::TPanel* PanelBar = nullptr;
    forms::TButton* BtnOther = nullptr;
    forms::TButton* BtnClose = nullptr;
    forms::TListView* LVItems = nullptr;
    forms::TDBGrid* DBGrid1 = nullptr;
    forms::TImageList* ImageList1 = nullptr;
    data::TDataSource* DataSource1 = nullptr;
    data::TADOQuery* ADOList = nullptr;
    data::TADOConnection* ADOConnection = nullptr;

    void LVItemsChange(TObject* Sender, forms::TListItem* Item, forms::TItemChange Change);
    void LVItemsDeletion(TObject* Sender, forms::TListItem* Item);
    void LVItemsEdited(TObject* Sender, forms::TListItem* Item, std::string& S);
    void DBGrid1DblClick(TObject* Sender);
    void DBGrid1KeyDown(TObject* Sender, std::uint16_t& Key, forms::TShiftState Shift);
    void DBGrid1Exit(TObject* Sender);

    // Hooks run inside the handlers, after they have recorded.
    std::function<void(forms::TListItem*, forms::TItemChange)> on_change;
    std::function<void(forms::TListItem*)> on_deletion;
    std::function<void(forms::TListItem*, std::string&)> on_edited;
    std::function<void(std::uint16_t&, forms::TShiftState)> on_key_down;
    // Like the dictionary window's: stores a pending row when the grid loses the focus.
    std::function<void()> on_exit = [this] {
        const auto state = ADOList->State();
        if (state == data::TDataSetState::dsEdit || state == data::TDataSetState::dsInsert)
            ADOList->Post();
    };

    std::vector<std::string> log;
    int double_clicks = 0;
    std::vector<std::pair<std::uint16_t, forms::TShiftState>> keys;

    std::string LayoutResource() const override { return "TGRIDTESTFORM"; }
    const forms::PublishedTable& Published() const override;

protected:
    ~TGridTestForm() override = default;
};

// A shown test window over a table with a category (SQLID 1) and its three values,
// 11 "男"/"M", 12 "女"/"F", 13 "未知"/"U"; the grid's query holds the values and the
// grid has the focus.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TGridTestForm& Form() { return *form_; }
    forms::TDBGrid& Grid() { return *form_->DBGrid1; }
    data::TADOQuery& Query() { return *form_->ADOList; }
    testing_support::ScriptedApplication& App() { return *app_; }
    testing_support::SqliteDb& Db() { return db_; }

    void OpenValues();
    void FocusGrid();
    // The (HG, BHG) texts of the stored values of category 1, in SQLID order.
    std::vector<std::pair<std::string, std::string>> StoredValues();
    // What the grid shows: each display row's cells, in display order.
    std::vector<std::vector<std::string>> Shown();
    int CurrentRow() { return Query().CurrentDisplayRow(); }
    std::string CurrentFieldName();

    QTableView* View();
    QPoint CellCenter(int row, int visual_column);
    void ClickCell(int row, int visual_column);
    // A real click on a button: the focus moves there first.
    void ClickButton(forms::TButton* button);
    void FreeForm();

private:
    testing_support::TempDir dir_;
    testing_support::SqliteDb db_{dir_.File("grid.db")};
    testing_support::ScriptedApplication* app_ = nullptr;
    core::TComponent* owner_ = nullptr;
    TGridTestForm* form_ = nullptr;
};

} // namespace tevrin::grid_tests
