// The cost of opening the dictionary window over large tables, against the floor of the
// same work done directly; and the memory that each window left hidden keeps.
//
// Opening: the window made from its layout, the connection text set, the category load,
// the first category preselected with its values loaded, shown until it is painted.
// Floor: the same three queries read with sqlite3 (every column of every row), plus a
// plain QListWidget in icon mode filled with the same captions and painted once.
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QtGui/QBackingStore>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QListWidget>

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "bench_tables.h"
#include "bench_window.h"
#include "dictionary/texts.h"
#include "resources/dictionary_resources.h"
#include "tests/support/process_figures.h"

namespace tevrin::bench {

namespace {

using dictionary::TfmSysDict;

constexpr int kTotalRows = 1'000'000;
constexpr int kRetainedWindows = 100;

// A million rows, the values spread round robin over `categories` categories.
std::string Table(int categories)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[categories];
    if (path.empty())
        path = CachedTable("dict-" + std::to_string(categories) + "-categories-1m-rows-v1",
                           TableShape{categories, kTotalRows, {}});
    return path;
}

// SysDictFrm's steps up to its modal run, the first category preselected, then the window
// shown until it has been painted.
TfmSysDict* OpenWindow(core::TComponent* owner, const std::string& connection_text)
{
    TfmSysDict* form = MakeWindow(owner, connection_text, 0);
    if (!ShowAndPaint(*form))
        throw std::runtime_error("the window was never painted");
    return form;
}

void BM_WindowOpen(benchmark::State& state)
{
    const int categories = static_cast<int>(state.range(0));
    const std::string text = ConnectionText(Table(categories));
    try {
        for (auto _ : state) {
            auto* owner = new core::TComponent(nullptr);
            TfmSysDict* form = OpenWindow(owner, text);
            state.PauseTiming();
            if (form->LVCatalog->Items()->Count() != categories || !form->ADOList->Active())
                state.SkipWithError("the window did not load the table");
            core::TObject::Free(owner);
            Settle();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// What the floor's list shows: the category rows' captions, and the first one's SQLID.
struct Categories {
    std::vector<int> ids;
    QStringList captions;
};

// The three queries of opening a window, read directly.
Categories ReadLikeTheWindow(::sqlite3* db)
{
    int last_id = 0;
    ReadEveryColumn(db, dictionary::texts::kWholeTableQuery,
                    [&](::sqlite3_stmt* row) { last_id = sqlite3_column_int(row, 0); });
    benchmark::DoNotOptimize(last_id);
    Categories categories;
    ReadEveryColumn(db, dictionary::texts::kCategoryQuery, [&](::sqlite3_stmt* row) {
        categories.ids.push_back(sqlite3_column_int(row, 0));
        categories.captions.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                                                        sqlite3_column_bytes(row, 2)));
    });
    if (!categories.ids.empty()) {
        char sql[96];
        std::snprintf(sql, sizeof sql, dictionary::texts::kValueQueryFormat, categories.ids.front());
        ReadEveryColumn(db, sql);
    }
    return categories;
}

// The window's own category icon, from the resources compiled into the dictionary.
const QIcon& CategoryIcon()
{
    static const QIcon icon = [] {
        resources::RegisterDictionaryResources();
        const QPixmap pixmap(":/icons/category.xpm");
        if (pixmap.isNull())
            throw std::runtime_error("the category icon is not in the resources");
        return QIcon(pixmap);
    }();
    return icon;
}

std::unique_ptr<QListWidget> PaintPlainIconList(const QStringList& captions)
{
    const QIcon& icon = CategoryIcon();
    auto list = std::make_unique<QListWidget>();
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    list->resize(180, 367); // the window's list at its design size
    for (const QString& caption : captions)
        new QListWidgetItem(icon, caption, list.get());
    QPixmap painted = list->grab();
    benchmark::DoNotOptimize(painted);
    return list;
}

void BM_Floor(benchmark::State& state)
{
    const std::string path = Table(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::optional<RawConnection> db(std::in_place, path);
        Categories categories = ReadLikeTheWindow(db->Handle());
        std::unique_ptr<QListWidget> list = PaintPlainIconList(categories.captions);
        state.PauseTiming();
        list.reset();
        db.reset();
        Settle();
        state.ResumeTiming();
    }
}

// The floor's two parts alone, to see where the time goes.
void BM_FloorSqliteOnly(benchmark::State& state)
{
    const std::string path = Table(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RawConnection db(path);
        benchmark::DoNotOptimize(ReadLikeTheWindow(db.Handle()));
    }
}

void BM_FloorIconListOnly(benchmark::State& state)
{
    QStringList captions;
    {
        RawConnection db(Table(static_cast<int>(state.range(0))));
        captions = ReadLikeTheWindow(db.Handle()).captions;
    }
    for (auto _ : state) {
        std::unique_ptr<QListWidget> list = PaintPlainIconList(captions);
        state.PauseTiming();
        list.reset();
        Settle();
        state.ResumeTiming();
    }
}

// Memory that hidden windows keep: 100 calls with one owner, each window loaded, shown,
// painted and hidden again as SysDictFrm leaves it. Then, on the last window, what its
// list items and its query cursors free when they go, next to what the cursors report.
struct KeptWindows {
    double rss = 0, heap = 0, sqlite = 0; // per window
    double list_items = 0;                // heap freed by clearing the last window's list
    double cursors_freed = 0;             // heap freed by closing its two queries
    double cursors_reported = 0;          // what the two cursors say they hold
    double backing_store = 0;             // the last window's painted image, kept while hidden
};

KeptWindows MeasureKeptWindows(const std::string& connection_text)
{
    // A first window makes what every later one shares (fonts, style, icon cache).
    auto* warm_up = new core::TComponent(nullptr);
    OpenWindow(warm_up, connection_text)->Hide();
    core::TObject::Free(warm_up);
    Settle();
    testing_support::TrimHeap();

    const double rss_before = double(testing_support::ResidentBytes());
    const double heap_before = double(testing_support::HeapInUse());
    const double sqlite_before = double(sqlite3_memory_used());
    auto* owner = new core::TComponent(nullptr);
    TfmSysDict* last = nullptr;
    for (int i = 0; i < kRetainedWindows; ++i) {
        last = OpenWindow(owner, connection_text);
        last->Hide();
        Settle();
    }
    testing_support::TrimHeap();
    KeptWindows kept;
    kept.rss = (double(testing_support::ResidentBytes()) - rss_before) / kRetainedWindows;
    kept.heap = (double(testing_support::HeapInUse()) - heap_before) / kRetainedWindows;
    kept.sqlite = (double(sqlite3_memory_used()) - sqlite_before) / kRetainedWindows;

    if (const QBackingStore* store = last->Widget()->backingStore()) {
        const double ratio = last->Widget()->devicePixelRatioF();
        kept.backing_store = store->size().width() * ratio * store->size().height() * ratio * 4;
    }
    double heap = double(testing_support::HeapInUse());
    last->LVCatalog->Items()->Clear();
    Settle();
    kept.list_items = heap - double(testing_support::HeapInUse());

    kept.cursors_reported = double(last->ADOMain->CursorMemory().allocated_bytes) +
                            double(last->ADOList->CursorMemory().allocated_bytes);
    heap = double(testing_support::HeapInUse());
    last->ADOMain->Close();
    last->ADOList->Close();
    Settle();
    kept.cursors_freed = heap - double(testing_support::HeapInUse());

    core::TObject::Free(owner);
    Settle();
    return kept;
}

std::optional<KeptWindows> kept_large, kept_empty;

void BM_RetainedWindows(benchmark::State& state)
{
    const std::string large = ConnectionText(Table(static_cast<int>(state.range(0))));
    const std::string empty = ConnectionText(CachedTable("dict-empty-v1", TableShape{}));
    for (auto _ : state) {
        kept_large = MeasureKeptWindows(large);
        kept_empty = MeasureKeptWindows(empty);
        state.counters["rss_per_window"] = kept_large->rss;
        state.counters["heap_per_window"] = kept_large->heap;
    }
}

BENCHMARK(BM_WindowOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Floor)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorSqliteOnly)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorIconListOnly)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetainedWindows)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void PrintSummary(const Results& results)
{
    for (int categories : {100, 10000}) {
        const std::string arg = "/" + std::to_string(categories) + "/real_time";
        PrintRatio(results, "Opening the window, " + std::to_string(categories) + " categories, 1,000,000 rows",
                   "BM_WindowOpen" + arg, "BM_Floor" + arg, 1.3);
    }
    if (!kept_large || !kept_empty)
        return;
    const KeptWindows& k = *kept_large;
    const double rest = k.heap - k.sqlite - k.list_items - k.cursors_freed - k.backing_store;
    std::printf("Each of %d hidden windows over 10,000 categories and 1,000,000 rows keeps %.0f KiB resident, "
                "%.0f KiB of heap (a window over an empty table: %.0f KiB resident, %.0f KiB of heap). Of that:\n"
                "  its open SQLite connection (page cache, schema, statements): %.0f KiB (empty table: %.0f KiB)\n"
                "  its 10,000 category items with their SQLID cells and the view's place for each: %.0f KiB "
                "(%.0f bytes an item)\n"
                "  its two query cursors: %.0f KiB freed on closing; they report %.0f KiB\n"
                "  its backing store (the painted window, which Qt keeps while it is hidden): %.0f KiB\n"
                "  the rest (widgets, components, the grid): %.0f KiB\n",
                kRetainedWindows, k.rss / 1024, k.heap / 1024, kept_empty->rss / 1024, kept_empty->heap / 1024,
                k.sqlite / 1024, kept_empty->sqlite / 1024, k.list_items / 1024, k.list_items / 10000,
                k.cursors_freed / 1024, k.cursors_reported / 1024, k.backing_store / 1024, rest / 1024);
}

} // namespace tevrin::bench
