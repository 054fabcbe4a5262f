// Adding, deleting and renaming categories, with the table read back.
#include <limits>

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace tevrin::testing_support {
namespace {

using data::TDataSetState;
using Names = std::vector<std::string>;

TEST(AddCategory, TakesTheFirstFreeDefaultName)
{
    struct Case {
        Names existing;
        const char* expected;
    };
    // The bare name is tried first, then the suffixes 1, 2 and so on, so a gap is filled: with the
    // bare name and 2 taken, the result is 1. Names are compared as text, so "01" does not occupy
    // "1".
    const Case cases[] = {
        {{}, "新建分类"},
        {{"新建分类", "新建分类2"}, "新建分类1"},
        {{"新建分类", "新建分类1"}, "新建分类2"},
        {{"新建分类1"}, "新建分类"},
        {{"新建分类", "新建分类01"}, "新建分类1"},
    };
    for (const Case& c : cases) {
        WindowFixture w;
        // After the loop, id is one past the last row inserted, which is the id the new category
        // must get: two existing names use 1 and 2, so the new one is stored as 3.
        int id = 1;
        for (const auto& name : c.existing)
            w.Db().Insert(id++, -1, name);
        auto& f = w.Open();
        f.BtnAddType->Click();
        Names expected = c.existing;
        expected.push_back(c.expected);
        EXPECT_EQ(Captions(f), expected);
        EXPECT_EQ(w.Db().Count("SQLID=" + std::to_string(id) + " AND ParentID=-1 AND HG='" + c.expected + "'"), 1);
    }
}

TEST(AddCategory, IgnoresRowsWithoutAnItemAndCountsEditedCaptions)
{
    WindowFixture w;
    w.Db().Insert(1, -1, "甲");
    w.Db().Insert(2, 1, "新建分类"); // a value with the bare name does not block it
    auto& f = w.Open();
    f.LVCatalog->Items()->Item(0)->SetCaption("新建分类"); // shown, whether stored or not
    f.BtnAddType->Click();
    EXPECT_EQ(Captions(f), (Names{"新建分类", "新建分类1"}));
    f.BtnAddType->Click();
    EXPECT_EQ(Captions(f).back(), "新建分类2");
    // Ids 1 and 2 were there at the start and the first add took 3, so the second add is stored
    // under 4.
    EXPECT_EQ(w.Db().Count("SQLID=4 AND HG='新建分类2'"), 1);
    EXPECT_EQ(f.LVCatalog->Selected(), nullptr);
}

TEST(AddCategory, TheFirstOnAnEmptyTableGetsIdOneAndCanBeRenamedAtOnce)
{
    WindowFixture w;
    auto& f = w.Open();
    f.BtnAddType->Click();
    f.BtnAddType->Click();
    f.BtnAddType->Click();
    EXPECT_EQ(w.Db().Count("SQLID=1 AND HG='新建分类'"), 1);
    // The third item is used because the first two positions refuse a rename. Storing the new name
    // under SQLID 3 needs the added item to carry its own id, without the list being loaded again.
    w.Select(2);
    std::string name = "改名";
    f.LVCatalog->OnEdited(f.LVCatalog, f.LVCatalog->Items()->Item(2), name);
    EXPECT_EQ(name, "改名");
    EXPECT_EQ(w.Db().Count("SQLID=3 AND HG='改名'"), 1);
}

TEST(AddCategory, AFailedAddShowsTheErrorAddsNoItemAndIsNeverStoredLater)
{
    WindowFixture w(TableKind::UniqueSqlid);
    w.FillSample();
    auto& f = w.Open();
    // The window has already read 31 as its last id, so its next add will try 32 and hit this row.
    w.Db().Insert(32, -1, "other writer");
    ClickButton(f.BtnAddType); // the error is reported by the application object
    ASSERT_EQ(w.App().errors.size(), 1u);
    EXPECT_NE(w.App().errors[0].find("UNIQUE"), std::string::npos);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 4);
    // The counter keeps the id that failed. Going back to 31 would make each further attempt
    // collide with 32 again.
    EXPECT_EQ(Access::LastID(f), 32);
    // The pending insert has to be cancelled, because a data set posts a pending row when it moves
    // or appends, which would store the failed category later.
    EXPECT_EQ(f.ADOMain->State(), TDataSetState::dsBrowse);

    // The next add takes the id after the failed one; nothing stores the failed row.
    f.BtnAddType->Click();
    EXPECT_EQ(Captions(f).back(), "新建分类");
    EXPECT_EQ(w.Db().Count("SQLID=33 AND HG='新建分类'"), 1);
    EXPECT_EQ(w.Db().Count("HG='新建分类'"), 1);
}

TEST(AddCategory, RefusesWithAnErrorAtTheLargestId)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open();
    // LastID gives access to the counter itself. One more than this value does not fit in an int,
    // so the add must stop before it counts up.
    Access::LastID(f) = std::numeric_limits<int>::max();
    // The handler is called directly so that the exception reaches the test. The item count and
    // the ten sample rows then show that nothing was added.
    EXPECT_THROW(f.BtnAddType->OnClick(f.BtnAddType), data::EDatabaseError);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 4);
    EXPECT_EQ(w.Db().Count(), 10);
}

TEST(DeleteCategory, GuardsAskNothing)
{
    // -1 means no selection, and 0 and 1 are the first two categories, which cannot be deleted. In
    // each case the command ends before any question appears.
    for (int index : {-1, 0, 1}) {
        WindowFixture w;
        w.FillSample();
        auto& f = w.Open(index);
        f.BtnDelType->Click();
        EXPECT_TRUE(w.App().boxes.empty());
        EXPECT_EQ(f.LVCatalog->Items()->Count(), 4);
        EXPECT_EQ(w.Db().Count(), 10);
    }
}

TEST(DeleteCategory, AsksTheExactQuestionAndNoChangesNothing)
{
    WindowFixture w;
    w.FillSample();
    // A category with an empty name still gets the question, with nothing between the quotes. It
    // is the fifth item, hence Select(4) below.
    w.Db().Insert(5, -1, "");
    auto& f = w.Open(2);
    w.App().answers = {forms::IDNO, forms::IDNO};
    f.BtnDelType->Click();
    w.Select(4);
    f.BtnDelType->Click();
    ASSERT_EQ(w.App().boxes.size(), 2u);
    EXPECT_EQ(w.App().boxes[0].text, "确认要删除字典类别\"学历\"及内容吗?");
    EXPECT_EQ(w.App().boxes[0].caption, "警告");
    EXPECT_EQ(w.App().boxes[0].flags, 0x44);
    EXPECT_EQ(w.App().boxes[1].text, "确认要删除字典类别\"\"及内容吗?");
    EXPECT_EQ(w.Db().Count(), 11);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 5);
}

TEST(DeleteCategory, DeletesTheCategoryWithItsValuesAndLeavesTheGridReadOnly)
{
    WindowFixture w;
    w.FillSample();
    w.Db().Insert(5, -1, "第五");
    auto& f = w.Open(2);
    f.LVCatalog->SetFocus(); // as after a click on the item: no other item takes its place
    SpinEvents(5);
    w.App().answers = {forms::IDYES, forms::IDYES};
    f.BtnDelType->Click();
    SpinEvents(5);
    // Id 3 is the category and 31 its only value; both must go.
    EXPECT_EQ(w.Db().Count("SQLID IN (3, 31)"), 0);
    EXPECT_EQ(Captions(f), (Names{"性别", "民族", "职称", "第五"}));
    EXPECT_EQ(f.LVCatalog->Selected(), nullptr);
    EXPECT_EQ(f.ADOList->RecordCount(), 0);
    EXPECT_TRUE(f.DBGrid1->ReadOnly());

    w.Select(2); // the fourth moved up, and goes in turn (it has no values)
    f.BtnDelType->Click();
    EXPECT_EQ(w.Db().Count("SQLID=4"), 0);
    EXPECT_EQ(Captions(f), (Names{"性别", "民族", "第五"}));
    // Ten sample rows and the added one make 11. The first delete takes two rows and the second
    // takes one, which leaves 8.
    EXPECT_EQ(w.Db().Count(), 8);
}

TEST(DeleteCategory, NoNeighbourIsSelectedAfterTheRealQuestionBoxCloses)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(2);
    f.LVCatalog->SetFocus();
    SpinEvents(5);
    w.App().real_boxes = true;
    // The click below does not return while the box is open, so the answer has to come from a
    // timer that runs inside the box's own event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The cast gives null while no message box is active, in which case this tick does nothing
        // and the next one tries again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    answer.start(10);
    ClickButton(f.BtnDelType);
    answer.stop();
    // Focus returns to the list once the box has closed, and a selection could follow from that,
    // so events are processed before the checks.
    SpinEvents(50);
    EXPECT_EQ(w.Db().Count("SQLID=3"), 0);
    EXPECT_EQ(f.LVCatalog->Selected(), nullptr);
    EXPECT_EQ(f.ADOList->RecordCount(), 0); // no other category's values were loaded
}

TEST(DeleteCategory, AnItemWhoseRowIsGoneIsRemovedWithoutDeletingAnything)
{
    WindowFixture w;
    w.FillSample();
    auto& f = w.Open(2);
    // Another writer's change has not reached this window's category query: make its
    // item point at an id the query does not hold.
    *static_cast<int*>(f.LVCatalog->Selected()->Data()) = 99;
    w.App().answers = {forms::IDYES};
    f.BtnDelType->Click();
    // Neither category 3 nor its value 31 is deleted, although the item stood for them until its
    // id was changed. Only the item leaves the list.
    EXPECT_EQ(w.Db().Count(), 10);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 3);
    EXPECT_EQ(f.ADOList->RecordCount(), 1); // the values stay shown
}

TEST(DeleteCategory, AFailurePartWayLeavesNoOrphanAndASecondAttemptFinishes)
{
    WindowFixture w;
    w.FillSample();
    w.Db().Insert(32, 3, "二");
    w.Db().Insert(33, 3, "三");
    auto& f = w.Open(2); // values 31, 32, 33
    // The trigger stops the delete at the middle one of three values, so there is work done before
    // it and work left after it.
    w.Db().Exec("CREATE TRIGGER refuse BEFORE DELETE ON S_SysDict WHEN old.SQLID = 32 "
                "BEGIN SELECT RAISE(ABORT, 'value 32 is locked'); END");
    w.App().answers = {forms::IDYES, forms::IDYES};
    ClickButton(f.BtnDelType);
    ASSERT_EQ(w.App().errors.size(), 1u);
    EXPECT_NE(w.App().errors[0].find("value 32 is locked"), std::string::npos);
    // Values go one by one in id order and the category last. 31 is already deleted, the refusal
    // at 32 ends the run, and 33 and the category are not reached, so the values left still have
    // their parent.
    EXPECT_EQ(w.Db().Count("SQLID IN (3, 32, 33)"), 3);
    EXPECT_EQ(w.Db().Count("SQLID=31"), 0);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 4);

    w.Db().Exec("DROP TRIGGER refuse");
    // The item is still in the list and selected, so the same command can simply be repeated. It
    // uses up the second prepared answer.
    f.BtnDelType->Click();
    EXPECT_EQ(w.Db().Count("SQLID=3 OR ParentID=3"), 0);
    EXPECT_EQ(f.LVCatalog->Items()->Count(), 3);
    // Looks for rows whose parent no longer exists. Categories are left out by their ParentID of
    // -1, which is no row's id.
    EXPECT_EQ(w.Db().Count("ParentID NOT IN (SELECT SQLID FROM S_SysDict) AND ParentID <> -1"), 0);
}

// Holds one window per test and plays the part of the list's editor. A test has to open the window
// through w before it calls Edit or f().
class RenameCategory : public ::testing::Test {
protected:
    // Edits the caption of the item at `index` as the list's in-place editor does.
    std::string Edit(int index, const std::string& text)
    {
        // The handler receives this copy by reference and may replace it, so the returned text is
        // what the list would go on to show, not necessarily what was typed.
        std::string s = text;
        forms::TListItem* item = f().LVCatalog->Items()->Item(index);
        f().LVCatalog->OnEdited(f().LVCatalog, item, s);
        return s;
    }
    dictionary::TfmSysDict& f() { return w.Form(); }
    WindowFixture w;
};

TEST_F(RenameCategory, StoresFromTheThirdPositionOnExactlyAsTyped)
{
    w.FillSample();
    w.Open(2);
    // The names cover surrounding blanks, the name the category already has, an empty name, and
    // one that the first category uses. None is trimmed or turned down.
    for (const std::string& name : {std::string("  新名字 "), std::string("学历"), std::string(""), std::string("性别")}) {
        EXPECT_EQ(Edit(2, name), name);
        EXPECT_EQ(w.Db().Rows()[2].hg, name);
    }
    Edit(2, "新学历");
    EXPECT_EQ(w.Db().Count("SQLID=3 AND HG='新学历'"), 1);
    EXPECT_EQ(Captions(w.Make())[2], "新学历"); // the next opening lists the stored name
}

TEST_F(RenameCategory, TheFirstTwoKeepTheirStoredNameInTableAndList)
{
    w.FillSample();
    w.Open(0);
    // The handler puts the stored name back into the string, so the list does not show a caption
    // that the table lacks.
    EXPECT_EQ(Edit(0, "改"), "性别");
    w.Select(1);
    EXPECT_EQ(Edit(1, "改"), "民族");
    EXPECT_EQ(w.Db().Count("SQLID IN (1,2) AND HG IN ('性别','民族')"), 2);
    // The fourth item could be renamed by its position, so it is the lack of a selection that
    // stops this edit.
    f().LVCatalog->SetSelected(nullptr);
    EXPECT_EQ(Edit(3, "改"), "职称"); // no selection: nothing stored, nothing pretended
    EXPECT_EQ(w.Db().Count("HG='改'"), 0);
}

TEST_F(RenameCategory, ARefusedRenameIsReportedKeepsTheOldCaptionAndIsNeverWrittenLater)
{
    w.FillSample();
    // Only an update to 'bad' is refused. The insert made by the later add passes, so that step
    // can show whether the old edit is still pending.
    w.Db().Exec("CREATE TRIGGER refuse BEFORE UPDATE ON S_SysDict WHEN new.HG = 'bad' "
                "BEGIN SELECT RAISE(ABORT, 'name refused'); END");
    w.Open(2);
    std::string s = "bad";
    EXPECT_THROW(f().LVCatalog->OnEdited(f().LVCatalog, f().LVCatalog->Selected(), s), data::EDatabaseError);
    // The edit must be cancelled and not just reported: the add below appends a row, and appending
    // would first post an edit left open.
    EXPECT_EQ(f().ADOMain->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f().LVCatalog->Selected()->Caption(), "学历");
    // A later, unrelated category command does not store it behind the user's back.
    f().BtnAddType->Click();
    EXPECT_EQ(w.Db().Count("HG='bad'"), 0);
    EXPECT_EQ(w.Db().Count("SQLID=3 AND HG='学历'"), 1);
}

} // namespace
} // namespace tevrin::testing_support
