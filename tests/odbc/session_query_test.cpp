// Queries through the ODBC provider on a real PostgreSQL server: texts exactly as stored,
// column descriptions with their origin, each kind of value, and results longer than one
// fetch.
#include <clocale>

#include "platform/data/errors.h"
#include "platform/data/odbc_handle.h"
#include "platform/data/odbc_result.h"
#include "server_test.h"

namespace tevrin::testing_support {
namespace {

using data::ColumnType;
using data::Value;

// The count is of whole pieces, not bytes: Repeat("字典值", 40000) holds 40000 times 9 UTF-8 bytes,
// 360000 in all. Zero or a negative count gives an empty text.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class OdbcQueryTest : public ServerTest {};

// Texts stored through bound parameters read back byte for byte, through the provider and
// through psql alike; a text far longer than a fetch buffer sits between short ones.
TEST_F(OdbcQueryTest, TextsRoundTripExactly)
{
    // Each text tries something different: multi-byte characters, one outside the basic plane, SQL
    // quotes and ODBC braces, a tab, and the empty text, which must not turn into null.
    const std::vector<std::string> texts = {
        "性别", "新类别€😀", "quotes ' \" ; } { and a tab\t", "", Repeat("字典值", 40000), "末行",
    };
    auto session = Open();
    // SQLID is the index plus one, so ordering by SQLID later puts row i opposite texts[i]. The
    // last parameter, an empty Value, stores a null in BHG.
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(session->Execute("INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) VALUES (?, ?, ?, ?)",
                                   {Value(std::int64_t(i + 1)), Value(std::int64_t(-1)), Value(texts[i]), Value()}),
                  1);

    CollectingSink result = Query(*session, "Select * from S_SysDict Order by SQLID");
    ASSERT_EQ(result.rows.size(), texts.size());
    // This second reading goes through psql and not through ODBC, so a conversion fault that
    // cancels itself out between writing and reading would still show here.
    std::vector<DictRow> stored = pg.Rows();
    ASSERT_EQ(stored.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(result.rows[i][0], Value(std::int64_t(i + 1)));
        EXPECT_EQ(result.rows[i][2], Value(texts[i]));
        // Null and empty text have to stay apart. The fourth row shows both: its HG is "" and its
        // BHG is null.
        EXPECT_TRUE(data::IsNullValue(result.rows[i][3]));
        EXPECT_EQ(stored[i].hg, texts[i]);
        EXPECT_EQ(stored[i].bhg, std::nullopt);
    }
}

// The host's locale may be a legacy code page; the provider's texts stay UTF-8 regardless.
TEST_F(OdbcQueryTest, TextsStayUtf8UnderAChineseCodePageLocale)
{
    // The pointer setlocale returns may be overwritten by the next call, so the name is copied
    // before the locale changes.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "zh_CN.GB2312"), nullptr)
        << "the zh_CN.GB2312 locale is missing (scripts/setup.sh generates it)";
    // The locale belongs to the whole process. A destructor restores it even when an ASSERT below
    // leaves the test early; otherwise later tests would run under the code page. If the switch
    // above failed, nothing was changed and nothing needs restoring.
    struct RestoreLocale {
        std::string name;
        ~RestoreLocale() { std::setlocale(LC_ALL, name.c_str()); }
    } restore{previous};

    auto session = Open();
    // This text travels as a bound parameter, while '汉族' in the query below is part of the
    // statement itself, so both ways into the driver are covered.
    session->Execute("INSERT INTO S_SysDict (SQLID, ParentID, HG) VALUES (1, -1, ?)", {Value(std::string("民族"))});
    EXPECT_EQ(pg.Rows().at(0).hg, "民族");
    CollectingSink result = Query(*session, "Select HG, '汉族' from S_SysDict");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], Value(std::string("民族")));
    EXPECT_EQ(result.rows[0][1], Value(std::string("汉族")));
}

// The dataset writes rows back through the base table and columns the provider reports,
// quoted; they must be the names as the server stores them (folded to lower case).
TEST_F(OdbcQueryTest, ColumnsReportTheirBaseTableAndColumnAsStored)
{
    auto session = Open();
    // The table is empty here: the column descriptions must be complete even when no row follows
    // them.
    CollectingSink whole = Query(*session, "Select * from S_SysDict Order by SQLID");
    // CreateDictionary writes SQLID, ParentID, HG and BHG without quotes, so PostgreSQL stores
    // them in lower case. A quoted "HG" would name no column.
    const std::vector<std::string> names = {"sqlid", "parentid", "hg", "bhg"};
    const std::vector<ColumnType> types = {ColumnType::Integer, ColumnType::Integer, ColumnType::Text,
                                           ColumnType::Text};
    ASSERT_EQ(whole.columns.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(whole.columns[i].name, names[i]);
        EXPECT_EQ(whole.columns[i].type, types[i]);
        EXPECT_EQ(whole.columns[i].base_table, "s_sysdict");
        EXPECT_EQ(whole.columns[i].base_column, names[i]);
    }
    EXPECT_TRUE(whole.rows.empty());

    // An alias changes the label but not the origin: HG as Caption reports name "caption" with
    // base column "hg". SQLID + 1 comes from no single column, so its base table and base column
    // are empty texts.
    CollectingSink derived = Query(*session, "Select HG as Caption, SQLID + 1 as NextID from S_SysDict");
    ASSERT_EQ(derived.columns.size(), 2u);
    EXPECT_EQ(derived.columns[0].name, "caption");
    EXPECT_EQ(derived.columns[0].base_table, "s_sysdict");
    EXPECT_EQ(derived.columns[0].base_column, "hg");
    EXPECT_EQ(derived.columns[1].name, "nextid");
    EXPECT_EQ(derived.columns[1].base_table, "");
    EXPECT_EQ(derived.columns[1].base_column, "");
}

TEST_F(OdbcQueryTest, EachKindOfValueComesBackAsItsKind)
{
    // One column of the test query: the SQL expression, the type its description must report and
    // the value its cell must hold.
    struct Case {
        std::string expression;
        ColumnType type;
        Value value;
    };
    // A numeric with no decimals counts as an integer, so numeric(10,0) gives 12345 as Integer and
    // numeric(5,2) gives 1.25 as Float. 9000000000 does not fit in 32 bits, and a null keeps its
    // column's type. The blob needs the explicit length 3 because it starts with a zero byte, and
    // its literal is split because "A" would otherwise be read as one more hex digit of \xff.
    const std::vector<Case> cases = {
        {"42::integer", ColumnType::Integer, Value(std::int64_t(42))},
        {"(-7)::smallint", ColumnType::Integer, Value(std::int64_t(-7))},
        {"9000000000::bigint", ColumnType::Integer, Value(std::int64_t(9000000000))},
        {"null::integer", ColumnType::Integer, Value()},
        {"2.5::double precision", ColumnType::Float, Value(2.5)},
        {"12345::numeric(10,0)", ColumnType::Integer, Value(std::int64_t(12345))},
        {"1.25::numeric(5,2)", ColumnType::Float, Value(1.25)},
        {"'abc'::varchar(10)", ColumnType::Text, Value(std::string("abc"))},
        {"null::text", ColumnType::Text, Value()},
        {"date '2024-02-29'", ColumnType::Text, Value(std::string("2024-02-29"))},
        {"'\\x00ff41'::bytea", ColumnType::Blob, Value(std::string("\0\xff" "A", 3))},
    };
    std::string sql = "select ";
    // All expressions go into one select, "select 42::integer, (-7)::smallint, ...", so column i
    // of the single row belongs to cases[i].
    for (std::size_t i = 0; i < cases.size(); ++i) sql += (i ? ", " : "") + cases[i].expression;
    auto session = Open();
    CollectingSink result = Query(*session, sql);
    ASSERT_EQ(result.columns.size(), cases.size());
    ASSERT_EQ(result.rows.size(), 1u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].expression);
        EXPECT_EQ(result.columns[i].type, cases[i].type);
        EXPECT_EQ(result.rows[0][i], cases[i].value);
    }
}

// Rows arrive in order and complete across many fetches, with a long text in a later
// block and nulls along the way.
TEST_F(OdbcQueryTest, ResultsLongerThanOneFetchArriveWholeAndInOrder)
{
    constexpr int kRows = 1000;
    // Row 299 becomes (299, 5, '值299', 'b299'), since 299 % 7 is 5 and 299 is no multiple of 3.
    // Row 300 is first stored with a null and then updated to 5000 characters, 15000 bytes. The
    // update writes a new row version elsewhere in the table, so only Order by SQLID gives a
    // dependable order.
    pg.Sql("INSERT INTO S_SysDict SELECT i, i % 7, '值' || i, CASE WHEN i % 3 = 0 THEN NULL ELSE 'b' || i END "
           "FROM generate_series(1, " + std::to_string(kRows) + ") AS i;"
           "UPDATE S_SysDict SET BHG = repeat('长', 5000) WHERE SQLID = 300;");
    auto session = Open();
    CollectingSink result = Query(*session, "Select * from S_SysDict Order by SQLID");
    ASSERT_EQ(result.rows.size(), std::size_t(kRows));
    // ASSERT is used for the cells so that the first wrong row ends the test; one shifted row
    // would otherwise report hundreds of failures.
    for (int i = 1; i <= kRows; ++i) {
        const auto& row = result.rows[std::size_t(i - 1)];
        ASSERT_EQ(row.size(), 4u);
        ASSERT_EQ(row[0], Value(std::int64_t(i)));
        ASSERT_EQ(row[1], Value(std::int64_t(i % 7)));
        ASSERT_EQ(row[2], Value("值" + std::to_string(i)));
        // This case must be tested before the multiples of 3, because 300 is one of them and would
        // be expected to be null.
        if (i == 300)
            ASSERT_EQ(row[3], Value(Repeat("长", 5000)));
        else if (i % 3 == 0)
            ASSERT_TRUE(data::IsNullValue(row[3])) << "row " << i;
        else
            ASSERT_EQ(row[3], Value("b" + std::to_string(i)));
    }
}

// Both ways of fetching (bound blocks for drivers that allow it, cell by cell for any
// other) give the same rows.
class FetchModeTest : public ServerTest, public ::testing::WithParamInterface<data::OdbcFetchMode> {};

// The ODBC calls are made by hand here, not through a session, so that GetParam() can choose the
// fetch mode passed to ReadOdbcResult.
TEST_P(FetchModeTest, GivesEveryCellWhole)
{
    // The middle HG is 70000 times 6 bytes, 420000 in all, and stands between a short text and an
    // empty one. A length or buffer carried over from one row to the next would show in its
    // neighbours.
    pg.Sql("INSERT INTO S_SysDict VALUES (1, -1, '短', NULL), (2, -1, repeat('中文', 70000), 'x'), (3, 1, '', '尾');");
    data::SecretValues no_secrets;
    data::OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // ODBC wants the version declared before a connection handle is allocated from the
    // environment. The number itself travels in the pointer argument.
    SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    data::OdbcHandle connection(SQL_HANDLE_DBC, environment.get());
    // A login timeout, here 10 seconds, takes effect only when set before connecting.
    SQLSetConnectAttr(connection.get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    // SQLDriverConnect takes a non-const character pointer, so it gets a local copy of the text.
    std::string text = pg.ConnectionText();
    data::CheckOdbc(SQLDriverConnect(connection.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                     nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
                    connection, no_secrets, "connect");
    CollectingSink result;
    {
        // The inner block ends the statement object before SQLDisconnect, which drops statements
        // still allocated on the connection.
        data::OdbcHandle statement(SQL_HANDLE_STMT, connection.get());
        std::string sql = "Select * from S_SysDict Order by SQLID";
        data::CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), statement,
                        no_secrets, "query");
        data::ReadOdbcResult(statement, GetParam(), no_secrets, result);
    }
    // A connection handle can be freed only once disconnected. After this, the connection object
    // goes before the environment, in reverse order of declaration.
    SQLDisconnect(connection.get());

    const std::vector<std::vector<Value>> expected = {
        {Value(std::int64_t(1)), Value(std::int64_t(-1)), Value(std::string("短")), Value()},
        {Value(std::int64_t(2)), Value(std::int64_t(-1)), Value(Repeat("中文", 70000)), Value(std::string("x"))},
        {Value(std::int64_t(3)), Value(std::int64_t(1)), Value(std::string()), Value(std::string("尾"))},
    };
    EXPECT_EQ(result.rows, expected);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FetchModeTest,
                         ::testing::Values(data::OdbcFetchMode::Block, data::OdbcFetchMode::RowByRow),
                         [](const auto& info) {
                             // The returned word becomes the end of the test's name, as in
                             // BothModes/FetchModeTest.GivesEveryCellWhole/Block.
                             return info.param == data::OdbcFetchMode::Block ? "Block" : "RowByRow";
                         });

TEST_F(OdbcQueryTest, AFailedQueryNamesItsCauseAndTheSessionGoesOn)
{
    auto session = Open();
    try {
        Query(*session, "Select * from NoSuchTable");
        FAIL() << "a query on a missing table succeeded";
    } catch (const data::EDatabaseError& error) {
        const std::string message = error.what();
        // The message must carry three things: the statement, the SQLSTATE 42P01 for an undefined
        // table, and the server's own wording. That wording is English because the test cluster is
        // created with the C.UTF-8 locale.
        EXPECT_NE(message.find("Select * from NoSuchTable"), std::string::npos) << message;
        EXPECT_NE(message.find("42P01"), std::string::npos) << message;
        EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
    }
    // The row is inserted after the failure, so finding it proves that the same session really
    // queries the server again.
    pg.Insert(5, -1, "still there");
    CollectingSink result = Query(*session, "Select HG from S_SysDict");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], Value(std::string("still there")));
}

TEST_F(OdbcQueryTest, AStatementThatGivesNoRowsIsRefusedBeforeItRuns)
{
    pg.Insert(1, -1, "类别");
    const auto before = pg.Rows();
    auto session = Open();
    // The first three statements would change the rows and the last would add a table; the two
    // checks after the loop cover both kinds of trace.
    for (const std::string sql : {"Delete from S_SysDict", "Update S_SysDict set HG = 'x'",
                                  "Insert into S_SysDict values (9, -1, 'x', null)", "Create table made_by_query (a int)"}) {
        SCOPED_TRACE(sql);
        // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining statements are still
        // tried.
        try {
            Query(*session, sql);
            ADD_FAILURE() << "the statement ran as a query";
        } catch (const data::EDatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find("may only read"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(pg.Rows(), before);
    // The catalog is asked directly, since a new table would not show in the dictionary's rows.
    // psql returns the count as text, hence "0".
    EXPECT_EQ(pg.Sql("SELECT count(*) FROM pg_class WHERE relname = 'made_by_query'"), "0");
}

TEST_F(OdbcQueryTest, AQueryLongerThanTheCommandTimeoutIsStopped)
{
    Watchdog watchdog(60, "a query with a 1 s command timeout");
    auto session = Open();
    // With a limit of 1 s the 30 s sleep has to be cut short. If the limit had no effect, the
    // select would simply return its row and EXPECT_THROW would fail.
    session->SetCommandTimeout(1);
    EXPECT_THROW(Query(*session, "select pg_sleep(30)"), data::EDatabaseError);
    // The connection is still usable afterwards.
    EXPECT_EQ(Query(*session, "select 1").rows.size(), 1u);
}

} // namespace
} // namespace tevrin::testing_support
