// The value grid: reloads, the read-only rule, the Down-key guard, storing on exit, and
// the rows the grid makes by itself — with real keys and the table read back.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "dictionary/sys_dict_frm.h"
#include "window_fixture.h"

namespace tevrin::testing_support {
namespace {

using data::TDataSetState;

TEST(ValueGrid, ReloadRunsTheValueQueryForTheSelectedCategory)
{
    struct Case {
        int category;
        const char* sql;
    };
    // The negative id shows that the minus sign survives being written into the query text.
    for (const Case c : {Case{12, "Select * from S_SysDict Where ParentID=12 Order by SQLID"},
                         Case{-5, "Select * from S_SysDict Where ParentID=-5 Order by SQLID"}}) {
        WindowFixture w(TableKind::NoKey);
        w.Db().Insert(c.category, -1, "类别");
        // Rows go in from the highest id down, into a table without a key, so insertion order is
        // the reverse of the expected one. Only the query's Order by can bring 101, 值1, to the
        // first row.
        for (int i = 5; i >= 1; --i)
            w.Db().Insert(100 + i, c.category, "值" + std::to_string(i));
        auto& f = w.Make(0);
        EXPECT_EQ(f.ADOList->SQL(), c.sql);
        EXPECT_EQ(f.ADOList->RecordCount(), 5);
        EXPECT_EQ(f.ADOList->RecNo(), 1);
        EXPECT_EQ(f.ADOList->FieldByName("HG")->AsString(), "值1");
        EXPECT_FALSE(f.DBGrid1->ReadOnly());
    }
}

// An empty category must not gain rows by accident. The keys tried are those that would otherwise
// open an editor, insert, delete or append a row, and the focus then leaves the grid because that
// is when a pending row would be stored.
TEST(ValueGrid, ACategoryWithoutValuesIsReadOnlyToEveryKey)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(3);
    EXPECT_TRUE(f.DBGrid1->ReadOnly());
    // Whole rows are compared at the end, so a changed text is caught as well as a changed count.
    const auto before = w.Db().Rows();
    w.FocusGrid();
    TypeText("abc");
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Insert);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Tab);
    f.LVCatalog->SetFocus();
    SpinEvents();
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.ADOList->RecordCount(), 0);
    EXPECT_EQ(w.Db().Rows(), before);
    EXPECT_TRUE(w.App().boxes.empty());
    EXPECT_TRUE(w.App().errors.empty());
}

TEST(ValueGrid, DownOnTheLastRowKeepsThePendingEditUntilTheGridIsLeft)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(0); // two values
    w.FocusGrid();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(f.ADOList->RecNo(), 2);
    TypeText("Q");
    // Down on the last row would normally make the grid store the edit and append a row. The guard
    // must swallow the key with Ctrl and Shift too, so the record stays at 2 and the edit stays
    // open.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    PressKey(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.ADOList->RecNo(), 2);
    EXPECT_EQ(f.ADOList->RecordCount(), 2);
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsEdit);
    EXPECT_EQ(w.Db().Count("SQLID=12 AND HG='女'"), 1); // not stored yet

    f.LVCatalog->SetFocus(); // leaving the grid stores it
    SpinEvents();
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.Db().Count("SQLID=12 AND HG='Q'"), 1);
    EXPECT_EQ(w.Db().Count(), 10);
}

TEST(ValueGrid, DownBeforeAnyCategoryIsSelectedDoesNothing)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(-1);
    // With no category chosen the dataset was never opened, so the key handler has to cope with a
    // closed dataset as well as an empty one.
    w.FocusGrid();
    PressKey(Qt::Key_Down);
    TypeText("x");
    EXPECT_FALSE(f.ADOList->Active());
    EXPECT_TRUE(w.App().errors.empty());
    EXPECT_EQ(w.Db().Count(), 10);
}

TEST(ValueGrid, TabPastTheLastCellAppendsARowThatIsDroppedWithoutTyping)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(2); // one value
    w.FocusGrid();
    PressKey(Qt::Key_Tab); // to 字典值二
    PressKey(Qt::Key_Tab); // past the last cell
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsInsert);
    // Leaving the grid stores a changed row but cancels an untouched one, which is why the record
    // count falls back to 1.
    f.LVCatalog->SetFocus();
    SpinEvents();
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.ADOList->RecordCount(), 1);
    EXPECT_EQ(w.Db().Count(), 10);
    EXPECT_EQ(Access::LastID(f), 31); // a dropped row takes no id
}

TEST(ValueGrid, ARowTheGridMadeIsStoredUnderTheShownCategoryWithTheNextId)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(2);
    w.FocusGrid();
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    // Typing is what makes the row worth storing. The user supplies only the text: the id is the
    // highest so far plus one, 31 + 1 = 32, and the parent is 3, the category whose values are
    // shown.
    TypeText("new");
    f.LVCatalog->SetFocus();
    SpinEvents();
    EXPECT_TRUE(w.App().errors.empty());
    EXPECT_EQ(w.Db().Count("SQLID=32 AND ParentID=3 AND HG='new'"), 1);
    EXPECT_EQ(Access::LastID(f), 32);
    w.Select(0);
    w.Select(2); // the next reload shows it
    EXPECT_EQ(f.ADOList->RecordCount(), 2);
}

TEST(ValueGrid, InsertThenLeavingForTheListStoresNothing)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(1);
    w.FocusGrid();
    PressKey(Qt::Key_Insert);
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsInsert);
    f.LVCatalog->SetFocus();
    w.Select(0);
    EXPECT_EQ(w.Db().Count(), 10);
    // These two rows are 11 and 12 of the newly selected category, so the abandoned insert did not
    // hold up the reload.
    EXPECT_EQ(f.ADOList->RecordCount(), 2);
}

TEST(ValueGrid, CtrlDeleteAsksAndDeletesOnlyOnOk)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(1); // three values, 21 current
    w.FocusGrid();
    // Answers are used up in order: the first Ctrl+Delete is refused and leaves 21 in place, the
    // second is confirmed and removes it.
    w.App().answers = {forms::IDCANCEL, forms::IDOK};
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w.Db().Count("SQLID=21"), 1);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w.Db().Count("SQLID=21"), 0);
    ASSERT_EQ(w.App().boxes.size(), 2u);
    EXPECT_EQ(w.App().boxes[0].text, "Delete record?");
    EXPECT_EQ(w.App().boxes[0].caption, "Confirm");
    // The low four bits of message box flags hold the button set; icon and default button bits are
    // masked out.
    EXPECT_EQ(w.App().boxes[0].flags & 0xF, forms::MB_OKCANCEL);
    EXPECT_EQ(f.ADOList->RecordCount(), 2);
}

// The order matters: the focus change stores the edit, and only then does the selection replace
// the rows. An edit still pending at the reload is discarded, as the refused post further down
// shows.
TEST(ValueGrid, AnEditIsStoredBeforeAnotherCategoryLoads)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(0);
    w.FocusGrid();
    TypeText("X");
    f.LVCatalog->SetFocus(); // a click on the list moves the focus first
    w.Select(1);
    EXPECT_EQ(w.Db().Count("SQLID=11 AND HG='X'"), 1);
    EXPECT_EQ(f.ADOList->RecordCount(), 3);
}

TEST(ValueGrid, NoSelectionKeepsTheRowsShownAndEditable)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(1);
    f.LVCatalog->SetSelected(nullptr); // a click beside the items
    SpinEvents();
    EXPECT_EQ(f.LVCatalog->Selected(), nullptr);
    // Clearing the selection loads nothing, so the three values of the earlier category remain,
    // and an edit made now is still stored in its own row.
    EXPECT_EQ(f.ADOList->RecordCount(), 3);
    EXPECT_FALSE(f.DBGrid1->ReadOnly());
    w.FocusGrid();
    TypeText("Y");
    f.LVCatalog->SetFocus();
    SpinEvents();
    EXPECT_EQ(w.Db().Count("SQLID=21 AND HG='Y'"), 1);
}

TEST(ValueGrid, ARefusedPostStaysPendingAndAnotherCategoryDropsIt)
{
    WindowFixture w;
    w.FillSample();
    // The trigger aborts updates only, so loading and reading go on working while the post fails
    // with a text the test can recognise.
    w.Db().Exec("CREATE TRIGGER refuse BEFORE UPDATE ON S_SysDict BEGIN SELECT RAISE(ABORT, 'updates refused'); END");
    auto& f = w.Open(0);
    f.LVCatalog->SetFocus(); // the list has had the focus once (its first focus may reload)
    w.FocusGrid();
    TypeText("Z");
    f.LVCatalog->SetFocus();
    SpinEvents();
    ASSERT_EQ(w.App().errors.size(), 1u);
    EXPECT_NE(w.App().errors[0].find("updates refused"), std::string::npos);
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsEdit);
    // The row can never be stored here, so the reload has to drop it; otherwise the user could not
    // move on to another category.
    w.Select(1);
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.Db().Count("HG='Z'"), 0);
}

// The same window, run modally as SysDictFrm runs it, closed in the ways a user closes it.
class ModalGrid : public ::testing::Test {
protected:
    // OpenDictionary returns only once the window has closed, so the steps are queued beforehand
    // and played while it runs. The last step must close the window; the flag checked afterwards
    // reports a script that ended with it still open.
    void Run(std::vector<std::function<void()>> steps)
    {
        w.FillSample();
        w.App().steps.assign(steps.begin(), steps.end());
        result = dictionary::OpenDictionary(w.Db().ConnectionText().c_str(), 0, w.Owner());
        EXPECT_FALSE(w.App().script_ran_out) << "the window did not close";
    }
    // The window does not exist yet when a test writes its list of steps, so each step looks it up
    // when it runs. It is expected to be the owner's first component; a component of another type
    // there would give a null dereference.
    dictionary::TfmSysDict& Window() { return *dynamic_cast<dictionary::TfmSysDict*>(w.Owner()->Components(0)); }
    WindowFixture w;
    std::string result;
};

TEST_F(ModalGrid, TypingThenEscTwiceClosesWithoutStoring)
{
    // The first Esc only takes back the edit, so the field reads 男 again while the window is open;
    // the second closes it.
    Run({[&] { Window().DBGrid1->SetFocus(); }, [] { TypeText("abc"); }, [] { PressKey(Qt::Key_Escape); },
         [&] { EXPECT_EQ(Window().ADOList->FieldByName("HG")->AsString(), "男"); },
         [] { PressKey(Qt::Key_Escape); }});
    EXPECT_EQ(w.Db().Count("SQLID=11 AND HG='男'"), 1);
    EXPECT_EQ(result, "");
}

TEST_F(ModalGrid, TypingEnterThenEscClosesWithoutStoring)
{
    // After Enter a single Esc closes the window, where the test above needed two, and the typed
    // text is given up.
    Run({[&] { Window().DBGrid1->SetFocus(); }, [] { TypeText("abc"); }, [] { PressKey(Qt::Key_Return); },
         [] { PressKey(Qt::Key_Escape); }});
    EXPECT_EQ(w.Db().Count("SQLID=11 AND HG='男'"), 1);
}

TEST_F(ModalGrid, TypingEnterThenAClickOnCloseStores)
{
    // A real mouse click moves the focus out of the grid before the button acts, and that exit
    // stores the row. This is what makes the outcome differ from closing with Esc.
    Run({[&] { Window().DBGrid1->SetFocus(); }, [] { TypeText("abc"); }, [] { PressKey(Qt::Key_Return); },
         [&] { QTest::mouseClick(Window().BtnClose->Widget(), Qt::LeftButton); }});
    EXPECT_EQ(w.Db().Count("SQLID=11 AND HG='abc'"), 1);
}

} // namespace
} // namespace tevrin::testing_support
