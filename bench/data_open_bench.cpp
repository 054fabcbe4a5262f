// Opening a query on the whole million-row dictionary, as the category load does, against
// the floor of the same fetch done directly: a raw sqlite3 loop in the same program that
// steps every row and reads all four columns. Prints the ratio of the two and what the
// client-side cursor keeps per row beyond the bytes of its texts.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_tables.h"
#include "platform/com/apartment.h"
#include "platform/data/ado.h"

namespace tevrin::bench {
namespace {

constexpr const char* kWholeTable = "Select * from S_SysDict Order by SQLID";
constexpr double kRatioTarget = 1.5;
constexpr double kBytesPerRowTarget = 64;

std::string Table()
{
    static const std::string path =
        CachedTable("dict-10000-categories-1m-rows-v1", TableShape{10'000, 1'000'000, {}});
    return path;
}

// Seconds per iteration of each benchmark's last run, and the cursor's memory.
std::map<std::string, double> seconds_per_iteration;
data::TCursorMemory cursor_memory;

class Stopwatch {
public:
    explicit Stopwatch(const std::string& name) : name_(name), start_(std::chrono::steady_clock::now()) {}
    void Stop(benchmark::State& state)
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        if (state.iterations() > 0)
            seconds_per_iteration[name_] = elapsed.count() / static_cast<double>(state.iterations());
    }

private:
    std::string name_;
    std::chrono::steady_clock::time_point start_;
};

// The data layer: open (fetching every row into the cursor), move to the last row and
// read its fields, as the category load does to learn the highest SQLID.
void BM_QueryOpenLast(benchmark::State& state)
{
    const std::string path = Table();
    auto* owner = new core::TComponent(nullptr);
    auto* connection = new data::TADOConnection(owner);
    connection->SetLoginPrompt(false);
    connection->SetConnectionString(ConnectionText(path));
    auto* query = new data::TADOQuery(owner);
    query->SetConnection(connection);
    query->SetSQL(kWholeTable);
    connection->Open();

    Stopwatch watch("ours");
    for (auto _ : state) {
        query->Close();
        query->Open();
        query->Last();
        benchmark::DoNotOptimize(query->FieldByName("SQLID")->AsInteger());
        benchmark::DoNotOptimize(query->FieldByName("ParentID")->AsInteger());
        benchmark::DoNotOptimize(query->FieldByName("HG")->AsString());
        benchmark::DoNotOptimize(query->FieldByName("BHG")->AsString());
    }
    watch.Stop(state);

    cursor_memory = query->CursorMemory();
    const double rows = static_cast<double>(cursor_memory.rows);
    state.counters["rows"] = rows;
    state.counters["cursor_bytes_per_row_beyond_texts"] =
        rows > 0 ? static_cast<double>(cursor_memory.allocated_bytes - cursor_memory.text_bytes) / rows : 0;
    core::TObject::Free(owner);
}

// The floor: the same query stepped and read directly.
void BM_RawSqliteLoop(benchmark::State& state)
{
    RawConnection connection(Table());
    Stopwatch watch("floor");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadEveryColumn(connection.Handle(), kWholeTable));
    watch.Stop(state);
}

BENCHMARK(BM_RawSqliteLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QueryOpenLast)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void PrintSummary()
{
    const auto ours = seconds_per_iteration.find("ours");
    const auto floor = seconds_per_iteration.find("floor");
    if (ours == seconds_per_iteration.end() || floor == seconds_per_iteration.end()) {
        std::printf("ratio: not measured in this run (a benchmark was filtered out)\n");
    } else {
        const double ratio = ours->second / floor->second;
        std::printf("open + fetch of 1,000,000 rows: ours %.1f ms, raw sqlite3 loop %.1f ms, ratio %.2fx "
                    "(target %.2fx: %s)\n",
                    ours->second * 1e3, floor->second * 1e3, ratio, kRatioTarget,
                    ratio <= kRatioTarget ? "met" : "MISSED");
    }
    if (cursor_memory.rows > 0) {
        const double rows = static_cast<double>(cursor_memory.rows);
        const double overhead = static_cast<double>(cursor_memory.allocated_bytes - cursor_memory.text_bytes) / rows;
        std::printf("cursor memory: %.1f MiB for %zu rows, of which %.1f MiB text; %.1f bytes per row beyond the "
                    "texts (target %.0f: %s)\n",
                    static_cast<double>(cursor_memory.allocated_bytes) / (1 << 20), cursor_memory.rows,
                    static_cast<double>(cursor_memory.text_bytes) / (1 << 20), overhead, kBytesPerRowTarget,
                    overhead <= kBytesPerRowTarget ? "met" : "MISSED");
    }
}

} // namespace
} // namespace tevrin::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // A data connection is made only on a thread that has entered the apartment.
    tevrin::com::CoInitialize();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    tevrin::bench::PrintSummary();
    benchmark::Shutdown();
    tevrin::com::CoUninitialize();
    return 0;
}
