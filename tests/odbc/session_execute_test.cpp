// Statements through the ODBC provider on a real PostgreSQL server: rows affected, bound
// values of every kind, transactions, primary keys and quoted names.
#include "platform/data/errors.h"
#include "server_test.h"

namespace tevrin::testing_support {
namespace {

using data::Value;

Value Int(std::int64_t v)
{
    return Value(v);
}

Value Str(const char* v)
{
    return Value(std::string(v));
}

class OdbcExecuteTest : public ServerTest {
protected:
    // Row 1 stands at the top with parent -1, and rows 2 and 3 lie under it. The expected counts
    // rest on this: a change where ParentID is 1 touches two rows.
    void ThreeRows()
    {
        pg.Insert(1, -1, "类别");
        pg.Insert(2, 1, "值一");
        pg.Insert(3, 1, "值二");
    }
};

TEST_F(OdbcExecuteTest, GivesTheRowsTouchedAndZeroWhenNothingMatches)
{
    struct Case {
        std::string sql;
        std::vector<Value> params;
        // What Execute must return: the number of rows touched.
        std::int64_t rows;
    };
    const std::vector<Case> cases = {
        {"UPDATE S_SysDict SET HG=? WHERE ParentID=?", {Str("x"), Int(1)}, 2},
        {"UPDATE S_SysDict SET HG=? WHERE SQLID=?", {Str("x"), Int(99)}, 0},
        {"DELETE FROM S_SysDict WHERE SQLID=?", {Int(99)}, 0},
        {"DELETE FROM S_SysDict WHERE SQLID=?", {Int(3)}, 1},
        {"INSERT INTO S_SysDict (SQLID, ParentID) VALUES (?, ?)", {Int(10), Int(-1)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case starts from the same three rows, because the cases change the table. After the
        // one that deletes row 3, for example, an update of the children of row 1 would touch one
        // row, not two.
        pg.CreateDictionary();
        ThreeRows();
        auto session = Open();
        EXPECT_EQ(session->Execute(c.sql, c.params), c.rows);
    }
}

TEST_F(OdbcExecuteTest, BoundValuesAreStoredAsGiven)
{
    // The server is shared by the whole process, so a table made here outlives the test and has to
    // be dropped before it is created again.
    pg.Sql("DROP TABLE IF EXISTS typed; CREATE TABLE typed (i bigint, f double precision, t text, n integer);");
    auto session = Open();
    // The integer is beyond 32 bits, the text holds quotes and a question mark that must not be
    // taken for a parameter, and the empty Value is a null.
    ASSERT_EQ(session->Execute("INSERT INTO typed VALUES (?, ?, ?, ?)",
                               {Int(-9000000000), Value(0.1), Str("中文 'quoted' ?"), Value()}),
              1);
    // The columns come back joined by "|", and the last "t" is the boolean true of n IS NULL.
    EXPECT_EQ(pg.Sql("SELECT i, f, t, n IS NULL FROM typed"), "-9000000000|0.1|中文 'quoted' ?|t");

    // A text for an integer column and a number for a text column are converted by the
    // server, as a grid's edits may give either.
    ASSERT_EQ(session->Execute("INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) VALUES (?, ?, ?, ?)",
                               {Str("7"), Int(-1), Int(5), Value(2.5)}),
              1);
    EXPECT_EQ(pg.Rows(), (std::vector<DictRow>{{7, -1, "5", "2.5"}}));
}

TEST_F(OdbcExecuteTest, ValuesNeverBecomeSql)
{
    ThreeRows();
    auto session = Open();
    // Pasted into the statement, this text would close the literal and empty the table. As a bound
    // value it is merely stored, and all three rows remain.
    EXPECT_EQ(session->Execute("UPDATE S_SysDict SET HG=? WHERE SQLID=?", {Str("x'; DELETE FROM S_SysDict; --"), Int(1)}),
              1);
    EXPECT_EQ(pg.Count(), 3);
    EXPECT_EQ(pg.Rows().at(0).hg, "x'; DELETE FROM S_SysDict; --");
}

TEST_F(OdbcExecuteTest, RefusesAWrongNumberOfValues)
{
    auto session = Open();
    try {
        // Two markers but one value: the call must fail and its message must give both numbers.
        session->Execute("UPDATE S_SysDict SET HG=? WHERE SQLID=?", {Str("x")});
        FAIL() << "a statement ran with a parameter missing";
    } catch (const data::EDatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("2 parameters but 1"), std::string::npos) << error.what();
    }
}

TEST_F(OdbcExecuteTest, AFailedStatementNamesItsCause)
{
    ThreeRows();
    auto session = Open();
    try {
        // Key 2 is already taken by ThreeRows. The message must carry 23505, the SQLSTATE of a
        // unique violation, as well as the statement itself.
        session->Execute("INSERT INTO S_SysDict (SQLID, ParentID) VALUES (?, ?)", {Int(2), Int(-1)});
        FAIL() << "a duplicate key was stored";
    } catch (const data::EDatabaseError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("23505"), std::string::npos) << message;
        EXPECT_NE(message.find("INSERT INTO S_SysDict"), std::string::npos) << message;
    }
    EXPECT_EQ(pg.Count(), 3);
}

TEST_F(OdbcExecuteTest, RollbackLeavesTheTableAsItWas)
{
    ThreeRows();
    // pg reads over a connection of its own, so it sees only what the session has committed.
    const auto before = pg.Rows();
    auto session = Open();
    session->Begin();
    // An insert, an update and a delete, so that the rollback has to undo each kind of change.
    session->Execute("INSERT INTO S_SysDict (SQLID, ParentID, HG) VALUES (?, ?, ?)", {Int(4), Int(1), Str("新")});
    session->Execute("UPDATE S_SysDict SET HG=? WHERE SQLID=?", {Str("改"), Int(1)});
    session->Execute("DELETE FROM S_SysDict WHERE SQLID=?", {Int(2)});
    // Another connection does not see the open transaction's work.
    EXPECT_EQ(pg.Rows(), before);
    session->Rollback();
    EXPECT_EQ(pg.Rows(), before);
    // Each statement commits by itself again.
    session->Execute("DELETE FROM S_SysDict WHERE SQLID=?", {Int(3)});
    // Row 2 is back after the rollback and only row 3 is gone, which leaves two. Were the session
    // still in a transaction, pg would count three.
    EXPECT_EQ(pg.Count(), 2);
}

TEST_F(OdbcExecuteTest, CommitStoresTheTransaction)
{
    auto session = Open();
    session->Begin();
    session->Execute("INSERT INTO S_SysDict (SQLID, ParentID, HG) VALUES (?, ?, ?)", {Int(1), Int(-1), Str("甲")});
    session->Execute("INSERT INTO S_SysDict (SQLID, ParentID, HG) VALUES (?, ?, ?)", {Int(2), Int(1), Str("乙")});
    // Both inserts have run, but nothing shows outside before the commit.
    EXPECT_EQ(pg.Count(), 0);
    session->Commit();
    // BHG was not given, so it is null in both rows.
    EXPECT_EQ(pg.Rows(), (std::vector<DictRow>{{1, -1, "甲", std::nullopt}, {2, 1, "乙", std::nullopt}}));
}

// The server refuses the commit (a check deferred to it): nothing is stored, and the
// session is back to committing each statement by itself.
TEST_F(OdbcExecuteTest, ARefusedCommitStoresNothing)
{
    // A deferred constraint is checked at the commit, so the second insert of the same value
    // succeeds and the error comes from Commit alone.
    pg.Sql("DROP TABLE IF EXISTS deferred; CREATE TABLE deferred (a int UNIQUE DEFERRABLE INITIALLY DEFERRED);");
    auto session = Open();
    session->Begin();
    session->Execute("INSERT INTO deferred VALUES (?)", {Int(1)});
    session->Execute("INSERT INTO deferred VALUES (?)", {Int(1)});
    try {
        session->Commit();
        FAIL() << "a commit that breaks a unique constraint succeeded";
    } catch (const data::EDatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("could not commit"), std::string::npos) << error.what();
    }
    // The first row is gone as well: the refused commit drops the whole transaction, not just the
    // duplicate.
    EXPECT_EQ(pg.Sql("SELECT count(*) FROM deferred"), "0");
    // Sent without Begin and seen by pg at once, so it was committed by itself.
    session->Execute("INSERT INTO deferred VALUES (?)", {Int(2)});
    EXPECT_EQ(pg.Sql("SELECT count(*) FROM deferred"), "1");
}

TEST_F(OdbcExecuteTest, TransactionsDoNotNest)
{
    auto session = Open();
    // Commit needs an open transaction, whereas Rollback without one does nothing, so clean-up
    // code may call it in either state.
    EXPECT_THROW(session->Commit(), data::EDatabaseError);
    session->Rollback(); // nothing open: nothing to undo
    session->Begin();
    // The refused Begin throws, and the Rollback after it ends the transaction that was open.
    EXPECT_THROW(session->Begin(), data::EDatabaseError);
    session->Rollback();
    session->Rollback();
}

TEST_F(OdbcExecuteTest, PrimaryKeyIsFoundAsTheServerStoresIt)
{
    struct Case {
        std::string create;
        std::string table;
        // The columns in the order of the key, not of the table: pairs declares a before b, but
        // its key is (b, a).
        std::vector<std::string> key;
    };
    // PostgreSQL folds unquoted names to lower case, so S_SysDict and Pairs must be found under
    // any spelling, while the quoted MixedCase keeps its capitals and so does its column Id. A
    // table without a primary key, one with a mere unique column and one that does not exist all
    // give an empty list, not an error.
    const std::vector<Case> cases = {
        {"", "S_SysDict", {"sqlid"}},
        {"", "s_sysdict", {"sqlid"}},
        {"CREATE TABLE plain (a int, b text)", "plain", {}},
        {"CREATE TABLE only_unique (a int NOT NULL UNIQUE, b text)", "only_unique", {}},
        {"CREATE TABLE pairs (a int, b int, c text, PRIMARY KEY (b, a))", "Pairs", {"b", "a"}},
        {"CREATE TABLE \"MixedCase\" (\"Id\" int PRIMARY KEY)", "MixedCase", {"Id"}},
        {"", "no_such_table", {}},
    };
    // Clears what an earlier run on the shared server may have left. S_SysDict is not among them,
    // as the base class builds it anew for each test.
    pg.Sql("DROP TABLE IF EXISTS plain, only_unique, pairs, \"MixedCase\";");
    for (const auto& c : cases)
        if (!c.create.empty()) pg.Sql(c.create);
    // Opened once the tables exist; a single session answers for all the cases.
    auto session = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(session->PrimaryKey(c.table), c.key);
    }
}

TEST_F(OdbcExecuteTest, QuotedNamesReachTheServerUnchanged)
{
    auto session = Open();
    EXPECT_EQ(session->QuoteIdentifier("s_sysdict"), "\"s_sysdict\"");
    // A quote inside the name is doubled, which is how SQL writes it within a quoted name.
    EXPECT_EQ(session->QuoteIdentifier("odd \"name"), "\"odd \"\"name\"");

    pg.Sql("DROP TABLE IF EXISTS quoted_names; CREATE TABLE quoted_names (\"odd \"\"name\" int, \"Mixed\" text);");
    // Unquoted, Mixed would be folded to mixed and the column would not be found; the name with a
    // space and a quote could not be written at all.
    const std::string sql = "INSERT INTO " + session->QuoteIdentifier("quoted_names") + " (" +
                            session->QuoteIdentifier("odd \"name") + ", " + session->QuoteIdentifier("Mixed") +
                            ") VALUES (?, ?)";
    EXPECT_EQ(session->Execute(sql, {Int(1), Str("m")}), 1);
    EXPECT_EQ(pg.Sql("SELECT \"odd \"\"name\", \"Mixed\" FROM quoted_names"), "1|m");
}

} // namespace
} // namespace tevrin::testing_support
