// A host that keeps libTevrin.so loaded for a working day: hundreds of dictionary windows
// opened and freed through the loaded library, and the library loaded and unloaded again
// and again. Nothing may grow without bound or keep a connection open.
#include <QtCore/Qt>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "endurance_run.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/list_view.h"
#include "platform/forms/std_controls.h"
#include "tests/support/process_figures.h"
#include "tests/e2e/library_fixture.h"
#include "tests/support/scripted_application.h"
#include "tests/support/sqlite_db.h"
#include "tests/support/temp_dir.h"

namespace tevrin::testing_support {
namespace {

constexpr int kCycles = 200;
// RunCycles samples from this cycle on: cycles 20 to 199 give 180 samples, or 179 steps for the
// growth check.
constexpr int kWarmUp = 20;
constexpr int kKeptWindows = 10;
constexpr int kLoadCycles = 20;

// Whether the library's file is mapped into the process now.
bool LibraryMapped()
{
    // Linux lists each mapping of the process here with the path of its file, so one line with the
    // library's name is enough.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libTevrin.so") != std::string::npos)
            return true;
    return false;
}

// The library is a local of the test and not a member, so it is unloaded before the destructor
// frees the application object.
class LibraryEndurance : public ::testing::Test {
protected:
    LibraryEndurance() : db(dir.File("dictionary.db"))
    {
        db.CreateDictionary();
        FillDictionary(db);
        app = new ScriptedApplication();
    }
    ~LibraryEndurance() override { core::TObject::Free(app); }

    // One SysDictFrm call with the first category preselected, closed with Esc.
    void OpenAndEscape(LoadedLibrary& lib, core::TComponent* owner)
    {
        // Set anew for each call, so that every window has exactly one step, the Esc that ends it.
        app->steps = {[] { PressKey(Qt::Key_Escape); }};
        EXPECT_STREQ(lib.SysDictFrm(db.ConnectionText().c_str(), 0, owner), "");
        EXPECT_FALSE(app->script_ran_out) << "Esc did not close the window";
    }

    TempDir dir;
    SqliteDb db;
    ScriptedApplication* app;
};

TEST_F(LibraryEndurance, TwoHundredWindowsOpenedAndFreedLeaveMemoryAndDescriptorsFlat)
{
    LoadedLibrary lib;
    lib.InitTevrinDLL(app);
    const OpenWindow open = [&](core::TComponent* owner) { OpenAndEscape(lib, owner); };

    // Measured before the cycles because ExpectFlat takes its allowances as shares of these costs.
    // They must be above zero, or there would be no scale to judge growth by.
    const WindowCost window = MeasureKeptWindow(open, kKeptWindows);
    ASSERT_GT(window.heap, 0) << "a kept window costs nothing: the measurement is broken";
    ASSERT_GT(window.resident, 0) << "a kept window costs nothing: the measurement is broken";

    // Taken after the kept windows were freed, so descriptors that the first windows open for the
    // whole process are already in the baseline.
    const Descriptors descriptors = OpenDescriptors();
    const CycleSamples samples = RunCycles(open, kCycles, kWarmUp, [&](int cycle) {
        const Descriptors now = OpenDescriptors();
        // A failed ASSERT leaves only this lambda; RunCycles then sees the fatal failure and stops
        // the remaining cycles.
        ASSERT_EQ(now.size(), descriptors.size())
            << "after freeing the owner of window " << cycle << ", left open:\n" << NewDescriptors(descriptors, now);
    });
    ExpectFlat(samples, window);
    lib.FreeTevrinDLL();
}

TEST(LibraryLoadCycles, TwentyLoadsAndUnloadsLeaveAHealthyProcess)
{
    TempDir dir;
    SqliteDb db(dir.File("dictionary.db"));
    db.CreateDictionary();
    FillDictionary(db);
    auto* app = new ScriptedApplication();
    // If the library were already mapped, for instance linked into this binary, the check after
    // each unload would prove nothing.
    ASSERT_FALSE(LibraryMapped());
    // Filled after the first unload, so what the first load opens once for the process does not
    // count as a leak.
    std::optional<Descriptors> descriptors;
    for (int cycle = 0; cycle < kLoadCycles; ++cycle) {
        SCOPED_TRACE("load " + std::to_string(cycle));
        auto* owner = new core::TComponent(nullptr);
        int categories = -1;
        {
            // The inner block bounds the library's life: it is closed at the closing brace, after
            // the owner and its windows are gone.
            LoadedLibrary lib;
            lib.InitTevrinDLL(app);
            // Choose the first value of the preselected category with the select button.
            app->steps = {[&] {
                core::TComponent* window = LastWindow(owner);
                auto* list = Find<forms::TListView>(window, "LVCatalog");
                categories = list ? list->Items()->Count() : -1;
                auto* select = window ? dynamic_cast<forms::TButton*>(window->FindComponent("BtnSelect")) : nullptr;
                ASSERT_NE(select, nullptr);
                select->Click();
            }};
            // Copied into a string, because the returned text belongs to the window and goes with
            // the owner. Index 1 is category 2, whose first value has the id 100 * 2 + 1 = 201.
            const std::string chosen = lib.SysDictFrm(db.ConnectionText().c_str(), 1, owner);
            EXPECT_FALSE(app->script_ran_out) << "the select button did not close the window";
            EXPECT_EQ(chosen, "值201"); // the first value of the second category
            EXPECT_EQ(categories, 20);
            lib.FreeTevrinDLL();
            // Freed while the library is still mapped, since the window's destructors are the
            // library's code. The deferred deletions that follow need it for the same reason.
            core::TObject::Free(owner);
            SettleEvents();
        }
        SettleEvents();
        EXPECT_FALSE(LibraryMapped()) << "dlclose left the library loaded";
        const Descriptors now = OpenDescriptors();
        if (!descriptors)
            descriptors = now;
        EXPECT_EQ(now.size(), descriptors->size()) << "left open after unloading:\n" << NewDescriptors(*descriptors, now);
        // Stops at the first load that fails, so that one fault is not reported again for the
        // loads after it.
        if (HasFailure())
            break;
    }
    core::TObject::Free(app);
}

} // namespace
} // namespace tevrin::testing_support
