// The value grid over large categories: reloading a category's values (the category list's
// change handler: close, set the SQL text, open, the read-only rule) against the raw
// sqlite3 loop for the same query; and the grid showing a category of 100,000 values
// (reload plus first paint, offscreen).
#include <cstdio>
#include <stdexcept>
#include <string>

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "bench_tables.h"
#include "bench_window.h"
#include "dictionary/texts.h"

namespace tevrin::bench {

namespace {

using dictionary::TfmSysDict;

// Category 1 holds 10,000 values, category 2 100,000, category 3 ten.
const std::string& Table()
{
    static const std::string path = CachedTable("grid-10k-100k-values-v1", TableShape{3, 0, {10000, 100000, 10}});
    return path;
}

int CategoryIndexOf(int values)
{
    return values == 10000 ? 0 : 1;
}

std::string ValueQuery(int category_id)
{
    char sql[96];
    std::snprintf(sql, sizeof sql, dictionary::texts::kValueQueryFormat, category_id);
    return sql;
}

// The change handler, as the list calls it while the category is selected.
void Reload(TfmSysDict& form)
{
    form.LVCatalogChange(form.LVCatalog, form.LVCatalog->Selected(), forms::TItemChange::ctState);
}

// A shown window with the category of `values` values selected.
struct OpenWindow {
    explicit OpenWindow(int values)
        : owner(new core::TComponent(nullptr)),
          form(MakeWindow(owner, ConnectionText(Table()), CategoryIndexOf(values)))
    {
        if (!ShowAndPaint(*form))
            throw std::runtime_error("the window was never painted");
    }
    ~OpenWindow()
    {
        core::TObject::Free(owner);
        Settle();
    }
    core::TComponent* owner;
    TfmSysDict* form;
};

void BM_ValueReload(benchmark::State& state)
{
    const int values = static_cast<int>(state.range(0));
    try {
        OpenWindow window(values);
        for (auto _ : state)
            Reload(*window.form);
        if (window.form->ADOList->RecordCount() != values || window.form->DBGrid1->ReadOnly())
            state.SkipWithError("the reload did not give the category's values");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The floor: the same query on an open connection, every column of every row read.
void BM_RawValueQuery(benchmark::State& state)
{
    const int values = static_cast<int>(state.range(0));
    RawConnection db(Table());
    const std::string sql = ValueQuery(CategoryIndexOf(values) + 1);
    for (auto _ : state)
        if (ReadEveryColumn(db.Handle(), sql) != static_cast<std::size_t>(values))
            state.SkipWithError("the table does not hold the expected values");
}

void BM_GridShow(benchmark::State& state)
{
    const int values = static_cast<int>(state.range(0));
    try {
        OpenWindow window(values);
        QWidget* grid = window.form->DBGrid1->Widget();
        for (auto _ : state) {
            Reload(*window.form);
            QPixmap painted = grid->grab();
            benchmark::DoNotOptimize(painted);
        }
        if (window.form->ADOList->RecordCount() != values)
            state.SkipWithError("the reload did not give the category's values");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_ValueReload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawValueQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridShow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void PrintSummary(const Results& results)
{
    PrintRatio(results, "Reloading a category of 10,000 values", "BM_ValueReload/10000/real_time",
               "BM_RawValueQuery/10000/real_time", 1.3);
    PrintRatio(results, "Reloading a category of 100,000 values", "BM_ValueReload/100000/real_time",
               "BM_RawValueQuery/100000/real_time", 1.3);
    const double show = Seconds(results, "BM_GridShow/100000/real_time");
    if (show > 0)
        std::printf("The grid showing a category of 100,000 values (reload and first paint): %.2f ms\n", show * 1e3);
}

} // namespace tevrin::bench
