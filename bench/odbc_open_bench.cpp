// The cost of opening a whole 100,000-row dictionary table through ODBC on a local
// PostgreSQL server, against psql's own fetch of the same query in the same run.
//
// Ours: a TADOQuery on an open TADOConnection, "Select * from S_SysDict Order by SQLID",
// closed and opened again (every row fetched into the dataset's cursor). Also the provider
// alone (Session::Query into a sink that only counts), to show where the time goes.
// Floor: psql -At over the same TCP connection kind, output discarded, less psql's own
// start-up and login (the same run with "select 1").
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "platform/data/ado.h"
#include "tests/support/postgres_server.h"

namespace tevrin::bench {

namespace {

using testing_support::PostgresServer;

constexpr int kRows = 100'000;
constexpr const char* kWholeTable = "Select * from S_SysDict Order by SQLID";
constexpr double kTarget = 2.5;

PostgresServer& Server()
{
    static bool loaded = false;
    PostgresServer& pg = PostgresServer::Shared();
    if (!loaded) {
        pg.CreateDictionary();
        pg.Sql("INSERT INTO S_SysDict SELECT i, CASE WHEN i <= 100 THEN -1 ELSE i % 100 + 1 END, '字典值' || i, "
               "CASE WHEN i % 3 = 0 THEN NULL ELSE 'B' || i END FROM generate_series(1, " +
               std::to_string(kRows) + ") AS i; ANALYZE S_SysDict;");
        loaded = true;
    }
    return pg;
}

class CountingSink : public data::RowSink {
public:
    std::int64_t rows = 0, cells = 0;
    void Columns(std::vector<data::ColumnInfo>) override {}
    void BeginRow() override { ++rows; }
    void Null() override { ++cells; }
    void Integer(std::int64_t) override { ++cells; }
    void Float(double) override { ++cells; }
    void Text(const char*, std::size_t) override { ++cells; }
    void EndRow() override {}
};

void BM_OdbcQueryOpen(benchmark::State& state)
{
    try {
        PostgresServer& pg = Server();
        auto* owner = new core::TComponent(nullptr);
        auto* connection = new data::TADOConnection(owner);
        connection->SetConnectionString(pg.ConnectionText());
        auto* query = new data::TADOQuery(owner);
        query->SetConnection(connection);
        query->SetSQL(kWholeTable);
        query->Open(); // connects; the timed opens reuse the connection as a window does
        for (auto _ : state) {
            query->Close();
            query->Open();
            if (query->RecordCount() != kRows) state.SkipWithError("the query did not fetch every row");
        }
        core::TObject::Free(owner);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_OdbcQueryOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OdbcSessionQuery(benchmark::State& state)
{
    try {
        PostgresServer& pg = Server();
        auto session = data::OpenSession(pg.ConnectionText(), {});
        for (auto _ : state) {
            CountingSink sink;
            session->Query(kWholeTable, sink);
            if (sink.rows != kRows || sink.cells != 4 * kRows) state.SkipWithError("the query did not give every row");
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_OdbcSessionQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunPsql(benchmark::State& state, const std::string& sql)
{
    try {
        PostgresServer& pg = Server();
        // The same way in as the ODBC driver: TCP to the loopback address with a password.
        setenv("PGPASSWORD", pg.Password().c_str(), 1);
        const std::vector<std::string> argv = {
            pg.PsqlCommand().front(), "-X", "-h", "127.0.0.1", "-p", std::to_string(pg.Port()), "-U", pg.User(),
            "-d", pg.Database(), "-At", "-c", sql, "-o", "/dev/null"};
        for (auto _ : state) {
            auto result = testing_support::RunProgram(argv);
            if (result.exit_code != 0) state.SkipWithError(("psql failed: " + result.errors).c_str());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_PsqlWholeTable(benchmark::State& state)
{
    RunPsql(state, kWholeTable);
}
BENCHMARK(BM_PsqlWholeTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PsqlStartup(benchmark::State& state)
{
    RunPsql(state, "select 1");
}
BENCHMARK(BM_PsqlStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void PrintSummary(const Results& results)
{
    const double whole = Seconds(results, "BM_PsqlWholeTable/real_time");
    const double startup = Seconds(results, "BM_PsqlStartup/real_time");
    if (whole <= 0 || startup <= 0) {
        std::printf("psql's floor not measured in this run\n");
        return;
    }
    const double floor = whole - startup;
    std::printf("psql fetch of %d rows: %.2f ms (%.2f ms run less %.2f ms start-up)\n", kRows, floor * 1e3,
                whole * 1e3, startup * 1e3);
    // The dataset's open is what the target is for; the provider alone shows its share.
    const double open = Seconds(results, "BM_OdbcQueryOpen/real_time");
    const double provider = Seconds(results, "BM_OdbcSessionQuery/real_time");
    if (provider > 0)
        std::printf("provider alone (Session::Query, counting sink): %.2f ms, %.2fx psql\n", provider * 1e3,
                    provider / floor);
    if (open <= 0) {
        std::printf("TADOQuery open: not measured in this run\n");
        return;
    }
    const double ratio = open / floor;
    std::printf("TADOQuery open of the whole table: %.2f ms, %.2fx psql (target %.1fx: %s)\n", open * 1e3, ratio,
                kTarget, ratio <= kTarget ? "met" : "MISSED");
}

} // namespace tevrin::bench
