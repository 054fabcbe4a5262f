// The live window, read back: its component tree, texts, sizes, tab order and bindings.
#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace tevrin::testing_support {
namespace {

using dictionary::TfmSysDict;

// The window is made but not shown, so these are the values it holds after creation and the
// category load, before any showing or resizing.
TEST(DictionaryLayout, ComponentsCarryTheirNamesClassesAndParents)
{
    WindowFixture w;
    TfmSysDict& f = w.Make();
    EXPECT_EQ(f.Name(), "fmSysDict");
    EXPECT_EQ(f.Caption(), "系统字典");
    EXPECT_EQ(f.Width(), 660);
    EXPECT_EQ(f.Height(), 469);
    // The client area is 8 narrower and 34 lower than the outer bounds of 660 by 469; the layout
    // sizes tested further down start from this inner area.
    EXPECT_EQ(f.ClientWidth(), 652);
    EXPECT_EQ(f.ClientHeight(), 435);
    EXPECT_EQ(f.Position(), forms::TPosition::poOwnerFormCenter);
    EXPECT_EQ(f.Font().Name, "宋体");
    EXPECT_EQ(f.Font().Charset, forms::TFontCharset::GB2312_CHARSET);
    EXPECT_EQ(f.Font().Height, -12);

    // Every published field points at the component of its name, owned by the window.
    const std::vector<std::pair<std::string, core::TComponent*>> fields = {
        {"PageControl1", f.PageControl1}, {"TabSheet3", f.TabSheet3},   {"Panel4", f.Panel4},
        {"Splitter2", f.Splitter2},       {"Panel6", f.Panel6},         {"BtnAddRec", f.BtnAddRec},
        {"BtnDelRec", f.BtnDelRec},       {"BtnClose", f.BtnClose},     {"LVCatalog", f.LVCatalog},
        {"ImageList1", f.ImageList1},     {"BtnAddType", f.BtnAddType}, {"BtnDelType", f.BtnDelType},
        {"DataSource1", f.DataSource1},   {"DBGrid1", f.DBGrid1},       {"BtnSelect", f.BtnSelect},
        {"ADOMain", f.ADOMain},           {"ADOList", f.ADOList},       {"ADOConnection", f.ADOConnection},
    };
    // The null check is an ASSERT because the lines after it dereference the pointer. Looking the
    // name up through the window as well catches two components that share a name or a field that
    // points at the wrong one.
    for (const auto& [name, component] : fields) {
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->Name(), name);
        EXPECT_EQ(component->Owner(), &f) << name;
        EXPECT_EQ(f.FindComponent(name), component) << name;
    }
    EXPECT_EQ(f.TabSheet3->PageControl(), f.PageControl1);
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet3);
    EXPECT_EQ(f.TabSheet3->Caption(), "系统字典");
    EXPECT_EQ(f.Panel4->Parent(), f.TabSheet3);
    EXPECT_EQ(f.Panel6->Parent(), f.Panel4);
    EXPECT_EQ(f.LVCatalog->Parent(), f.Panel4);
    EXPECT_EQ(f.DBGrid1->Parent(), f.Panel4);
    EXPECT_EQ(f.BtnClose->Parent(), f.Panel6);
    EXPECT_EQ(f.Panel4->BevelOuter(), forms::TBevelCut::bvNone);
    EXPECT_EQ(f.Panel6->BevelOuter(), forms::TBevelCut::bvNone);
}

TEST(DictionaryLayout, ButtonsStandInOneRowWithTheirCaptionsHintsAndTabOrder)
{
    WindowFixture w;
    TfmSysDict& f = w.Make();
    struct Row {
        forms::TButton* button;
        const char* caption;
        int left, width, tab_order;
        const char* hint;
    };
    // Left plus width gives the gaps in the row: the first button ends at 2 + 80 = 82 and the next
    // starts at 90, while the two pairs are 20 apart (170 to 190). The hint test below relies on
    // there being bar between the buttons. Tab order does not follow position: the third button
    // from the left is first.
    const Row rows[] = {
        {f.BtnAddType, "增加类别(&Z)", 2, 80, 3, "增加类别"}, {f.BtnDelType, "删除类别(&W)", 90, 80, 4, "删除类别"},
        {f.BtnAddRec, "增加记录(&A)", 190, 80, 0, "增加记录"}, {f.BtnDelRec, "删除记录(&R)", 278, 80, 1, "删除记录"},
        {f.BtnSelect, "选择(&S)", 458, 80, 5, ""},              {f.BtnClose, "关闭(&C)", 563, 75, 2, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.button->Caption(), r.caption);
        EXPECT_EQ(r.button->Left(), r.left);
        EXPECT_EQ(r.button->Top(), 10);
        EXPECT_EQ(r.button->Width(), r.width);
        EXPECT_EQ(r.button->Height(), 23);
        EXPECT_EQ(r.button->TabOrder(), r.tab_order);
        EXPECT_EQ(r.button->Hint(), r.hint);
        // The Qt widget is read as well as the component, so a property that was stored but never
        // passed on to the widget is noticed.
        EXPECT_EQ(r.button->Widget()->geometry().left(), r.left);
    }
    // One button serves as both default and cancel button, so Enter and Esc lead to the same
    // result, 2, which is also the value the choice tests accept as closed.
    EXPECT_EQ(f.BtnClose->ModalResult(), 2);
    EXPECT_TRUE(f.BtnClose->Default());
    EXPECT_TRUE(f.BtnClose->Cancel());
    EXPECT_EQ(f.DefaultButton(), f.BtnClose);
    EXPECT_EQ(f.CancelButton(), f.BtnClose);
    EXPECT_FALSE(f.BtnAddType->Default() || f.BtnSelect->Cancel());
}

// The numbers must add up. Across, list, splitter and grid give 180 + 6 + 458 = 644, the width of
// Panel4; down, 367 for the list or grid plus 41 for the bar gives 408, its height. A change to
// one size therefore needs a matching change in its neighbours.
TEST(DictionaryLayout, ListSplitterAndGridShareTheHeightAboveTheBar)
{
    WindowFixture w;
    TfmSysDict& f = w.Open();
    EXPECT_EQ(f.Panel4->Width(), 644);
    EXPECT_EQ(f.Panel4->Height(), 408);
    EXPECT_EQ(f.Panel6->Height(), 41);
    EXPECT_EQ(f.Panel6->Top(), 367);
    EXPECT_EQ(f.LVCatalog->Width(), 180);
    EXPECT_EQ(f.LVCatalog->Height(), 367);
    EXPECT_EQ(f.Splitter2->Left(), 180);
    EXPECT_EQ(f.Splitter2->Width(), 6);
    EXPECT_EQ(f.DBGrid1->Left(), 186);
    EXPECT_EQ(f.DBGrid1->Width(), 458);
    EXPECT_EQ(f.DBGrid1->Height(), 367);
    EXPECT_EQ(f.Splitter2->Cursor(), forms::TCursor::crHSplit);
    EXPECT_EQ(f.Splitter2->MinSize(), 30);
    EXPECT_TRUE(f.Splitter2->AutoSnap());
    EXPECT_EQ(f.Splitter2->ResizeStyle(), forms::TResizeStyle::rsPattern);

    // Wider and taller: only the grid takes the width; list and grid take the height.
    f.SetBounds(f.Left(), f.Top(), 760, 569);
    // The new bounds reach the child controls through events, so these are processed before sizes
    // are read. The window grew by 100 each way: the grid goes from 458 to 558 wide, list and grid
    // from 367 to 467 high.
    SpinEvents();
    EXPECT_EQ(f.LVCatalog->Width(), 180);
    EXPECT_EQ(f.DBGrid1->Width(), 558);
    EXPECT_EQ(f.LVCatalog->Height(), 467);
    EXPECT_EQ(f.DBGrid1->Height(), 467);
    EXPECT_EQ(f.Panel6->Height(), 41);
    // The buttons keep their distance from the left edge, so the added width appears to the right
    // of the close button.
    EXPECT_EQ(f.BtnClose->Left(), 563);
}

TEST(DictionaryLayout, ListGridAndQueriesKeepTheirSettings)
{
    WindowFixture w;
    TfmSysDict& f = w.Make();
    EXPECT_EQ(f.LVCatalog->ViewStyle(), forms::TViewStyle::vsIcon);
    EXPECT_EQ(f.LVCatalog->LargeImages(), f.ImageList1);
    EXPECT_FALSE(f.LVCatalog->MultiSelect());
    EXPECT_FALSE(f.LVCatalog->HideSelection());
    EXPECT_FALSE(f.LVCatalog->ReadOnly());
    EXPECT_EQ(f.LVCatalog->TabOrder(), 1);
    EXPECT_EQ(f.DBGrid1->TabOrder(), 2);
    EXPECT_EQ(f.ImageList1->Width(), 32);
    EXPECT_EQ(f.ImageList1->Height(), 32);
    EXPECT_EQ(f.ImageList1->Count(), 1);

    // An ASSERT, because the column accesses below need both columns to exist.
    ASSERT_EQ(f.DBGrid1->ColumnCount(), 2);
    EXPECT_EQ(f.DBGrid1->Columns(0)->FieldName(), "HG");
    EXPECT_EQ(f.DBGrid1->Columns(0)->Title(), "字典值一");
    EXPECT_EQ(f.DBGrid1->Columns(0)->Width(), 205);
    EXPECT_EQ(f.DBGrid1->Columns(1)->FieldName(), "BHG");
    EXPECT_EQ(f.DBGrid1->Columns(1)->Title(), "字典值二");
    EXPECT_EQ(f.DBGrid1->Columns(1)->Width(), 217);
    EXPECT_EQ(f.DBGrid1->DataSource(), f.DataSource1);
    EXPECT_FALSE(f.DBGrid1->ReadOnly());
    const forms::TDBGridOptions& o = f.DBGrid1->Options();
    EXPECT_TRUE(o.dgEditing && o.dgTitles && o.dgIndicator && o.dgColumnResize && o.dgColLines && o.dgRowLines
                && o.dgTabs && o.dgConfirmDelete && o.dgCancelOnExit);
    EXPECT_FALSE(o.dgRowSelect || o.dgAlwaysShowEditor || o.dgAlwaysShowSelection || o.dgMultiSelect);

    EXPECT_EQ(f.DataSource1->DataSet(), f.ADOList);
    EXPECT_TRUE(f.DataSource1->AutoEdit());
    EXPECT_EQ(f.ADOMain->Connection(), f.ADOConnection);
    EXPECT_EQ(f.ADOList->Connection(), f.ADOConnection);
    // No category is preselected here, so the value query has neither text nor rows yet; selecting
    // a category is what fills and opens it.
    EXPECT_FALSE(f.ADOList->Active());
    EXPECT_EQ(f.ADOList->SQL(), "");
    EXPECT_FALSE(f.ADOConnection->LoginPrompt());
    EXPECT_EQ(f.ADOConnection->ConnectionTimeout(), 15);
    EXPECT_EQ(f.ADOConnection->CommandTimeout(), 30);
    EXPECT_TRUE(f.ADOConnection->KeepConnection());
    // The first query that opens opened the connection (the category load).
    EXPECT_TRUE(f.ADOConnection->Connected());
}

TEST(DictionaryLayout, EventsAreBoundToTheWindowsHandlers)
{
    WindowFixture w;
    TfmSysDict& f = w.Make();
    // An event property converts to true once a handler is assigned; the checks show that
    // something is bound, while the behaviour behind it is tested in the other dictionary tests.
    EXPECT_TRUE(static_cast<bool>(f.BtnAddType->OnClick));
    EXPECT_TRUE(static_cast<bool>(f.BtnDelType->OnClick));
    EXPECT_TRUE(static_cast<bool>(f.BtnAddRec->OnClick));
    EXPECT_TRUE(static_cast<bool>(f.BtnDelRec->OnClick));
    EXPECT_TRUE(static_cast<bool>(f.BtnSelect->OnClick));
    // The close button needs no handler because its modal result does the work.
    EXPECT_FALSE(static_cast<bool>(f.BtnClose->OnClick));
    EXPECT_TRUE(static_cast<bool>(f.LVCatalog->OnChange));
    EXPECT_TRUE(static_cast<bool>(f.LVCatalog->OnDeletion));
    EXPECT_TRUE(static_cast<bool>(f.LVCatalog->OnEdited));
    EXPECT_TRUE(static_cast<bool>(f.DBGrid1->OnDblClick));
    EXPECT_TRUE(static_cast<bool>(f.DBGrid1->OnKeyDown));
    EXPECT_TRUE(static_cast<bool>(f.DBGrid1->OnExit));
    EXPECT_FALSE(static_cast<bool>(f.DBGrid1->OnEnter));
}

TEST(DictionaryLayout, TheFourButtonsHintsBecomeTheApplicationsHint)
{
    WindowFixture w;
    w.FillSample();
    TfmSysDict& f = w.Open(0);
    // A widget has a window handle only once its native window exists, so this test needs Open and
    // not Make. Events go to the window and not to a button, so that Qt itself finds the control
    // under the pointer.
    QWindow* window = f.Widget()->windowHandle();
    // Positions are given in the coordinates of the whole window, while each button knows only its
    // own, hence the mapping from the button's centre.
    auto centre_of = [&](forms::TControl* c) { return c->Widget()->mapTo(f.Widget(), c->Widget()->rect().center()); };
    // The pointer comes into the window over the first button, then moves along the bar.
    const QPoint start = centre_of(f.BtnAddType);
    // The enter event carries the position three times: relative to the receiver, relative to the
    // window and on the screen. The first two are equal here because the receiver is the window.
    QEnterEvent enter(start, start, f.Widget()->mapToGlobal(start));
    QCoreApplication::sendEvent(window, &enter);
    // The select and close buttons carry no hint, so passing over them adds no entry. The expected
    // list therefore ends with the empty hint that follows 删除记录, giving four hints with an empty
    // one after each.
    for (forms::TButton* b : {f.BtnDelType, f.BtnAddRec, f.BtnDelRec, f.BtnSelect, f.BtnClose})
        QTest::mouseMove(window, centre_of(b));
    QTest::mouseMove(window, centre_of(f.DBGrid1));
    // Between the buttons the pointer crosses the bar, whose hint is empty.
    EXPECT_EQ(w.App().hints, (std::vector<std::string>{"增加类别", "", "删除类别", "", "增加记录", "", "删除记录", ""}));
    EXPECT_EQ(w.App().Hint(), "");
}

// Tab order counts within a parent. The buttons run through 0 to 5 inside Panel6, and list and
// grid hold 1 and 2 inside Panel4, so the whole bar comes before the list. The walk ends at the
// grid, where Tab moves between cells instead of leaving.
TEST(DictionaryLayout, TabVisitsTheControlsInTheirOrder)
{
    WindowFixture w;
    w.FillSample();
    TfmSysDict& f = w.Open();
    // The start is the button with tab order 0, which is why the expected list begins with the
    // button numbered 1.
    f.BtnAddRec->SetFocus();
    SpinEvents(5);
    const std::vector<core::TComponent*> expected = {f.BtnDelRec, f.BtnClose,  f.BtnAddType, f.BtnDelType,
                                                     f.BtnSelect, f.LVCatalog, f.DBGrid1};
    for (core::TComponent* next : expected) {
        PressKey(Qt::Key_Tab);
        SpinEvents(5);
        EXPECT_EQ(f.ActiveControl(), next) << "expected " << next->Name();
    }
}

} // namespace
} // namespace tevrin::testing_support
