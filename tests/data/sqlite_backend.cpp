// The SQLite backend of the dataset-level suite: a database file in a temporary folder,
// read back through a raw sqlite3 connection of the fixture's own.
#include <memory>

#include "backend.h"
#include "data_fixture.h"
#include "tests/support/temp_dir.h"

namespace tevrin::testing_support {
namespace {

class SqliteBackend : public Backend {
public:
    void CreateDictionary(TableKind kind) override
    {
        db_ = std::make_unique<SqliteDb>(dir_.File("dictionary.db"));
        db_->CreateDictionary(kind);
    }
    // SQLite needs no password; one is given all the same, to prove that none is shown.
    std::string ConnectionText() const override
    {
        return "Provider=SQLite;Data Source=" + db_->Path() + ";Password=" + Secret();
    }
    std::string Secret() const override { return "secret123"; }
    void Insert(const DictRow& row) override { db_->Insert(row); }
    void Exec(const std::string& sql) override { db_->Exec(sql); }
    std::vector<DictRow> Rows() override { return db_->Rows(); }
    bool GeneratesIntegerKey() const override { return true; }

private:
    TempDir dir_;
    std::unique_ptr<SqliteDb> db_;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(SQLite, DataBackendTest,
                         testing::Values(BackendParam{"SQLite", [] { return std::make_unique<SqliteBackend>(); }}),
                         BackendTestName);

} // namespace tevrin::testing_support
