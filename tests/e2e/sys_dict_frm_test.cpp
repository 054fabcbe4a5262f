// SysDictFrm through the built libTevrin.so, loaded with dlopen, driven by a scripted
// user through the host's application object.
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "library_fixture.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/list_view.h"
#include "platform/forms/std_controls.h"
#include "tests/support/scripted_application.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/temp_dir.h"

namespace tevrin::testing_support {
namespace {

// One loaded library, one dictionary file, a scripted application and one owner per test. A test
// calls InitTevrinDLL itself, because some behaviour under test lies before that call or after
// FreeTevrinDLL.
class SysDictFrmTest : public ::testing::Test {
protected:
    SysDictFrmTest() : db(dir.File("dictionary.db"))
    {
        db.CreateDictionary();
        app = new ScriptedApplication();
        owner = new core::TComponent(nullptr);
    }
    ~SysDictFrmTest() override
    {
        // The owner goes first and takes its windows with it, while the application object still
        // exists. The library is unloaded only afterwards, when the members are destroyed.
        core::TObject::Free(owner);
        core::TObject::Free(app);
    }
    void FillSample()
    {
        // Rows with parent -1 are the categories, the others are values under the category whose
        // id they name. Category 3 gets no values on purpose: index 2 then preselects a category
        // with nothing to choose.
        db.Insert(1, -1, "性别");
        db.Insert(2, -1, "民族");
        db.Insert(3, -1, "学历");
        db.Insert(11, 1, "男", "M");
        db.Insert(12, 1, "女", "F");
        db.Insert(21, 2, "汉族", "01");
    }
    const char* Open(int index, std::vector<std::function<void()>> steps)
    {
        // The script has to be in place before the call, because SysDictFrm returns only when the
        // window has closed. The steps run inside the call, which is why they can reach the open
        // window through Window().
        app->steps.assign(steps.begin(), steps.end());
        const char* result = lib.SysDictFrm(db.ConnectionText().c_str(), index, owner);
        EXPECT_FALSE(app->script_ran_out) << "the window did not close";
        return result;
    }
    // Closed windows stay with the owner, so the last component is the window of the current or
    // latest call.
    core::TComponent* Window() { return LastWindow(owner); }

    // Members are built in this order and destroyed in reverse. The path for db comes from dir, so
    // dir must stand before it, and lib stands first so that it is unloaded last.
    LoadedLibrary lib;
    TempDir dir;
    SqliteDb db;
    ScriptedApplication* app;
    core::TComponent* owner;
};

TEST_F(SysDictFrmTest, TheIndexSetsTheModeAndThePreselection)
{
    FillSample();
    struct Case {
        int index;
        bool select_visible;
        int selected; // -1: none
    };
    lib.InitTevrinDLL(app);
    // Of the negative indexes only -2 hides the select button; -1 and -7 show it and preselect
    // nothing. The sample has three categories, so 0 and 2 select a row and 3 is already past the
    // end.
    for (const Case c : {Case{-2, false, -1}, Case{-1, true, -1}, Case{-7, true, -1}, Case{0, true, 0},
                         Case{2, true, 2}, Case{3, true, -1}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        // Both start at values the case does not expect, so a step that did not run fails the
        // checks below.
        bool visible = !c.select_visible;
        int selected = -2;
        const char* result = Open(c.index, {[&] {
                                                visible = Find<forms::TButton>(Window(), "BtnSelect")->Visible();
                                                auto* list = Find<forms::TListView>(Window(), "LVCatalog");
                                                selected = list->Selected() ? list->Selected()->Index() : -1;
                                                if (auto* button = Find<forms::TButton>(Window(), "BtnSelect"))
                                                    button->Click(); // no choice without a current value
                                            },
                                            [] { PressKey(Qt::Key_Escape); }});
        EXPECT_EQ(visible, c.select_visible);
        EXPECT_EQ(selected, c.selected);
        // Index 0 is left out because its category has a current value, so the click there makes a
        // choice instead of leaving the window to Esc.
        if (c.selected < 0 || c.selected == 2) { // nothing preselected, or a category without values
            EXPECT_STREQ(result, "");
        }
        // Closing must not free the window: it still belongs to the owner and is not being
        // destroyed.
        EXPECT_FALSE(Window()->Destroying());
    }
    lib.FreeTevrinDLL();
}

TEST_F(SysDictFrmTest, AnEmptyTableOpensWithNothingSelected)
{
    lib.InitTevrinDLL(app);
    // A count cannot be -1, so the 0 expected below proves that the step ran.
    int count = -1;
    const char* result = Open(0, {[&] { count = Find<forms::TListView>(Window(), "LVCatalog")->Items()->Count(); },
                                  [] { PressKey(Qt::Key_Escape); }});
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(result, "");
    EXPECT_TRUE(app->errors.empty());
    lib.FreeTevrinDLL();
}

TEST_F(SysDictFrmTest, EachCallLeavesItsWindowAndItsTextWithTheOwner)
{
    FillSample();
    lib.InitTevrinDLL(app);
    // Index 0 preselects category 1, whose first value is the current one, so the button takes it
    // without any move in the grid.
    const char* chosen = Open(0, {[&] { Find<forms::TButton>(Window(), "BtnSelect")->Click(); }});
    EXPECT_STREQ(chosen, "男");
    const char* nothing = Open(1, {[] { PressKey(Qt::Key_Escape); }});
    EXPECT_STREQ(nothing, "");
    EXPECT_STREQ(chosen, "男"); // still the first window's text
    // Both windows must still be there, hidden, since the first one's text is read after the
    // second call.
    ASSERT_EQ(owner->ComponentCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(dynamic_cast<forms::TControl*>(owner->Components(i))->Widget()->isVisible());
    lib.FreeTevrinDLL();
}

TEST_F(SysDictFrmTest, ADoubleClickOnACellChoosesItsText)
{
    FillSample();
    lib.InitTevrinDLL(app);
    const char* chosen = Open(0, {[&] {
        // An ASSERT in this lambda leaves only the step, not the test; the window would then stay
        // open and the script run out.
        auto* grid = Find<forms::TDBGrid>(Window(), "DBGrid1");
        // The cells' view (not one of its header views, which are item views too).
        auto* view = dynamic_cast<QTableView*>(grid->Widget());
        if (!view)
            view = grid->Widget()->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        // Row 1, column 1 is the code of the second value, so the result F shows that the clicked
        // cell counts and not the row's first column. The rectangle is in viewport coordinates,
        // hence the clicks go to the viewport.
        QRect cell = view->visualRect(view->model()->index(1, 1)); // 女 / F
        // As a window system delivers it: a click, then the second press as a double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }});
    EXPECT_STREQ(chosen, "F");
    lib.FreeTevrinDLL();
}

// Without a host application object (before InitTevrinDLL, after FreeTevrinDLL) the
// window runs on the library's own; a timer stands in for the user.
void CloseModalWindowSoon()
{
    // The call blocks in its modal loop, so the timer must be started beforehand. It polls every
    // 10 ms until a modal window exists, and goes through deleteLater because it is still emitting
    // its signal at that moment.
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

TEST_F(SysDictFrmTest, OpensOnTheLibrarysOwnApplicationObjectOutsideInitAndFree)
{
    FillSample();
    CloseModalWindowSoon();
    // Called directly and not through Open, which would put the script on the host's object.
    EXPECT_STREQ(lib.SysDictFrm(db.ConnectionText().c_str(), 0, owner), "");
    // Two rounds show that the library can be initialised again after it was freed.
    for (int round = 0; round < 2; ++round) {
        lib.InitTevrinDLL(app);
        EXPECT_STREQ(Open(0, {[] { PressKey(Qt::Key_Escape); }}), "");
        lib.FreeTevrinDLL();
    }
    // The host's object is no longer used: its script is left alone.
    app->steps.push_back([] { ADD_FAILURE() << "the host's application object ran the window"; });
    CloseModalWindowSoon();
    EXPECT_STREQ(lib.SysDictFrm(db.ConnectionText().c_str(), 0, owner), "");
    EXPECT_EQ(app->steps.size(), 1u);
    app->steps.clear();
    // One window before the first InitTevrinDLL, two from the rounds and one after the last
    // FreeTevrinDLL.
    EXPECT_EQ(owner->ComponentCount(), 4);
}

TEST_F(SysDictFrmTest, AConnectionThatFailsReachesTheHostAndLeavesTheHiddenWindow)
{
    lib.InitTevrinDLL(app);
    const std::string missing = dir.File("missing.db");
    // The first text names a file that does not exist and carries a password, which must not turn
    // up in the error message.
    const std::string texts[] = {"Provider=SQLite;Data Source=" + missing + ";Password=secret123", "", "Provider=Nope"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const int before = owner->ComponentCount();
        try {
            lib.SysDictFrm(text.c_str(), 0, owner);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_GT(std::strlen(e.what()), 10u);
            EXPECT_EQ(std::string(e.what()).find("secret123"), std::string::npos);
        }
        // The window is made before the connection is tried, so each failed call adds one hidden
        // component to the owner.
        ASSERT_EQ(owner->ComponentCount(), before + 1);
        EXPECT_FALSE(dynamic_cast<forms::TControl*>(Window())->Widget()->isVisible());
    }
    EXPECT_THROW(lib.SysDictFrm(nullptr, 0, owner), std::exception); // null reads as empty
    // SQLite by default creates a missing database file on opening; a failed call must not leave
    // one behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
    lib.FreeTevrinDLL();
}

TEST_F(SysDictFrmTest, ACallFromAnotherThreadIsRefusedAndTheProcessGoesOn)
{
    FillSample();
    lib.InitTevrinDLL(app);
    std::string error;
    // The exception has to be caught inside the thread, since one that leaves a thread's function
    // ends the process. The join comes before the checks, so error is read only after the thread
    // has finished writing it.
    std::thread([&] {
        try {
            lib.SysDictFrm(db.ConnectionText().c_str(), 0, owner);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }).join();
    EXPECT_FALSE(error.empty());
    // The refusal comes before a window is made, unlike a failed connection, which leaves one.
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_STREQ(Open(0, {[] { PressKey(Qt::Key_Escape); }}), "");
    lib.FreeTevrinDLL();
}

} // namespace
} // namespace tevrin::testing_support
