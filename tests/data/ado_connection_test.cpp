// The connection component: the apartment it needs, when it opens, and that changing or
// freeing it never leaves a query writing to a database other than the one it read.
#include <thread>

#include "data_fixture.h"
#include "platform/core/exception.h"
#include "tests/support/temp_dir.h"

namespace tevrin::testing_support {
namespace {

using data::TADOConnection;
using data::TADOQuery;

// Runs TADOConnection and TADOQuery against two SQLite files that differ only in the HG text of
// their single row, so the text a query reads tells which database answered. The fixture sets up
// the apartment on the test's thread, and the components are made under owner_, which must go
// before the apartment does. The tests follow the connection from its construction through opening
// and closing to the freeing of either side while the other lives on.
class AdoConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the TADOConnection constructor throws on a thread without an
        // apartment.
        com::CoInitialize();
        first_ = MakeDatabase("first.db", "first");
        second_ = MakeDatabase("second.db", "second");
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the owner and its components would go only after
        // CoUninitialize.
        owner_.reset();
        com::CoUninitialize();
    }
    std::string MakeDatabase(const std::string& name, const std::string& hg)
    {
        SqliteDb db(dir_.File(name));
        db.CreateDictionary();
        db.Insert(1, -1, hg);
        return db.ConnectionText();
    }
    // Returns the query closed, so each test decides when the connection is first needed.
    TADOQuery* MakeQuery(TADOConnection* connection)
    {
        auto* query = new TADOQuery(owner_->get());
        query->SetConnection(connection);
        query->SetSQL("Select * from S_SysDict");
        return query;
    }

    // Declared first and so destroyed last: the directory outlasts whatever still uses the files
    // in it.
    TempDir dir_;
    std::string first_, second_;
    std::unique_ptr<Owner> owner_ = std::make_unique<Owner>();
};

TEST_F(AdoConnectionTest, NeedsTheApartmentOnItsThread)
{
    std::string message;
    // A count can never be -1, so the 0 expected below also proves that the thread got as far as
    // counting.
    int components = -1;
    // The fixture's CoInitialize covers only the test's own thread, so this new one has no
    // apartment. The join makes it safe to read both locals afterwards.
    std::thread([&] {
        // Caught inside the thread, because an exception that leaves a thread function ends the
        // process. If nothing is thrown, message stays empty and the search for its text fails the
        // test.
        try {
            new TADOConnection(owner_->get());
        } catch (const core::EInvalidOperation& e) {
            message = e.what();
        }
        components = owner_->get()->ComponentCount();
    }).join();
    EXPECT_NE(message.find("data connection"), std::string::npos) << message;
    EXPECT_EQ(components, 0); // refused before it joined its owner

    auto* connection = new TADOConnection(owner_->get());
    EXPECT_EQ(connection->Owner(), owner_->get());
}

TEST_F(AdoConnectionTest, FirstQueryThatOpensOpensTheConnection)
{
    auto* connection = new TADOConnection(owner_->get());
    connection->SetLoginPrompt(false);
    connection->SetConnectionString(first_);
    TADOQuery* query = MakeQuery(connection);
    // Setting the text and attaching a query open nothing yet.
    EXPECT_FALSE(connection->Connected());
    query->Open();
    EXPECT_TRUE(connection->Connected());
    EXPECT_EQ(query->FieldByName("HG")->AsString(), "first");
}

TEST_F(AdoConnectionTest, NewConnectionTextClosesTheConnectionAndItsQueries)
{
    auto* connection = new TADOConnection(owner_->get());
    connection->SetConnectionString(first_);
    TADOQuery* query = MakeQuery(connection);
    query->Open();
    // An edit left pending on purpose. Changing the connection text must drop it: it may be stored
    // neither in first.db nor in second.db, which the last two checks read back.
    query->FieldByName("HG")->SetAsString("never stored");

    connection->SetConnectionString(second_);
    EXPECT_FALSE(connection->Connected());
    EXPECT_FALSE(query->Active());
    query->Open();
    EXPECT_EQ(query->FieldByName("HG")->AsString(), "second");
    EXPECT_EQ(SqliteDb(dir_.File("first.db")).Rows().front().hg, "first");
}

TEST_F(AdoConnectionTest, ClosingTheConnectionClosesItsQueries)
{
    auto* connection = new TADOConnection(owner_->get());
    connection->SetConnectionString(first_);
    TADOQuery* a = MakeQuery(connection);
    TADOQuery* b = MakeQuery(connection);
    a->Open();
    b->Open();
    connection->Close();
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    a->Open(); // and the next query opens it again
    EXPECT_TRUE(connection->Connected());
}

TEST_F(AdoConnectionTest, WithoutKeepConnectionTheLastQueryToCloseClosesIt)
{
    auto* connection = new TADOConnection(owner_->get());
    connection->SetConnectionString(first_);
    connection->SetKeepConnection(false);
    TADOQuery* a = MakeQuery(connection);
    TADOQuery* b = MakeQuery(connection);
    a->Open();
    b->Open();
    // With two queries open, closing one must leave the connection up for the other; it goes down
    // when the second closes.
    a->Close();
    EXPECT_TRUE(connection->Connected());
    b->Close();
    EXPECT_FALSE(connection->Connected());
}

TEST_F(AdoConnectionTest, FreeingTheConnectionClosesItsQueries)
{
    auto* connection = new TADOConnection(owner_->get());
    connection->SetConnectionString(first_);
    TADOQuery* query = MakeQuery(connection);
    query->Open();
    core::TObject::Free(connection);
    EXPECT_FALSE(query->Active());
    // The query outlives its connection, so its pointer has to be cleared; Open then reports the
    // lack of a connection instead of reaching a freed object.
    EXPECT_EQ(query->Connection(), nullptr);
    ExpectDatabaseError([&] { query->Open(); }, {"no connection"});
}

TEST_F(AdoConnectionTest, FreeingAQueryFirstLeavesTheConnectionWorking)
{
    auto* connection = new TADOConnection(owner_->get());
    connection->SetConnectionString(first_);
    TADOQuery* gone = MakeQuery(connection);
    TADOQuery* kept = MakeQuery(connection);
    gone->Open();
    // Freed while still open, so it has to leave the connection's set of queries by itself before
    // Close goes through them.
    core::TObject::Free(gone);
    connection->Close(); // must not reach the freed query
    kept->Open();
    EXPECT_EQ(kept->RecordCount(), 1);
}

} // namespace
} // namespace tevrin::testing_support
