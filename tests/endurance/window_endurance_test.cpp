// The same working day in one module: the dictionary window opened through the call behind
// SysDictFrm two hundred times, each closed with Esc and freed with its owner. In process
// the window's own counter of SQLID cells is reachable: every cell made is freed once.
#include <QtCore/Qt>

#include <gtest/gtest.h>

#include "dictionary/sys_dict_form.h"
#include "dictionary/sys_dict_frm.h"
#include "endurance_run.h"
#include "tests/support/process_figures.h"
#include "tests/support/scripted_application.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/temp_dir.h"

namespace tevrin::testing_support {
namespace {

constexpr int kCycles = 200;
constexpr int kWarmUp = 20;
constexpr int kKeptWindows = 10;
constexpr int kCategories = 20;

TEST(WindowEndurance, EveryCellAndConnectionOfAFreedWindowIsGone)
{
    TempDir dir;
    SqliteDb db(dir.File("dictionary.db"));
    db.CreateDictionary();
    FillDictionary(db);
    auto* app = new ScriptedApplication();
    app->MakeCurrent();

    const int cells_at_start = dictionary::LiveSqlidCells();
    int cells_while_open = -1;
    const OpenWindow open = [&](core::TComponent* owner) {
        app->steps = {[&] {
                          cells_while_open = dictionary::LiveSqlidCells();
                          PressKey(Qt::Key_Escape);
                      }};
        EXPECT_STREQ(dictionary::OpenDictionary(db.ConnectionText().c_str(), 0, owner), "");
        EXPECT_FALSE(app->script_ran_out) << "Esc did not close the window";
    };

    const WindowCost window = MeasureKeptWindow(open, kKeptWindows);
    ASSERT_GT(window.heap, 0) << "a kept window costs nothing: the measurement is broken";
    EXPECT_EQ(dictionary::LiveSqlidCells(), cells_at_start);

    const Descriptors descriptors = OpenDescriptors();
    const CycleSamples samples = RunCycles(open, kCycles, kWarmUp, [&](int cycle) {
        SCOPED_TRACE("window " + std::to_string(cycle));
        ASSERT_EQ(cells_while_open, cells_at_start + kCategories) << "one cell per category while the window runs";
        ASSERT_EQ(dictionary::LiveSqlidCells(), cells_at_start) << "cells left after freeing the owner";
        const Descriptors now = OpenDescriptors();
        ASSERT_EQ(now.size(), descriptors.size()) << "left open after freeing the owner:\n" << NewDescriptors(descriptors, now);
        cells_while_open = -1;
    });
    ExpectFlat(samples, window);

    app->Release();
    core::TObject::Free(app);
}

} // namespace
} // namespace tevrin::testing_support
