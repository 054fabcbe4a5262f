#pragma once
// Many windows opened and freed in a row, with the process watched: what one kept window
// costs, samples of heap and resident memory after each freeing, and the check that they
// stay flat where a leak of one window per cycle would make them climb.
#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace tevrin::testing_support {

class SqliteDb;

// Opens one dictionary window with `owner` and runs it to its end.
using OpenWindow = std::function<void(core::TComponent* owner)>;

struct WindowCost {
    double heap = 0;     // bytes
    double resident = 0; // bytes
};

// Opens `windows` windows with one owner and gives what each costs while kept; then
// frees the owner. A few windows opened and freed first make what all windows share.
WindowCost MeasureKeptWindow(const OpenWindow& open, int windows);

struct CycleSamples {
    std::vector<double> heap;
    std::vector<double> resident;
};

// `cycles` times: a new owner, one window, the owner freed, then `after_free(cycle)`.
// Samples memory after each cycle from `warm_up` on.
CycleSamples RunCycles(const OpenWindow& open, int cycles, int warm_up,
                       const std::function<void(int cycle)>& after_free);

// Fails the test when heap or resident memory grew by more than a small part of one
// window per cycle (the growth over all sampled cycles, and the fitted slope).
void ExpectFlat(const CycleSamples& samples, const WindowCost& window);

// Runs what freed windows left for later (deferred deletions, queued events).
void SettleEvents();

// A dictionary of a few hundred rows: 20 categories of 15 values each.
void FillDictionary(SqliteDb& db);

} // namespace tevrin::testing_support
