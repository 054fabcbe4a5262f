// Editing through the grid with real keys and clicks; the table is read back each time.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "grid_test_form.h"

namespace tevrin::grid_tests {

using data::TDataSetState;
using testing_support::PressKey;
using testing_support::SpinEvents;
using testing_support::TypeText;
using Values = std::vector<std::pair<std::string, std::string>>;

// The rows the tests start from, as pairs of the HG and BHG columns. Comparing with it shows that
// nothing has reached the table.
const Values kStored = {{"男", "M"}, {"女", "F"}, {"未知", "U"}};

// A typed text passes through three places: the editor, then the row's field, then the table. Here
// the first checks find it in the editor alone, and leaving the grid carries it through the other
// two in one go.
TEST_F(GridTest, TypingOpensTheEditorAndTheRowStoresWhenTheGridIsLeft)
{
    TypeText("xy");
    EXPECT_TRUE(Grid().EditorMode());
    EXPECT_EQ(Grid().EditorText(), "xy");
    EXPECT_EQ(Query().State(), TDataSetState::dsEdit);
    // The typing is the editor's until it is handed over.
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "男");
    EXPECT_EQ(StoredValues(), kStored);

    ClickButton(Form().BtnOther);
    EXPECT_EQ(StoredValues(), (Values{{"xy", "M"}, {"女", "F"}, {"未知", "U"}}));
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(Grid().EditorMode());
    EXPECT_EQ(App().errors, std::vector<std::string>{});
}

TEST_F(GridTest, EnterAndF2OpenTheEditorAndEnterHandsTheTextToTheRow)
{
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(Grid().EditorMode());
    EXPECT_EQ(Grid().EditorText(), "男");
    // The open editor is the focused widget, so it can be reached without asking the grid for it.
    auto* editor = dynamic_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText().toStdString(), "男"); // typing replaces the whole text
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);  // opening alone edits nothing

    TypeText("b");
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(Grid().EditorMode());
    EXPECT_EQ(Query().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "b");
    EXPECT_EQ(StoredValues(), kStored); // still pending
    EXPECT_EQ(Form().ModalResult(), 0);  // the grid took Enter, not the default button

    // Enter alternates: it opens the editor when none is open and hands the text over when one is.
    // The text shown is the pending "b", not the stored 男.
    PressKey(Qt::Key_Return); // opens the editor again, now on the row's new text
    EXPECT_TRUE(Grid().EditorMode());
    EXPECT_EQ(Grid().EditorText(), "b");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Form().ModalResult(), 0);
    EXPECT_EQ(StoredValues(), kStored);
}

TEST_F(GridTest, MovingToAnotherRowStoresAChangedRowAndCancelsAnUnchangedOne)
{
    Db().Exec("CREATE TABLE updates(sqlid INTEGER)");
    // The trigger notes the id of each updated row. An update that writes the old values back
    // would leave the table looking the same, and this log tells it apart from no update at all.
    Db().Exec("CREATE TRIGGER log_updates AFTER UPDATE ON S_SysDict BEGIN INSERT INTO updates VALUES (old.SQLID); END");

    // The row is in edit state but unchanged, so moving down has to cancel it; the empty updates
    // table proves that no UPDATE was sent.
    Query().Edit(); // an edit without changes
    PressKey(Qt::Key_Down);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Db().Count(), 4);
    EXPECT_EQ(Db().Query("SELECT count(*) FROM updates")[0][0], "0");

    TypeText("改");
    PressKey(Qt::Key_Up);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(StoredValues(), (Values{{"男", "M"}, {"改", "F"}, {"未知", "U"}}));
    // The first logged id belongs to the row typed into, so the unchanged edit before it left no
    // entry.
    EXPECT_EQ(Db().Query("SELECT sqlid FROM updates")[0][0], "12");

    // A click on another row settles the same way.
    PressKey(Qt::Key_Tab);
    TypeText("X");
    ClickCell(2, 0);
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(CurrentFieldName(), "HG");
    EXPECT_EQ(StoredValues(), (Values{{"男", "X"}, {"改", "F"}, {"未知", "U"}}));
    EXPECT_EQ(App().errors, std::vector<std::string>{});
}

TEST_F(GridTest, PageKeysMoveByAPageAndSettleThePendingRow)
{
    // The three rows fit on one page, so a page down from row 0 stops at the last row, 2.
    PressKey(Qt::Key_PageDown);
    EXPECT_EQ(CurrentRow(), 2);
    TypeText("页");
    PressKey(Qt::Key_PageDown); // nowhere to go: the row is stored all the same
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(StoredValues(), (Values{{"男", "M"}, {"女", "F"}, {"页", "U"}}));
    PressKey(Qt::Key_PageUp);
    EXPECT_EQ(CurrentRow(), 0);
}

// Down on row 2 adds a fourth display row at index 3. A second Down finds that row still untouched
// and must not stack another blank one on it.
TEST_F(GridTest, DownOnTheLastRowAppendsAndDownOnThatNewRowDoesNothing)
{
    PressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(), 2);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
    EXPECT_EQ(Query().DisplayRowCount(), 4);
    EXPECT_EQ(CurrentRow(), 3);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
    EXPECT_EQ(Query().DisplayRowCount(), 4);
    EXPECT_EQ(CurrentRow(), 3);
    // Up leaves the untouched new row: it is dropped.
    PressKey(Qt::Key_Up);
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Query().DisplayRowCount(), 3);
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(StoredValues(), kStored);
}

TEST_F(GridTest, TabPastTheLastCellAppendsARowThatIsDroppedUntypedAndStoredTyped)
{
    PressKey(Qt::Key_End, Qt::ControlModifier);
    // From HG on the last row the first Tab reaches BHG, and the second has no cell left, so it
    // appends a row and starts at HG again.
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(CurrentFieldName(), "BHG");
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
    EXPECT_EQ(CurrentRow(), 3);
    EXPECT_EQ(CurrentFieldName(), "HG");
    EXPECT_TRUE(Grid().Focused()); // Tab never leaves the grid

    ClickButton(Form().BtnOther); // leaving without typing drops it
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Query().DisplayRowCount(), 3);
    EXPECT_EQ(StoredValues(), kStored);

    FocusGrid();
    PressKey(Qt::Key_End, Qt::ControlModifier);
    // End moves to the last column, so a single Tab is enough to append this time.
    PressKey(Qt::Key_End);
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(Query().State(), TDataSetState::dsInsert);
    TypeText("新");
    ClickButton(Form().BtnOther);
    // BHG was not typed into, so the new row is stored with a null there and not with an empty
    // text.
    EXPECT_EQ(StoredValues(), (Values{{"男", "M"}, {"女", "F"}, {"未知", "U"}, {"新", "<null>"}}));
    EXPECT_EQ(App().errors, std::vector<std::string>{});
}

TEST_F(GridTest, ShiftTabGoesBackAcrossRows)
{
    // Starts at row 1, column HG, so going back one cell has to wrap to BHG on row 0.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(CurrentFieldName(), "BHG");
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(CurrentFieldName(), "HG");
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier); // the first cell: nowhere to go, and the focus stays
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(CurrentFieldName(), "HG");
    EXPECT_TRUE(Grid().Focused());
}

TEST_F(GridTest, InsertAddsABlankRowBeforeTheCurrentOne)
{
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Insert);
    EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_TRUE(Query().DisplayRowIsNew(1));
    EXPECT_EQ(Shown(), (std::vector<std::vector<std::string>>{{"男", "M"}, {"", ""}, {"女", "F"}, {"未知", "U"}}));

    // A click on the row below the untouched new row drops it and lands on the clicked row.
    ClickCell(3, 1);
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "未知");
    EXPECT_EQ(CurrentFieldName(), "BHG");

    // Typed into, the new row is stored where it stands and the click still finds its row.
    PressKey(Qt::Key_Insert);
    TypeText("插");
    // The text was typed in BHG, the column of the last click, so HG stays null. The row appeared
    // above 未知 in the grid but comes last when the table is read back.
    ClickCell(3, 0);
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "未知");
    EXPECT_EQ(StoredValues(), (Values{{"男", "M"}, {"女", "F"}, {"未知", "U"}, {"<null>", "插"}}));
}

struct DeleteCase {
    int answer;
    Values stored;
};

class GridDeleteTest : public GridTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(GridDeleteTest, CtrlDeleteAsksFirst)
{
    PressKey(Qt::Key_Down);
    // Queued before the key press, because the question is asked and answered while that press is
    // being handled.
    App().answers.push_back(GetParam().answer);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(App().boxes.size(), 1u);
    EXPECT_EQ(App().boxes[0].text, "Delete record?");
    EXPECT_EQ(App().boxes[0].caption, "Confirm");
    EXPECT_EQ(App().boxes[0].flags, forms::MB_OKCANCEL | forms::MB_ICONQUESTION);
    EXPECT_EQ(StoredValues(), GetParam().stored);
    // The grid has to agree with the table: two rows after OK, three after Cancel.
    EXPECT_EQ(Query().DisplayRowCount(), static_cast<int>(GetParam().stored.size()));
}

INSTANTIATE_TEST_SUITE_P(Answers, GridDeleteTest,
                         ::testing::Values(DeleteCase{forms::IDOK, {{"男", "M"}, {"未知", "U"}}},
                                           DeleteCase{forms::IDCANCEL, kStored}));

TEST_F(GridTest, CtrlDeleteOnANewRowDropsItAndDeletesNothingStored)
{
    PressKey(Qt::Key_Insert);
    // OK is the answer that could delete something, so the stored rows are checked under the
    // harder case.
    App().answers.push_back(forms::IDOK);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Query().DisplayRowCount(), 3);
    EXPECT_EQ(StoredValues(), kStored);
}

// Esc gives up one level at a time: first the text in the editor, then, from an editor without new
// typing, the row's pending edit, and with no editor open the key passes to the window.
TEST_F(GridTest, EscRevertsTypingThenCancelsTheRowAndWithoutAnEditorGoesToTheWindow)
{
    TypeText("zz");
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Grid().EditorMode());
    EXPECT_EQ(Shown()[0][0], "男");
    EXPECT_EQ(Form().ModalResult(), 0);

    // Typing handed to the row, then Esc in the editor: the row's edit is cancelled.
    TypeText("qq");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "qq");
    PressKey(Qt::Key_F2);
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Grid().EditorMode());
    EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "男");
    EXPECT_EQ(Form().ModalResult(), 0);

    // No editor open: Esc presses the window's cancel button, and nothing is stored.
    TypeText("w");
    // The first Esc drops the "w" and closes the editor; the second finds no editor and ends in
    // modal result 2.
    PressKey(Qt::Key_Escape);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Form().ModalResult(), 2);
    EXPECT_EQ(StoredValues(), kStored);
}

TEST_F(GridTest, ReadOnlyStopsEveryChangeButNotMoving)
{
    Grid().SetReadOnly(true);
    // The cursor is put on the last row, where Down and the second Tab would append a row if the
    // grid were not read-only.
    PressKey(Qt::Key_End, Qt::ControlModifier);
    const std::vector<std::function<void()>> attempts = {
        [] { TypeText("a"); },
        [] { PressKey(Qt::Key_F2); },
        [] { PressKey(Qt::Key_Return); },
        [] { PressKey(Qt::Key_Insert); },
        [] { PressKey(Qt::Key_Down); },
        [] { PressKey(Qt::Key_Tab); PressKey(Qt::Key_Tab); },
        [] { PressKey(Qt::Key_Delete, Qt::ControlModifier); }, // no question either
    };
    for (size_t i = 0; i < attempts.size(); ++i) {
        attempts[i]();
        EXPECT_FALSE(Grid().EditorMode()) << "attempt " << i;
        EXPECT_EQ(Query().State(), TDataSetState::dsBrowse) << "attempt " << i;
        EXPECT_EQ(Query().DisplayRowCount(), 3) << "attempt " << i;
    }
    EXPECT_TRUE(App().boxes.empty());
    EXPECT_EQ(StoredValues(), kStored);
    // Reaching row 1 also shows that the attempts left the cursor on row 2.
    PressKey(Qt::Key_Up);
    EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(GridTest, NothingHappensWhileTheQueryIsClosed)
{
    Query().Close();
    EXPECT_EQ(Grid().SelectedField(), nullptr);
    EXPECT_EQ(View()->model()->rowCount(), 0);
    // With no dataset rows these keys have nothing to act on, yet the grid still has to take them
    // and keep the focus; Esc is the one that passes on to the window.
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Tab, Qt::Key_Insert, Qt::Key_F2, Qt::Key_Return})
        PressKey(key);
    TypeText("a");
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(Grid().EditorMode());
    EXPECT_EQ(App().errors, std::vector<std::string>{});
    EXPECT_TRUE(App().boxes.empty());
    EXPECT_EQ(Form().ModalResult(), 0); // Enter is the grid's even now
    EXPECT_TRUE(Grid().Focused());
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Form().ModalResult(), 2);
    EXPECT_EQ(StoredValues(), kStored);
}

TEST_F(GridTest, TypingIntoAnEmptyQueryStartsANewRow)
{
    Query().Close();
    // No row has this parent, so the query is open but empty.
    Query().SetSQL("Select * from S_SysDict Where ParentID=99 Order by SQLID");
    Query().Open();
    TypeText("空");
    EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
    EXPECT_TRUE(Grid().EditorMode());
    EXPECT_EQ(Grid().EditorText(), "空");
    ClickButton(Form().BtnOther);
    // The stored row has ParentID 1, so the 99 in the query's condition was not copied into it. A
    // count of 1 also rules out a second insert.
    EXPECT_EQ(Db().Count("HG = '空' AND ParentID = 1"), 1);
}

TEST_F(GridTest, OnKeyDownSeesVirtualKeysFirstAndKeyZeroSwallowsTheKey)
{
    TypeText("a"); // opens the editor; the next keys come from the editor
    TypeText("B");
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    PressKey(Qt::Key_5);
    // Codes name keys, not characters: a gives 0x41 and B gives 0x42, both without Shift. The
    // back-tab is seen as two keys, Shift and then Tab, so five presses make six entries.
    const std::vector<std::pair<std::uint16_t, bool>> expected = {
        {0x41, false},          {0x42, false},        {forms::VK_DOWN, false},
        {forms::VK_SHIFT, true}, {forms::VK_TAB, true}, {0x35, false}};
    ASSERT_EQ(Form().keys.size(), expected.size()); // each key once, from the editor too
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Form().keys[i].first, expected[i].first) << i;
        EXPECT_EQ(Form().keys[i].second.Shift, expected[i].second) << i;
    }

    PressKey(Qt::Key_Escape); // drops the typed 5
    Form().on_key_down = [](std::uint16_t& key, forms::TShiftState) {
        // Compared with the upper-case letter, since the handler gets the key's code; it matches
        // the lower-case q typed below.
        if (key == forms::VK_DOWN || key == 'Q')
            key = 0;
    };
    FocusGrid();
    const int row = CurrentRow();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(CurrentRow(), row);
    TypeText("q");
    EXPECT_FALSE(Grid().EditorMode());
    // A handler can also turn a key into another: Enter into Down.
    Form().on_key_down = [](std::uint16_t& key, forms::TShiftState) {
        if (key == forms::VK_RETURN)
            key = forms::VK_DOWN;
    };
    // Were the replacement ignored, Enter would open the editor and the row would stay the same.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(CurrentRow(), row + 1);
    EXPECT_FALSE(Grid().EditorMode());
}

// The order matters to a handler that posts in OnExit: the editor's text must already be in the
// field, or the post would store the old value.
TEST_F(GridTest, LeavingTheGridHandsOverThenRaisesOnExitThenClosesTheEditor)
{
    std::vector<std::string> seen;
    Form().on_exit = [&] {
        seen.push_back("HG=" + Query().FieldByName("HG")->AsString());
        seen.push_back(Grid().EditorMode() ? "editor open" : "editor closed");
        Query().Post();
    };
    TypeText("离");
    ClickButton(Form().BtnOther);
    EXPECT_EQ(seen, (std::vector<std::string>{"HG=离", "editor open"}));
    EXPECT_FALSE(Grid().EditorMode());
    EXPECT_EQ(StoredValues()[0].first, "离");

    // An untouched new row is gone before OnExit runs.
    seen.clear();
    // The handler notes the state it finds. Had the blank row still been there, it would have seen
    // "inserting".
    Form().on_exit = [&] { seen.push_back(Query().State() == TDataSetState::dsInsert ? "inserting" : "browsing"); };
    FocusGrid();
    PressKey(Qt::Key_Insert);
    ClickButton(Form().BtnOther);
    EXPECT_EQ(seen, std::vector<std::string>{"browsing"});
    EXPECT_EQ(Query().DisplayRowCount(), 3);
}

TEST_F(GridTest, APostMadeElsewhereStoresTheEditorsTextFirst)
{
    PressKey(Qt::Key_Tab);
    TypeText("外");
    // Called on the query, not through the grid, while the editor is still open. The text has to
    // be collected from the editor before the row is written.
    Query().Post();
    EXPECT_EQ(StoredValues()[0], (std::pair<std::string, std::string>{"男", "外"}));
}

TEST_F(GridTest, AFailedPostLeavesTheRowPendingAndTheCursorWhereItWas)
{
    // Makes each update of the table fail inside the database, so the error comes from the post
    // that Down sets off.
    Db().Exec("CREATE TRIGGER refuse BEFORE UPDATE ON S_SysDict BEGIN SELECT RAISE(ABORT, 'values are frozen'); END");
    TypeText("冻");
    PressKey(Qt::Key_Down);
    ASSERT_EQ(App().errors.size(), 1u);
    EXPECT_NE(App().errors[0].find("values are frozen"), std::string::npos);
    // The move depends on the post: since that failed, the cursor stays on row 0 and the typed
    // text is kept in the pending row, where it can be corrected or cancelled.
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Query().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Query().FieldByName("HG")->AsString(), "冻");
    EXPECT_EQ(StoredValues(), kStored);
}

} // namespace tevrin::grid_tests
