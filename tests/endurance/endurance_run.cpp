#include "endurance_run.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmapCache>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/process_figures.h"
#include "tests/support/sqlite_db.h"

namespace tevrin::testing_support {

namespace {

// A leak of one window per cycle grows memory by one window per cycle. These are the
// parts of that which fail the test: small enough to catch a leak of a tenth of a window
// in the heap, loose enough for the allocator's and Qt's caches to settle.
constexpr double kHeapShareOfWindow = 0.1;
constexpr double kResidentShareOfWindow = 0.2;

struct Sample {
    double heap;
    double resident;
};

Sample TakeSample()
{
    SettleEvents();
    // Qt's style and icons keep painted pieces (scroll bars, scaled icons) in a pixmap cache
    // keyed by the palette, and every window's list has a palette of its own: the cache
    // fills up to its bound (10 MiB) over thousands of windows, and its index of key texts
    // is only emptied by its own 30-second timer. That is Qt's cache, not the windows'.
    QPixmapCache::clear();
    TrimHeap();
    return {static_cast<double>(HeapInUse()), static_cast<double>(ResidentBytes())};
}

} // namespace

void SettleEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

WindowCost MeasureKeptWindow(const OpenWindow& open, int windows)
{
    // The first windows make what every later one shares (fonts, style, the icon).
    for (int i = 0; i < 3; ++i) {
        auto* owner = new core::TComponent(nullptr);
        open(owner);
        core::TObject::Free(owner);
        SettleEvents();
    }
    const Sample before = TakeSample();
    auto* owner = new core::TComponent(nullptr);
    for (int i = 0; i < windows; ++i)
        open(owner);
    const Sample after = TakeSample();
    core::TObject::Free(owner);
    SettleEvents();
    return {(after.heap - before.heap) / windows, (after.resident - before.resident) / windows};
}

CycleSamples RunCycles(const OpenWindow& open, int cycles, int warm_up,
                       const std::function<void(int cycle)>& after_free)
{
    CycleSamples samples;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        auto* owner = new core::TComponent(nullptr);
        open(owner);
        core::TObject::Free(owner);
        SettleEvents();
        after_free(cycle);
        if (::testing::Test::HasFatalFailure())
            return samples;
        if (cycle >= warm_up) {
            const Sample sample = TakeSample();
            samples.heap.push_back(sample.heap);
            samples.resident.push_back(sample.resident);
        }
    }
    return samples;
}

void ExpectFlat(const CycleSamples& samples, const WindowCost& window)
{
    ASSERT_GE(samples.heap.size(), 2u);
    const double steps = static_cast<double>(samples.heap.size() - 1);
    struct Series {
        const char* what;
        const std::vector<double>& values;
        double window_bytes;
        double share;
    };
    for (const Series& s : {Series{"heap in use", samples.heap, window.heap, kHeapShareOfWindow},
                            Series{"resident memory", samples.resident, window.resident, kResidentShareOfWindow}}) {
        SCOPED_TRACE(s.what);
        const double allowed_per_cycle = s.window_bytes * s.share;
        const double growth = s.values.back() - s.values.front();
        const double slope = Slope(s.values);
        std::printf("%s: one kept window %.0f KiB; over %.0f cycles %+.0f KiB, %+.2f KiB per cycle\n", s.what,
                    s.window_bytes / 1024, steps, growth / 1024, slope / 1024);
        EXPECT_LT(growth, allowed_per_cycle * steps)
            << "grew by " << growth / 1024 << " KiB over " << steps << " cycles; one kept window costs "
            << s.window_bytes / 1024 << " KiB";
        EXPECT_LT(slope, allowed_per_cycle) << "grows by " << slope / 1024 << " KiB per cycle";
    }
}

void FillDictionary(SqliteDb& db)
{
    db.Exec("BEGIN");
    for (int c = 1; c <= 20; ++c) {
        db.Insert(c, -1, "类别" + std::to_string(c));
        for (int v = 1; v <= 15; ++v) {
            const int id = 100 * c + v;
            db.Insert(id, c, "值" + std::to_string(id), "V" + std::to_string(id));
        }
    }
    db.Exec("COMMIT");
}

} // namespace tevrin::testing_support
