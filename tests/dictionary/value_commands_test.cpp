// Adding and deleting values, with the table read back.
#include <limits>

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace tevrin::testing_support {
namespace {

using data::TDataSetState;

TEST(AddValue, DoesNothingWithoutASelectedCategory)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(-1);
    f.BtnAddRec->Click();
    EXPECT_EQ(Access::LastID(f), 31);
    EXPECT_EQ(w.Db().Count(), 10);
}

TEST(AddValue, TwoAddsStoreConsecutiveIdsUnderTheCategory)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(3); // no values: read-only until the first add
    EXPECT_TRUE(f.DBGrid1->ReadOnly());
    f.BtnAddRec->Click();
    EXPECT_FALSE(f.DBGrid1->ReadOnly());
    f.BtnAddRec->Click();
    auto rows = w.Db().Rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[10], (DictRow{32, 4, "请输入字典内容...", std::nullopt}));
    EXPECT_EQ(rows[11], (DictRow{33, 4, "请输入字典内容...", std::nullopt}));
    EXPECT_EQ(f.ADOList->RecNo(), 2);
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
}

TEST(AddValue, WorksOnTheFirstTwoCategories)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(0);
    f.BtnAddRec->Click();
    f.BtnDelRec->Click(); // deletes the new current row
    w.Select(1);
    f.BtnAddRec->Click();
    EXPECT_EQ(w.Db().Count("SQLID=32"), 0);
    EXPECT_EQ(w.Db().Count("SQLID=33 AND ParentID=2"), 1);
}

TEST(AddValue, ARefusedAddIsSilentKeepsTheIncrementAndLeavesTheRowPending)
{
    WindowFixture w(TableKind::UniqueSqlid);
    w.FillSample();
    auto& f = w.Open(0);
    f.LVCatalog->SetFocus(); // the list has had the focus once (its first focus may reload)
    SpinEvents(5);
    w.Db().Insert(32, 1, "another writer"); // the id the window will give out next
    f.BtnAddRec->Click();
    EXPECT_TRUE(w.App().errors.empty());
    EXPECT_EQ(Access::LastID(f), 32);
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsInsert);
    EXPECT_EQ(w.Db().Count("SQLID=32"), 1);
    EXPECT_EQ(w.Db().Count("SQLID=32 AND HG='another writer'"), 1);

    // Leaving the grid tries again and reports the refusal.
    w.FocusGrid();
    f.LVCatalog->SetFocus();
    SpinEvents();
    EXPECT_EQ(w.App().errors.size(), 1u);

    // A delete now discards the pending row and deletes nothing stored.
    f.BtnDelRec->Click();
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.Db().Count(), 11);
    EXPECT_EQ(f.ADOList->RecordCount(), 2);
}

TEST(AddValue, RefusesAtTheLargestIdInsteadOfWrapping)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(0);
    Access::LastID(f) = std::numeric_limits<int>::max();
    f.BtnAddRec->Click();
    EXPECT_EQ(Access::LastID(f), std::numeric_limits<int>::max());
    EXPECT_EQ(f.ADOList->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(w.Db().Count(), 10);
    EXPECT_EQ(w.Db().Count("SQLID<0"), 0);
}

TEST(DeleteValue, DeletesTheCurrentRowWithoutAQuestion)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(2); // the only value, 31
    f.BtnDelRec->Click();
    EXPECT_TRUE(w.App().boxes.empty());
    EXPECT_EQ(w.Db().Count("SQLID=31"), 0);
    EXPECT_TRUE(f.DBGrid1->ReadOnly());
    f.BtnDelRec->Click(); // nothing left: nothing happens
    EXPECT_EQ(w.Db().Count(), 9);
}

TEST(DeleteValue, DoesNothingBeforeAnySelectionOrInAnEmptyCategory)
{
    for (int index : {-1, 3}) {
        WindowFixture w;
        w.FillSample();
        auto& f = w.Open(index);
        f.BtnDelRec->Click();
        EXPECT_EQ(w.Db().Count(), 10);
        EXPECT_TRUE(w.App().errors.empty());
    }
}

} // namespace
} // namespace tevrin::testing_support
