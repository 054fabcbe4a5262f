/*
 * Builds the window and data that the grid tests run against, and gives them helpers to drive and
 * read the grid. The form's handlers note each event first and then call the hook a test may have
 * set, so the records show what arrived and not what the hook made of it. SetUp fills the
 * database, starts the application, creates the form and opens the query before showing it,
 * because the focus can only be given in an active window. The reading helpers take cells in shown
 * order, which differs from the model's order once columns are dragged.
 */
#include "grid_test_form.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "platform/com/apartment.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at
// global scope.
static void InitGridTestResources()
{
    Q_INIT_RESOURCE(grid_test_layouts);
    Q_INIT_RESOURCE(grid_test_icons);
}

namespace tevrin::grid_tests {

void TGridTestForm::LVItemsChange(TObject*, forms::TListItem* Item, forms::TItemChange Change)
{
    // Any change other than text or image is logged as "state", so an entry reads, for example,
    // "change text 0".
    const char* kind = Change == forms::TItemChange::ctText ? "text" : Change == forms::TItemChange::ctImage ? "image" : "state";
    log.push_back(std::string("change ") + kind + " " + std::to_string(Item->Index()));
    if (on_change)
        on_change(Item, Change);
}

void TGridTestForm::LVItemsDeletion(TObject*, forms::TListItem* Item)
{
    log.push_back("deletion " + Item->Caption());
    if (on_deletion)
        on_deletion(Item);
}

void TGridTestForm::LVItemsEdited(TObject*, forms::TListItem* Item, std::string& S)
{
    // S is a reference that the hook may alter. The entry is written first and so keeps the text
    // as it was typed.
    log.push_back("edited " + Item->Caption() + " -> " + S);
    if (on_edited)
        on_edited(Item, S);
}

void TGridTestForm::DBGrid1DblClick(TObject*)
{
    ++double_clicks;
}

void TGridTestForm::DBGrid1KeyDown(TObject*, std::uint16_t& Key, forms::TShiftState Shift)
{
    // Key is passed by reference too, so the code is stored before a hook can change it.
    keys.emplace_back(Key, Shift);
    if (on_key_down)
        on_key_down(Key, Shift);
}

void TGridTestForm::DBGrid1Exit(TObject*)
{
    log.push_back("exit");
    if (on_exit)
        on_exit();
}

const forms::PublishedTable& TGridTestForm::Published() const
{
    // Built on the first call and shared by all instances. That works because the table holds
    // pointers to members, not to the data of one form.
    static const forms::PublishedTable table = [] {
        forms::PublishedTable t;
        t.Field("PanelBar", &TGridTestForm::PanelBar)
            .Field("BtnOther", &TGridTestForm::BtnOther)
            .Field("BtnClose", &TGridTestForm::BtnClose)
            .Field("LVItems", &TGridTestForm::LVItems)
            .Field("DBGrid1", &TGridTestForm::DBGrid1)
            .Field("ImageList1", &TGridTestForm::ImageList1)
            .Field("DataSource1", &TGridTestForm::DataSource1)
            .Field("ADOList", &TGridTestForm::ADOList)
            .Field("ADOConnection", &TGridTestForm::ADOConnection);
        t.Handler("LVItemsChange", &TGridTestForm::LVItemsChange)
            .Handler("LVItemsDeletion", &TGridTestForm::LVItemsDeletion)
            .Handler("LVItemsEdited", &TGridTestForm::LVItemsEdited)
            .Handler("DBGrid1DblClick", &TGridTestForm::DBGrid1DblClick)
            .Handler("DBGrid1KeyDown", &TGridTestForm::DBGrid1KeyDown)
            .Handler("DBGrid1Exit", &TGridTestForm::DBGrid1Exit);
        return t;
    }();
    return table;
}

// ---- GridTest ----

void GridTest::SetUp()
{
    InitGridTestResources();
    com::CoInitialize();
    db_.CreateDictionary();
    db_.Insert(1, -1, "性别");
    db_.Insert(11, 1, "男", "M");
    db_.Insert(12, 1, "女", "F");
    db_.Insert(13, 1, "未知", "U");
    app_ = new testing_support::ScriptedApplication();
    app_->MakeCurrent();
    owner_ = new core::TComponent(nullptr);
    form_ = forms::CreateForm<TGridTestForm>(owner_);
    // Has to come before OpenValues, which opens the query over this connection.
    form_->ADOConnection->SetConnectionString(db_.ConnectionText());
    // The table wants a category for every row: rows the grid makes get category 1.
    form_->ADOList->BeforePost = [](data::TDataSet* dataset) {
        data::TField* parent = dataset->FieldByName("ParentID");
        // Only new rows without a category are filled in, so edits and an explicit ParentID stay
        // as they are. The value 1 matches the query's condition, so such a row is still there
        // after a reload.
        if (dataset->State() == data::TDataSetState::dsInsert && parent->IsNull())
            parent->SetAsInteger(1);
    };
    OpenValues();
    form_->Show();
    QWidget* window = form_->Widget();
    window->activateWindow();
    // Keyboard focus needs an active window. A failed assert ends SetUp, and GoogleTest then skips
    // the test body but still runs TearDown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FocusGrid();
}

void GridTest::TearDown()
{
    // Taken down in the reverse of SetUp's order: the form goes while the application and COM are
    // still there.
    FreeForm();
    app_->Release();
    core::TObject::Free(app_);
    com::CoUninitialize();
}

// Clearing the pointers lets a test free the form itself, as TearDown's later call then does
// nothing. Form, Grid and Query must not be used afterwards.
void GridTest::FreeForm()
{
    if (owner_)
        core::TObject::Free(owner_);
    owner_ = nullptr;
    form_ = nullptr;
}

void GridTest::OpenValues()
{
    // Closing first makes this usable as a reload. The order by SQLID fixes the row numbers that
    // the tests count on.
    Query().Close();
    Query().SetSQL("Select * from S_SysDict Where ParentID=1 Order by SQLID");
    Query().Open();
}

void GridTest::FocusGrid()
{
    Grid().SetFocus();
    testing_support::SpinEvents(5);
    // Inside a helper, a failed assert leaves only the helper, and the calling test goes on with
    // the failure recorded.
    ASSERT_TRUE(Grid().Focused());
}

std::vector<std::pair<std::string, std::string>> GridTest::StoredValues()
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& row : db_.Rows())
        if (row.parent_id != -1) // the values, and rows the grid made without a category
            values.emplace_back(row.hg.value_or("<null>"), row.bhg.value_or("<null>"));
    return values;
}

std::vector<std::vector<std::string>> GridTest::Shown()
{
    QTableView* view = View();
    QAbstractItemModel* model = view->model();
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int visual = 0; visual < model->columnCount(); ++visual) {
            // Dragging a title changes only the header's mapping, not the model. After a swap of
            // the two columns, visual 0 maps to logical 1, and the first row reads "M", "男". Since
            // the cells come from the model, rows scrolled out of view are included.
            const int logical = view->horizontalHeader()->logicalIndex(visual);
            cells.push_back(model->index(row, logical).data().toString().toStdString());
        }
        rows.push_back(cells);
    }
    return rows;
}

std::string GridTest::CurrentFieldName()
{
    data::TField* field = Grid().SelectedField();
    return field ? field->FieldName() : "<none>";
}

QTableView* GridTest::View()
{
    return dynamic_cast<QTableView*>(Grid().Widget());
}

QPoint GridTest::CellCenter(int row, int visual_column)
{
    QTableView* view = View();
    const int logical = view->horizontalHeader()->logicalIndex(visual_column);
    // The point is in viewport coordinates, which is why ClickCell sends its click to the viewport
    // and not to the view. A cell scrolled out of sight gives a point outside it.
    return view->visualRect(view->model()->index(row, logical)).center();
}

void GridTest::ClickCell(int row, int visual_column)
{
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(row, visual_column));
    testing_support::SpinEvents(5);
}

void GridTest::ClickButton(forms::TButton* button)
{
    QWidget* widget = button->Widget();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    testing_support::SpinEvents(5);
}

} // namespace tevrin::grid_tests
