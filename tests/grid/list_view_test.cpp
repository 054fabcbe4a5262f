// The icon list view of the test window: items, change and deletion events, in-place
// caption editing, and a click beside the items.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include "grid_test_form.h"

namespace tevrin::grid_tests {

using forms::TItemChange;
using forms::TListItem;
using testing_support::PressKey;
using testing_support::SpinEvents;
using testing_support::TypeText;
using Log = std::vector<std::string>;

// Tests drive the list through its own methods or through real input to the Qt widget, then
// compare the lines the form has logged. The log must therefore be cleared after any set-up that
// raises events.
class ListViewTest : public GridTest {
protected:
    forms::TListView& List() { return *Form().LVItems; }
    QListView* Widget() { return dynamic_cast<QListView*>(List().Widget()); }

    // Three items "甲", "乙", "丙", each owning a heap cell with its number.
    void AddItems()
    {
        // The cells hold 1, 2 and 3, one more than the item's index.
        int number = 1;
        for (const char* caption : {"甲", "乙", "丙"}) {
            TListItem* item = List().Items()->Add();
            item->SetCaption(caption);
            item->SetData(new int(number++));
        }
        // The cells belong to the test: the list hands out the pointer, and this handler deletes
        // the cell. A test that installs its own on_deletion takes over that duty.
        Form().on_deletion = [this](TListItem* item) {
            if (!item->Data())
                return;
            delete static_cast<int*>(item->Data());
            item->SetData(nullptr);
            ++freed;
        };
        // Setting the captions has logged changes, which no test wants to see.
        Form().log.clear();
    }

    // The rectangle is in viewport coordinates, so clicks at this point must be sent to the
    // viewport, not to the list view itself.
    QPoint ItemCenter(int index) { return Widget()->visualRect(Widget()->model()->index(index, 0)).center(); }

    // F2 opens the editor on the focused item, and only when the list has the keyboard focus;
    // hence both are set first and the events are run before the key is pressed.
    void StartEditing(int index)
    {
        List().Items()->Item(index)->SetSelected(true);
        List().Items()->Item(index)->SetFocused(true);
        List().SetFocus();
        SpinEvents(5);
        PressKey(Qt::Key_F2);
        ASSERT_TRUE(List().IsEditing());
        // Selecting and focusing the item logged state changes; without this the first entry would
        // not be the one of the edit.
        Form().log.clear();
    }

    // Counts the cells deleted, not the deletion events: an item without a cell raises the event
    // but does not count in the AddItems handler.
    int freed = 0;
};

TEST_F(ListViewTest, ItemsKeepTheirOrderCaptionImageAndData)
{
    AddItems();
    forms::TListItems& items = *List().Items();
    ASSERT_EQ(items.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->Index(), i);
        // AddItems sets no image index, so 0 is the default and items show the first image.
        EXPECT_EQ(items[i]->ImageIndex(), 0);
        EXPECT_EQ(*static_cast<int*>(items[i]->Data()), i + 1);
    }
    EXPECT_EQ(items[2]->Caption(), "丙");
    EXPECT_EQ(Widget()->model()->index(2, 0).data().toString().toStdString(), "丙");
    EXPECT_EQ(Widget()->viewMode(), QListView::IconMode);
    EXPECT_EQ(Widget()->iconSize(), QSize(32, 32));
    EXPECT_FALSE(Widget()->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(List().Selected(), nullptr);
    // Valid indexes are 0 to 2; the one just past the end throws instead of giving null.
    EXPECT_THROW(items.Item(3), core::EInvalidOperation);
    // Icons are laid out left to right from the top left, caption below.
    EXPECT_LT(Widget()->visualRect(Widget()->model()->index(0, 0)).x(),
              Widget()->visualRect(Widget()->model()->index(1, 0)).x());
}

TEST_F(ListViewTest, OnChangeFollowsCaptionsImagesAndSelectionMadeInCode)
{
    AddItems();
    forms::TListItems& items = *List().Items();
    items[1]->SetCaption("乙二");
    // The index is 0 already, yet the change is reported: setting the same image again is not
    // filtered out.
    items[1]->SetImageIndex(0);
    EXPECT_EQ(Form().log, (Log{"change text 1", "change image 1"}));

    Form().log.clear();
    // Records what Selected() gives inside the event, to show that the selection is already
    // updated when the handler is told.
    std::vector<TListItem*> selected_when_told;
    Form().on_change = [&](TListItem*, TItemChange) { selected_when_told.push_back(List().Selected()); };
    items[0]->SetSelected(true);
    EXPECT_EQ(Form().log, Log{"change state 0"});
    EXPECT_EQ(selected_when_told, std::vector<TListItem*>{items[0]});
    EXPECT_FALSE(items[0]->Focused()); // selecting does not focus

    Form().log.clear();
    items[2]->SetSelected(true); // single selection: the old one loses it
    EXPECT_EQ(List().Selected(), items[2]);
    EXPECT_FALSE(items[0]->Selected());
    // Which of the two items is told first is left open, so the entries are sorted before they are
    // compared.
    std::sort(Form().log.begin(), Form().log.end());
    EXPECT_EQ(Form().log, (Log{"change state 0", "change state 2"}));

    Form().log.clear();
    // Focus and selection are separate: item 1 takes the focus with one state change, while item 2
    // stays selected.
    items[1]->SetFocused(true);
    EXPECT_TRUE(items[1]->Focused());
    EXPECT_EQ(List().ItemFocused(), items[1]);
    EXPECT_EQ(Form().log, Log{"change state 1"});
    EXPECT_EQ(List().Selected(), items[2]);
}

TEST_F(ListViewTest, AClickSelectsAndAClickBesideTheItemsLeavesNoneSelected)
{
    AddItems();
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(1));
    SpinEvents(5);
    EXPECT_EQ(List().Selected(), List().Items()->Item(1));
    EXPECT_TRUE(List().Focused());

    Form().log.clear();
    // Halfway across and 10 pixels above the bottom edge. The assertion proves that no item lies
    // there, otherwise the click would select one.
    const QPoint beside(Widget()->viewport()->width() / 2, Widget()->viewport()->height() - 10);
    ASSERT_FALSE(Widget()->indexAt(beside).isValid());
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, Qt::NoModifier, beside);
    SpinEvents(5);
    EXPECT_EQ(List().Selected(), nullptr);
    // Looks for the entry instead of comparing the whole log, so further state changes from the
    // click do no harm.
    EXPECT_NE(std::find(Form().log.begin(), Form().log.end(), "change state 1"), Form().log.end());
}

TEST_F(ListViewTest, TheSelectionStaysHighlightedWithoutTheFocus)
{
    // A copy, taken while HideSelection has its default. The palette is read afresh below because
    // this copy keeps the old colours.
    const QPalette palette = Widget()->palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Active, QPalette::Highlight));
    List().SetHideSelection(true);
    EXPECT_NE(Widget()->palette().color(QPalette::Inactive, QPalette::Highlight),
              Widget()->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(ListViewTest, OnDeletionOnceForEveryItemThatLeaves)
{
    AddItems();
    // Deleting the middle item moves "丙" from index 2 to index 1.
    List().Items()->Item(1)->Delete();
    EXPECT_EQ(Form().log, Log{"deletion 乙"});
    EXPECT_EQ(List().Items()->Count(), 2);
    EXPECT_EQ(List().Items()->Item(1)->Caption(), "丙");
    EXPECT_EQ(List().Items()->Item(1)->Index(), 1);

    // This item gets a caption but no cell, so its Data() is null in the handler.
    List().Items()->Add()->SetCaption("丁");
    Form().log.clear();
    List().Items()->Clear();
    // Clear reports the items from first to last.
    EXPECT_EQ(Form().log, (Log{"deletion 甲", "deletion 丙", "deletion 丁"}));
    // One cell went with the single deletion and two with Clear.
    EXPECT_EQ(freed, 3); // 丁 had no cell: passed over, but still told
    List().Items()->Clear();
    EXPECT_EQ(freed, 3);
}

TEST_F(ListViewTest, DestroyingTheWindowDeletesEachItemOnceWhileTheWindowIsWhole)
{
    AddItems();
    // With an item selected, its removal could also raise a state change; the test checks that it
    // does not.
    List().Items()->Item(0)->SetSelected(true);
    std::vector<bool> window_whole;
    std::vector<std::string> changes;
    // Held as the base class, so that the dynamic_cast in the handler asks for the object's class
    // at run time.
    core::TComponent* window = &Form();
    // Replaces the handler of AddItems, so it has to delete the cells itself.
    Form().on_deletion = [&](TListItem* item) {
        delete static_cast<int*>(item->Data());
        // While its destructor runs, a window is no longer of its own class.
        window_whole.push_back(dynamic_cast<TGridTestForm*>(window) != nullptr);
        ++freed;
    };
    Form().on_change = [&](TListItem*, TItemChange) { changes.push_back("change"); };
    // Freed inside the test, while the locals that the handlers hold by reference still exist.
    FreeForm();
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(window_whole, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(changes.empty()); // leaving items are told of their deletion, not of a change
}

TEST_F(ListViewTest, AnEditThatEndsWithATextRaisesOnEditedThenShowsTheHandlersText)
{
    AddItems();
    StartEditing(2);
    // The form logs the text as typed before this handler appends "!", so the log shows "新名" and
    // the caption becomes "新名!".
    Form().on_edited = [](TListItem*, std::string& s) { s += "!"; };
    // The editor is found as the widget with the focus, which also shows that opening it moved the
    // focus there.
    auto* editor = dynamic_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "丙");
    editor->selectAll();
    TypeText("新名");
    PressKey(Qt::Key_Return);
    SpinEvents(5); // the editor hands its text over once the key is done
    EXPECT_FALSE(List().IsEditing());
    ASSERT_GE(Form().log.size(), 2u);
    EXPECT_EQ(Form().log[0], "edited 丙 -> 新名");
    EXPECT_EQ(Form().log[1], "change text 2");
    EXPECT_EQ(List().Items()->Item(2)->Caption(), "新名!");
    EXPECT_EQ(Form().ModalResult(), 0); // Enter ended the edit, not the window
}

TEST_F(ListViewTest, AnEditEndedByLeavingTheListCountsAsEnded)
{
    AddItems();
    StartEditing(1);
    // The text replaces "乙" although nothing is selected here: the editor opens with its whole
    // text selected.
    TypeText("X");
    // The click takes the focus from the editor, and that accepts the text as Enter would.
    ClickButton(Form().BtnOther);
    EXPECT_EQ(Form().log.at(0), "edited 乙 -> X");
    EXPECT_EQ(List().Items()->Item(1)->Caption(), "X");
}

TEST_F(ListViewTest, EscCancelsTheEditRaisingNothing)
{
    AddItems();
    StartEditing(0);
    TypeText("不要");
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(List().IsEditing());
    // Neither an edited entry nor a text change.
    EXPECT_TRUE(Form().log.empty());
    EXPECT_EQ(List().Items()->Item(0)->Caption(), "甲");
    EXPECT_EQ(Form().ModalResult(), 0); // the editor took Esc, not the cancel button
}

TEST_F(ListViewTest, AHandlerThatRaisesLeavesTheCaptionAndTheErrorIsShown)
{
    AddItems();
    StartEditing(1);
    // The exception stops the edit before the caption is set, so the log has the edited entry but
    // no text change after it, and the message ends up in the application's errors.
    Form().on_edited = [](TListItem*, std::string&) { throw std::runtime_error("名称已被使用"); };
    TypeText("重名");
    PressKey(Qt::Key_Return);
    SpinEvents(5);
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(List().Items()->Item(1)->Caption(), "乙");
    EXPECT_EQ(App().errors, std::vector<std::string>{"名称已被使用"});
    EXPECT_EQ(Form().log, Log{"edited 乙 -> 重名"});
}

TEST_F(ListViewTest, ReadOnlyListsOpenNoEditor)
{
    AddItems();
    // The focus is set up as in StartEditing, so that only the read-only setting keeps F2 from
    // working. EditCaption in code is refused too.
    List().SetReadOnly(true);
    List().Items()->Item(0)->SetFocused(true);
    List().SetFocus();
    SpinEvents(5);
    PressKey(Qt::Key_F2);
    List().Items()->Item(0)->EditCaption();
    EXPECT_FALSE(List().IsEditing());
}

TEST_F(ListViewTest, AClickOnTheSelectedItemOpensTheEditor)
{
    AddItems();
    // The first click only selects. It takes a second one, on an item already selected, to open
    // the editor.
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(0));
    SpinEvents(5);
    ASSERT_EQ(List().Selected(), List().Items()->Item(0));
    EXPECT_FALSE(List().IsEditing());
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(0));
    // The editor opens once the click cannot be the start of a double click any more.
    for (int waited = 0; waited < 100 && !List().IsEditing(); ++waited)
        SpinEvents(20);
    // The wait gives up after 100 rounds, so a list that never opens its editor fails here instead
    // of hanging.
    EXPECT_TRUE(List().IsEditing());
}

TEST_F(ListViewTest, EditCaptionOpensTheEditorInCode)
{
    AddItems();
    List().SetFocus();
    // The item has been neither selected nor focused before; EditCaption does not need that.
    List().Items()->Item(2)->EditCaption();
    SpinEvents(5);
    EXPECT_TRUE(List().IsEditing());
    // The list claims Esc only while its editor is open; afterwards the key is free for the window
    // again.
    EXPECT_TRUE(List().WantsKey(Qt::Key_Escape));
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(List().WantsKey(Qt::Key_Escape));
}

} // namespace tevrin::grid_tests
