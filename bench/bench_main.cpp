// main() for the GUI benchmarks: one QApplication made through the class library as a
// host makes it (offscreen unless the environment names a platform), the apartment that
// data connections need, then Google Benchmark with a reporter that keeps the times.
#include "bench_main.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/com/apartment.h"
#include "platform/forms/application.h"
#include "platform/forms/unit.h"

namespace tevrin::bench {

namespace {

// Copies finished runs into the caller's map before the console reporter prints them. The map is
// held by reference and must outlive the reporter.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    explicit KeepingReporter(Results& results) : results_(results) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Adjusted times are per iteration in the run's own unit, so 250 ms / 1000 gives 0.25 s. A
        // failed run adds no entry; repetitions share a name and overwrite each other, while
        // aggregates have a suffix such as _median.
        for (const Run& run : runs)
            if (!run.error_occurred)
                results_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

private:
    Results& results_;
};

} // namespace

double Seconds(const Results& results, const std::string& name)
{
    // The median exists only when repetitions were aggregated, so the plain name is the fallback.
    for (const std::string& key : {name + "_median", name})
        if (auto it = results.find(key); it != results.end())
            return it->second;
    return 0;
}

void PrintRatio(const Results& results, const std::string& label, const std::string& ours,
                const std::string& floor, double target)
{
    const double ours_s = Seconds(results, ours);
    const double floor_s = Seconds(results, floor);
    // Zero stands for no kept time; leaving here also avoids dividing by it.
    if (ours_s <= 0 || floor_s <= 0) {
        std::printf("%s: not measured in this run (%s or %s filtered out)\n", label.c_str(), ours.c_str(),
                    floor.c_str());
        return;
    }
    const double ratio = ours_s / floor_s;
    std::printf("%s: ours %.2f ms, floor %.2f ms, ratio %.2fx (target %.2fx: %s)\n", label.c_str(), ours_s * 1e3,
                floor_s * 1e3, ratio, target, ratio <= target ? "met" : "MISSED");
}

} // namespace tevrin::bench

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment. Qt reads the variable when the
    // application is made, so it is set first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Takes the flags it recognises out of argv before the application gets the rest.
    benchmark::Initialize(&argc, argv);
    tevrin::com::CoInitialize();
    tevrin::forms::StartUp(false);
    tevrin::forms::Application->Initialize(argc, argv);

    tevrin::bench::Results results;
    tevrin::bench::KeepingReporter reporter(results);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    tevrin::bench::PrintSummary(results);
    std::fflush(stdout);

    benchmark::Shutdown();
    // The library and the apartment are left in the reverse order of entry.
    tevrin::forms::ShutDown();
    tevrin::com::CoUninitialize();
    return 0;
}
