// Loading the categories: the id counter, the list's order and captions, and the SQLID
// cells that the items own.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace tevrin::testing_support {
namespace {

TEST(CatalogLoad, EmptyTableLeavesTheWholeTableQueryOpenAndTheCounterAtZero)
{
    WindowFixture w;
    auto& f = w.Make();
    EXPECT_EQ(Access::LastID(f), 0);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 0);
    EXPECT_TRUE(f.ADOMain->Active());
    // With no row to take a last id from, the load stays on this query. As soon as the table has a
    // row, it goes on to the query for categories only.
    EXPECT_EQ(f.ADOMain->SQL(), "Select * from S_SysDict Order by SQLID");
    EXPECT_EQ(f.ADOMain->RecordCount(), 0);
    EXPECT_EQ(f.LVCatalog->Selected(), nullptr);
}

TEST(CatalogLoad, ValuesWithoutCategoriesGiveTheCounterButNoItems)
{
    WindowFixture w;
    w.Db().Insert(3, 7, "a");
    w.Db().Insert(17, 7, "b");
    auto& f = w.Make();
    // The counter covers every row and not just categories, since values draw their ids from the
    // same column. Starting below 17 would let a new row collide with a value.
    EXPECT_EQ(Access::LastID(f), 17);
    EXPECT_EQ(f.ADOMain->SQL(), "Select * from S_SysDict Where ParentID=-1 Order by SQLID");
    EXPECT_TRUE(f.ADOMain->Active());
    EXPECT_EQ(f.ADOMain->RecordCount(), 0);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 0);
}

TEST(CatalogLoad, CategoriesAreListedInIdOrderWithTheirCellsAndCaptions)
{
    WindowFixture w;
    // The ids go in as 9, 2, 5, 12, so the expected order can only come from sorting by SQLID. The
    // two equal names must stay two items, told apart by their cells 2 and 5.
    w.Db().Insert(9, -1, "九");
    w.Db().Insert(2, -1, "同名");
    w.Db().Insert(5, -1, "同名");
    w.Db().Insert(DictRow{12, -1, std::nullopt, std::nullopt}); // a null name
    w.Db().Insert(15, 2, "最高的是值");
    auto& f = w.Make();
    EXPECT_EQ(Access::LastID(f), 15);
    EXPECT_EQ(Captions(f), (std::vector<std::string>{"同名", "同名", "九", ""}));
    const int expected_ids[] = {2, 5, 9, 12};
    for (int i = 0; i < 4; ++i) {
        forms::TListItem* item = f.LVCatalog->Items()->Item(i);
        ASSERT_NE(item->Data(), nullptr);
        EXPECT_EQ(*static_cast<int*>(item->Data()), expected_ids[i]);
        EXPECT_EQ(item->ImageIndex(), 0);
        EXPECT_FALSE(item->Selected());
    }
}

TEST(CatalogLoad, AnIdThatIsNotAnIntegerFailsTheLoad)
{
    // SQLite would reject 'abc' in an integer primary key at the insert. Without a key the row
    // gets in, and the load is what fails.
    WindowFixture w(TableKind::NoKey);
    w.Db().Exec("INSERT INTO S_SysDict VALUES ('abc', -1, 'x', NULL)");
    EXPECT_THROW(w.Make(), data::EDatabaseError);
}

TEST(CatalogLoad, EverySqlidCellIsFreedOnceWhenItsItemLeaves)
{
    // The count is compared with its value at the start, so cells alive before this test do not
    // matter.
    const int before = dictionary::LiveSqlidCells();
    {
        WindowFixture w;
        w.FillSample();
        auto& f = w.Make();
        EXPECT_EQ(dictionary::LiveSqlidCells(), before + 4);
        f.LVCatalog->Items()->Item(3)->Delete();
        EXPECT_EQ(dictionary::LiveSqlidCells(), before + 3);
        w.FreeOwner(); // the window goes with its owner, and its items with it
        EXPECT_EQ(dictionary::LiveSqlidCells(), before);
    }
    // Checked again after the fixture is gone: a second release of the same cells would bring the
    // count below the starting value.
    EXPECT_EQ(dictionary::LiveSqlidCells(), before);
}

} // namespace
} // namespace tevrin::testing_support
