// The PostgreSQL backend of the dataset-level suite: the process's shared throw-away
// server reached through ODBC, read back through psql over the server's socket.
#include <memory>

#include "tests/data/backend.h"
#include "tests/data/data_fixture.h"
#include "tests/support/postgres_server.h"

namespace tevrin::testing_support {
namespace {

class PostgresBackend : public Backend {
public:
    PostgresBackend() : pg_(PostgresServer::Shared())
    {
        if (!pg_.Running()) pg_.Start();
    }
    // 64-bit integers, as the embedded provider's, so that both hold the same values.
    void CreateDictionary(TableKind kind) override
    {
        pg_.CreateDictionary(kind, PostgresServer::IntegerWidth::Bits64);
    }
    std::string ConnectionText() const override { return pg_.ConnectionText(); }
    std::string Secret() const override { return pg_.Password(); }
    void Insert(const DictRow& row) override { pg_.Insert(row); }
    void Exec(const std::string& sql) override { pg_.Sql(sql); }
    std::vector<DictRow> Rows() override { return pg_.Rows(); }
    // An INTEGER PRIMARY KEY is a plain integer column there: no key comes by itself.
    bool GeneratesIntegerKey() const override { return false; }

private:
    PostgresServer& pg_;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(PostgreSQL, DataBackendTest,
                         testing::Values(BackendParam{"PostgreSQL", [] { return std::make_unique<PostgresBackend>(); }}),
                         BackendTestName);

} // namespace tevrin::testing_support
