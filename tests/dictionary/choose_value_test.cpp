// Choosing a value: when a choice takes effect and which text it takes.
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace tevrin::testing_support {
namespace {

using dictionary::TfmSysDict;

// The fixture shows the window without a modal loop, so a close can appear as the modal result or
// as a hidden widget, and either one counts.
bool Closed(TfmSysDict& f) { return f.ModalResult() == 2 || !f.Widget()->isVisible(); }

TEST(ChooseValue, TakesTheCurrentCellOfWhicheverColumnHoldsIt)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(1); // 汉族 / 01 current
    f.DBGrid1->SetSelectedIndex(1);
    f.BtnSelect->Click();
    EXPECT_EQ(Access::Result(f), "01");
    EXPECT_TRUE(Closed(f));
}

TEST(ChooseValue, FollowsTheColumnsAfterTheyAreDraggedIntoTheOtherOrder)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(1);
    auto* header = f.DBGrid1->Widget()->findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr);
    // moveSection expects visual positions, so both logical section numbers go through visualIndex
    // first.
    header->moveSection(header->visualIndex(1), header->visualIndex(0)); // 字典值二 first
    SpinEvents();
    ASSERT_EQ(f.DBGrid1->Columns(0)->Title(), "字典值二");
    // Index 0 now means the column just moved to the front, so the expected text is 01 and not 汉族:
    // the choice follows the order shown, not the order of creation.
    f.DBGrid1->SetSelectedIndex(0);
    f.DBGrid1->OnDblClick(f.DBGrid1);
    EXPECT_EQ(Access::Result(f), "01");
}

TEST(ChooseValue, NothingHappensWhereNoChoiceIsPossible)
{
    struct Case {
        const char* what;
        int index;
    };
    // Index -2 hides the select button, 7 lies beyond the four sample categories so Make selects
    // nothing, and 3 is 职称, which has no values.
    for (const Case c : {Case{"maintenance mode", -2}, Case{"no category selected yet", 7},
                         Case{"a category without values", 3}}) {
        SCOPED_TRACE(c.what);
        WindowFixture w;
        w.FillSample();
        auto& f = w.Open(c.index);
        if (c.index == -2)
            w.Select(0); // values shown, yet no choice in maintenance mode
        // Both ways of choosing are tried, because hiding the button alone would still leave the
        // double click.
        f.BtnSelect->Click();
        f.DBGrid1->OnDblClick(f.DBGrid1);
        EXPECT_EQ(Access::Result(f), "");
        EXPECT_EQ(f.ModalResult(), 0);
        EXPECT_TRUE(f.Widget()->isVisible());
    }
}

TEST(ChooseValue, EmptyAndNullCellsGiveAnEmptyText)
{
    WindowFixture w;
    w.Db().Insert(1, -1, "类");
    w.Db().Insert(DictRow{2, 1, std::string(), std::nullopt});
    auto& f = w.Open(0);
    f.BtnSelect->Click();
    EXPECT_EQ(Access::Result(f), "");
    EXPECT_TRUE(Closed(f));
}

TEST(ChooseValue, AValueJustAddedGivesItsPlaceholder)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(3);
    f.BtnAddRec->Click();
    // The category had no values before, so the added row is the current one and its placeholder
    // is taken like stored text.
    f.BtnSelect->Click();
    EXPECT_EQ(Access::Result(f), "请输入字典内容...");
}

TEST(ChooseValue, RowsShownAfterTheSelectionWasClearedCanStillBeChosen)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(0);
    f.LVCatalog->SetSelected(nullptr);
    f.BtnSelect->Click();
    EXPECT_EQ(Access::Result(f), "男");
}

TEST(ChooseValue, TextTypedInTheOpenEditorIsWhatIsChosen)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(0);
    w.FocusGrid();
    TypeText("typed");
    // Calling the handler directly leaves the focus in the cell, so no exit from the grid stores
    // the text first.
    f.DBGrid1->OnDblClick(f.DBGrid1);
    EXPECT_EQ(Access::Result(f), "typed");
    // Choosing neither posts nor cancels.
    EXPECT_EQ(f.ADOList->State(), data::TDataSetState::dsEdit);
    EXPECT_EQ(w.Db().Count("HG='typed'"), 0);
}

} // namespace
} // namespace tevrin::testing_support
