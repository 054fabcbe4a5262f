// The dictionary on a PostgreSQL server through ODBC, through the loaded libTevrin.so:
// categories, values, choice and deletion as on SQLite, and what happens when the server
// goes away or another window takes an id first.
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include "platform/forms/db_grid.h"
#include "platform/forms/list_view.h"
#include "platform/forms/std_controls.h"
#include "tests/e2e/library_fixture.h"
#include "tests/support/postgres_server.h"
#include "tests/support/scripted_application.h"

namespace tevrin::testing_support {
namespace {

class DictionaryOnPostgres : public ::testing::Test {
protected:
    DictionaryOnPostgres() : pg(PostgresServer::Shared())
    {
        if (!pg.Running())
            pg.Start();
        pg.CreateDictionary();
        pg.Insert(1, -1, "性别");
        pg.Insert(2, -1, "民族");
        pg.Insert(3, -1, "学历");
        pg.Insert(11, 1, "男", "M");
        pg.Insert(12, 1, "女", "F");
        pg.Insert(31, 3, "大学本科", "21");
        pg.Insert(32, 3, "高中", "61");
        app = new ScriptedApplication();
        owner = new core::TComponent(nullptr);
        lib.InitTevrinDLL(app);
    }
    ~DictionaryOnPostgres() override
    {
        core::TObject::Free(owner);
        lib.FreeTevrinDLL();
        core::TObject::Free(app);
    }
    std::string Open(int index, std::vector<std::function<void()>> steps)
    {
        app->steps.assign(steps.begin(), steps.end());
        std::string result = lib.SysDictFrm(pg.ConnectionText().c_str(), index, owner);
        EXPECT_FALSE(app->script_ran_out) << "the window did not close";
        return result;
    }
    core::TComponent* Window() { return LastWindow(owner); }
    forms::TButton* Button(const char* name) { return Find<forms::TButton>(Window(), name); }
    // A mouse click, as a user gives it: errors go to the application object.
    void Click(const char* name) { QTest::mouseClick(Button(name)->Widget(), Qt::LeftButton); }
    forms::TListView* List() { return Find<forms::TListView>(Window(), "LVCatalog"); }

    PostgresServer& pg;
    LoadedLibrary lib;
    ScriptedApplication* app;
    core::TComponent* owner;
};

TEST_F(DictionaryOnPostgres, ChoosingAValueReturnsItsTextExactly)
{
    EXPECT_EQ(Open(0, {[&] { Button("BtnSelect")->Click(); }}), "男");
    EXPECT_EQ(Open(2, {[&] { Find<forms::TDBGrid>(Window(), "DBGrid1")->SetSelectedIndex(1); },
                       [&] { Button("BtnSelect")->Click(); }}),
              "21");
    EXPECT_TRUE(app->errors.empty());
}

TEST_F(DictionaryOnPostgres, CategoriesAreAddedRenamedAndDeletedWithTheirValues)
{
    app->answers = {forms::IDYES};
    Open(-2, {[&] { Button("BtnAddType")->Click(); },
              [&] {
                  List()->Items()->Item(3)->SetSelected(true);
                  std::string name = "新名字";
                  List()->OnEdited(List(), List()->Items()->Item(3), name);
              },
              [&] { List()->Items()->Item(2)->SetSelected(true); },
              [&] { Button("BtnDelType")->Click(); },
              [] { PressKey(Qt::Key_Escape); }});
    EXPECT_TRUE(app->errors.empty()) << app->errors.front();
    EXPECT_EQ(pg.Count("sqlid=33 AND parentid=-1 AND hg='新名字'"), 1);
    EXPECT_EQ(pg.Count("sqlid IN (3, 31, 32)"), 0);
    EXPECT_EQ(pg.Count(), 5);
}

TEST_F(DictionaryOnPostgres, ValuesAreAddedEditedInTheGridAndDeleted)
{
    Open(1, {[&] { Button("BtnAddRec")->Click(); },
             [&] { Find<forms::TDBGrid>(Window(), "DBGrid1")->SetFocus(); },
             [] { TypeText("汉族"); },
             [&] { List()->SetFocus(); }, // leaving the grid stores the typing
             [&] { List()->Items()->Item(0)->SetSelected(true); },
             [&] { Button("BtnDelRec")->Click(); },
             [] { PressKey(Qt::Key_Escape); }});
    EXPECT_TRUE(app->errors.empty()) << app->errors.front();
    EXPECT_EQ(pg.Count("sqlid=33 AND parentid=2 AND hg='汉族'"), 1);
    EXPECT_EQ(pg.Count("sqlid=11"), 0);
}

TEST_F(DictionaryOnPostgres, AServerThatGoesAwayIsReportedAndNothingStoredIsLost)
{
    Open(0, {[&] { Click("BtnAddType"); }, // stored: 33
             [&] { pg.Stop(); },
             [&] { Click("BtnAddType"); }, // refused: reported
             [&] { List()->Items()->Item(2)->SetSelected(true); }, // reload fails: reported
             [&] { pg.Start(); },
             [] { PressKey(Qt::Key_Escape); }});
    EXPECT_GE(app->errors.size(), 1u);
    EXPECT_EQ(List()->Items()->Count(), 4); // the window kept what it showed
    EXPECT_EQ(pg.Count("sqlid=33 AND hg='新建分类'"), 1);
    EXPECT_EQ(pg.Count(), 8);
    // The library keeps working after the server is back.
    EXPECT_EQ(Open(0, {[&] { Button("BtnSelect")->Click(); }}), "男");
}

TEST_F(DictionaryOnPostgres, AnIdTakenByAnotherWindowIsRefusedNeverOverwritten)
{
    // Two windows open on the same table learn the same highest id; the second to add a
    // category is refused by the key, and the first one's row stays as it was.
    auto* second_owner = new core::TComponent(nullptr);
    // The first window stays open (modal) while the second one, opened from a step, adds.
    Open(0, {[&] {
                 app->steps = {[&] { Find<forms::TButton>(LastWindow(second_owner), "BtnAddType")->Click(); },
                               [] { PressKey(Qt::Key_Escape); }};
                 lib.SysDictFrm(pg.ConnectionText().c_str(), 0, second_owner);
                 app->steps = {[&] { Click("BtnAddType"); }, [] { PressKey(Qt::Key_Escape); }};
             }});
    EXPECT_EQ(app->errors.size(), 1u);
    EXPECT_EQ(pg.Count("sqlid=33"), 1);
    EXPECT_EQ(pg.Count("parentid=-1"), 4);
    core::TObject::Free(second_owner);
}

} // namespace
} // namespace tevrin::testing_support
