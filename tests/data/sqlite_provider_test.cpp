// The SQLite provider on real files: what it reports of a query's columns, how it finds
// and quotes tables, and each bad input of the embedded database (a missing or foreign
// file, a missing table, a lock held by another connection, a read-only database), each
// a clear EDatabaseError that shows no password and leaves the table as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data_fixture.h"
#include "platform/data/provider.h"
#include "tests/support/temp_dir.h"

namespace tevrin::testing_support {
namespace {

using data::ColumnInfo;
using data::ColumnType;
using data::TADOQuery;

// Tests the SQLite provider on files in a temporary folder. Connection and Query make components
// that owner_ frees, and OpenDictionary joins them to the file that DictionaryFile makes on first
// use. db_ is the test's own way into the same file: with it a test changes, locks and reads the
// table behind the query's back. Some tests go below the dataset and ask a session from
// data::OpenSession directly, with CollectingSink taking the rows. Refusals are checked by their
// message and, where a write was tried, by the rows in the table.
class SqliteProviderTest : public testing::Test {
protected:
    void SetUp() override { com::CoInitialize(); }
    void TearDown() override
    {
        // The components are freed while COM is still initialized, as it was when they were made.
        owner_.reset();
        com::CoUninitialize();
    }

    std::string DictionaryFile()
    {
        // Only the first call makes the file; later ones give the same path. A test can therefore
        // fetch the path, change the table through db_ and still call OpenDictionary for the same
        // rows, SQLID 1, 2 and 3.
        if (!db_) {
            db_ = std::make_unique<SqliteDb>(dir_.File("dictionary.db"));
            db_->CreateDictionary();
            db_->Insert(1, -1, "category");
            db_->Insert(2, 1, "a", "A");
            db_->Insert(3, 1, "b");
        }
        return db_->Path();
    }
    // SQLite needs no password, but one is put in so that ExpectDatabaseError can check that no
    // message shows it. `more` brings its own semicolon, as in ";Mode=Read".
    static std::string Text(const std::string& path, const std::string& more = "")
    {
        return "Provider=SQLite;Data Source=" + path + ";Password=secret123" + more;
    }

    data::TADOConnection* Connection(const std::string& text, int timeout_seconds = 30)
    {
        auto* connection = new data::TADOConnection(owner_->get());
        connection->SetConnectionString(text);
        connection->SetCommandTimeout(timeout_seconds);
        return connection;
    }
    TADOQuery* Query(data::TADOConnection* connection, const std::string& sql, int timeout_seconds = 30)
    {
        auto* query = new TADOQuery(owner_->get());
        query->SetConnection(connection);
        query->SetSQL(sql);
        // The query has a timeout apart from the connection's, so the lock tests give 1 second to
        // both.
        query->SetCommandTimeout(timeout_seconds);
        return query;
    }
    TADOQuery* OpenDictionary(const std::string& more = "", int timeout_seconds = 30)
    {
        // The category row, SQLID 1, comes first. A freshly opened query stands on it, and the
        // tests find it again as Rows().front().
        TADOQuery* query = Query(Connection(Text(DictionaryFile(), more), timeout_seconds),
                                 "Select * from S_SysDict Order by SQLID", timeout_seconds);
        query->Open();
        return query;
    }

    // Members are destroyed from last to first: the components, then the test's own database
    // object, then the folder their file lies in.
    TempDir dir_;
    std::unique_ptr<SqliteDb> db_;
    std::unique_ptr<Owner> owner_ = std::make_unique<Owner>();
};

// ---- bad input ---------------------------------------------------------------------

TEST_F(SqliteProviderTest, BadConnectionTextsAreRefusedWhenTheFirstQueryOpens)
{
    // The file is there and valid, so each case fails by its text alone. The call also makes db_,
    // which the count at the end needs.
    const std::string file = DictionaryFile();
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> message;
    } cases[] = {
        {"empty", "", {"no connection text"}},
        {"blank", "  ", {"no connection text"}},
        {"unknown provider", "Provider=Nope;Data Source=" + file + ";Password=secret123", {"provider 'Nope'"}},
        {"no provider", "Data Source=" + file + ";Password=secret123", {"no provider"}},
        {"unterminated quote", "Provider=SQLite;Data Source=" + file + ";Password='secret123", {"unterminated quote"}},
        {"no database file", "Provider=SQLite;Password=secret123", {"no database file"}},
        {"unknown mode", Text(file, ";Mode=Sideways"), {"Mode=Sideways"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a bad text raises no error; the refusal is due when the query opens.
        data::TADOConnection* connection = Connection(c.text);
        TADOQuery* query = Query(connection, "Select * from S_SysDict");
        // In the case of the unterminated quote the open value is the password itself, so the
        // message must name the fault without quoting the text.
        ExpectDatabaseError([&] { query->Open(); }, c.message);
        // A failed Open leaves nothing half open, neither the query nor the connection.
        EXPECT_FALSE(query->Active());
        EXPECT_FALSE(connection->Connected());
    }
    EXPECT_EQ(db_->Count(), 3);
}

TEST_F(SqliteProviderTest, ProviderNamesMatchWithoutCase)
{
    for (const char* provider : {"SQLite", "sqlite", "SQLITE3"}) {
        SCOPED_TRACE(provider);
        auto session = data::OpenSession(std::string("Provider=") + provider + ";Data Source=" + DictionaryFile(), {});
        // A quoted name as the answer shows that each spelling, with or without the 3, led to a
        // working session.
        EXPECT_EQ(session->QuoteIdentifier("S_SysDict"), "\"S_SysDict\"");
    }
}

TEST_F(SqliteProviderTest, MissingFileIsAnErrorAndIsNotCreated)
{
    // SQLite by default creates a database that is not there, so a mistyped path would give a new
    // empty one. The error has to come first and name the path.
    const std::string missing = dir_.File("no such.db");
    TADOQuery* query = Query(Connection(Text(missing)), "Select * from S_SysDict");
    ExpectDatabaseError([&] { query->Open(); }, {missing, "does not exist"});
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(SqliteProviderTest, FolderIsNotADatabaseFile)
{
    // A folder does exist, so a test for a missing file would not catch it; the message has to say
    // what it is.
    TADOQuery* query = Query(Connection(Text(dir_.Path())), "Select * from S_SysDict");
    ExpectDatabaseError([&] { query->Open(); }, {dir_.Path(), "folder"});
}

TEST_F(SqliteProviderTest, FileThatIsNotADatabaseIsRefusedAtOpen)
{
    // One line makes 33 bytes, less than SQLite's 100-byte file header; 200 lines make 6600 bytes,
    // enough for a header to be read. Both must end in the same error.
    for (std::size_t lines : {1u, 200u}) {
        SCOPED_TRACE(lines);
        const std::string path = dir_.File("notes" + std::to_string(lines) + ".txt");
        {
            // The inner block closes the stream, so the whole text is in the file before its size
            // is taken.
            std::ofstream out(path);
            for (std::size_t i = 0; i < lines; ++i)
                out << "These are notes, not a database.\n";
        }
        const auto size = std::filesystem::file_size(path);
        data::TADOConnection* connection = Connection(Text(path));
        // SQLite looks at a file's content only when it first reads from it, so opening alone
        // would not notice. The connection's Open must find the fault itself, before any query
        // runs.
        ExpectDatabaseError([&] { connection->Open(); }, {path, "not a database"});
        EXPECT_EQ(std::filesystem::file_size(path), size);
    }
}

TEST_F(SqliteProviderTest, MissingTableAndBadSqlNameTheCause)
{
    // The cases share one connection, so a refused query must leave it fit for the next.
    data::TADOConnection* connection = Connection(Text(DictionaryFile()));
    // The first three messages are SQLite's own and name the cause. The other three are rules for
    // a query's text: one statement, reading only, and not blank. The two texts with a Delete
    // would empty the table if they ran, which the count at the end would show.
    const struct {
        const char* sql;
        std::vector<std::string> message;
    } cases[] = {
        {"Select * from NoSuchTable", {"no such table: NoSuchTable"}},
        {"Select Nope from S_SysDict", {"no such column: Nope"}},
        {"Selec * from S_SysDict", {"syntax error"}},
        {"Select 1; Delete from S_SysDict", {"more than one"}},
        {"Delete from S_SysDict", {"may only read"}},
        {"  ", {"no SQL text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TADOQuery* query = Query(connection, c.sql);
        ExpectDatabaseError([&] { query->Open(); }, c.message);
        EXPECT_FALSE(query->Active());
    }
    EXPECT_EQ(db_->Count(), 3);
}

// Another connection holds the database: an error after the timeout, not a hang.
TEST_F(SqliteProviderTest, LockedDatabaseFailsAfterTheTimeoutWhenReading)
{
    const std::string file = DictionaryFile();
    // An exclusive transaction keeps readers out too, in SQLite's default journal mode; a plain
    // write transaction would still let the Open through.
    db_->Exec("BEGIN EXCLUSIVE");
    TADOQuery* query = Query(Connection(Text(file), 1), "Select * from S_SysDict", 1);
    ExpectDatabaseError([&] { query->Open(); }, {"locked by another connection", file});
    db_->Exec("COMMIT");
    // The same query object opens once the lock is gone, so the failed try left nothing in its
    // way.
    query->Open();
    EXPECT_EQ(query->RecordCount(), 3);
}

TEST_F(SqliteProviderTest, LockedDatabaseFailsAfterTheTimeoutWhenWriting)
{
    // Opened before the lock is taken, so that only the Post meets it.
    TADOQuery* query = OpenDictionary("", 1);
    const auto before = db_->Rows();
    // BEGIN IMMEDIATE claims the right to write but lets others read. The update touches SQLID 3
    // and the query edits SQLID 1; they still collide, since SQLite locks the database and not
    // single rows.
    db_->Exec("BEGIN IMMEDIATE; UPDATE S_SysDict SET HG = 'pending elsewhere' WHERE SQLID = 3");
    query->FieldByName("HG")->SetAsString("mine");
    ExpectDatabaseError([&] { query->Post(); }, {"locked by another connection"});
    // The refused Post keeps the edit and its text, which is what lets the second Post below
    // succeed without setting the field again.
    EXPECT_EQ(query->State(), data::TDataSetState::dsEdit);
    db_->Exec("ROLLBACK");
    EXPECT_EQ(db_->Rows(), before);
    query->Post(); // the lock is gone: the same change goes through
    EXPECT_EQ(db_->Rows().front().hg, "mine");
}

// Needs a query open on the three dictionary rows of a database it cannot write, and tries an
// update, a delete and an insert. A refused Post must keep the state and the typed text, so
// nothing a user entered is lost. The new row is still pending on return; the caller must not
// expect a browsing query.
void expect_read_only_refusal(TADOQuery* query, SqliteDb& db)
{
    const auto before = db.Rows();
    EXPECT_EQ(query->RecordCount(), 3);
    query->FieldByName("HG")->SetAsString("changed");
    ExpectDatabaseError([&] { query->Post(); }, {"read-only"});
    EXPECT_EQ(query->State(), data::TDataSetState::dsEdit);
    EXPECT_EQ(query->FieldByName("HG")->AsString(), "changed");
    // Ends the pending edit, so that the Delete below is tried from a browsing row.
    query->Cancel();
    ExpectDatabaseError([&] { query->Delete(); }, {"read-only"});
    query->Append();
    query->FieldByName("SQLID")->SetAsInteger(9);
    query->FieldByName("ParentID")->SetAsInteger(1);
    ExpectDatabaseError([&] { query->Post(); }, {"read-only"});
    EXPECT_EQ(query->State(), data::TDataSetState::dsInsert);
    EXPECT_EQ(db.Rows(), before);
}

// Opened for reading only: SQLite itself refuses every write, also for root.
TEST_F(SqliteProviderTest, ReadOnlyDatabaseRefusesThePostAndKeepsTheRow)
{
    // Only the query's connection is opened for reading; db_ made the table and reads it back on
    // its own.
    TADOQuery* query = OpenDictionary(";Mode=Read");
    expect_read_only_refusal(query, *db_);
}

TEST_F(SqliteProviderTest, ReadOnlyFileRefusesThePostAndKeepsTheRow)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, for whom file permissions do not stop a write "
                        "(ReadOnlyDatabaseRefusesThePostAndKeepsTheRow covers the refusal)";
    const std::string file = DictionaryFile();
    // db_ opened the file before this, so the permission is met by the connection made next. The
    // file has to exist already, which is why its path is fetched first.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // No Mode=Read here. SQLite falls back to reading when the system denies writing, so the Open
    // succeeds and the refusal comes with the first write.
    TADOQuery* query = OpenDictionary();
    expect_read_only_refusal(query, *db_);
    chmod(file.c_str(), 0644);
}

// A database that refuses a row by a rule of its own (a trigger): the same as any refusal.
TEST_F(SqliteProviderTest, RowRefusedByTheDatabaseStaysPending)
{
    TADOQuery* query = OpenDictionary();
    // Added after the query opened, through the test's own connection. ABORT undoes the insert and
    // gives the text as the error.
    db_->Exec("CREATE TRIGGER no_empty BEFORE INSERT ON S_SysDict WHEN NEW.HG = '' "
              "BEGIN SELECT RAISE(ABORT, 'an empty value is not allowed'); END");
    const auto before = db_->Rows();
    query->Append();
    query->FieldByName("SQLID")->SetAsInteger(9);
    query->FieldByName("ParentID")->SetAsInteger(1);
    // Set to an empty text on purpose: left null, NEW.HG = '' would not be true and the trigger
    // would not fire.
    query->FieldByName("HG")->SetAsString("");
    // Last has to post the pending row before it can move, so the trigger's message comes out of a
    // move, and the move does not happen.
    ExpectDatabaseError([&] { query->Last(); }, {"an empty value is not allowed"});
    EXPECT_EQ(query->State(), data::TDataSetState::dsInsert);
    EXPECT_EQ(db_->Rows(), before);
}

// ---- what the provider reports -----------------------------------------------------

class CollectingSink : public data::RowSink {
public:
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<data::Value>> rows;
    void Columns(std::vector<ColumnInfo> c) override { columns = std::move(c); }
    // Opens a new last row, to which the value calls append. They must therefore come after a
    // BeginRow: back() on an empty list is undefined.
    void BeginRow() override { rows.emplace_back(); }
    // A Value made without an argument stands for null.
    void Null() override { rows.back().emplace_back(); }
    void Integer(std::int64_t v) override { rows.back().emplace_back(v); }
    void Float(double v) override { rows.back().emplace_back(v); }
    // Built from pointer and length, so bytes after a zero byte are kept.
    void Text(const char* d, std::size_t n) override { rows.back().emplace_back(std::string(d, n)); }
    void EndRow() override {}
};

TEST_F(SqliteProviderTest, QueryReportsColumnTypesAndBaseColumns)
{
    SqliteDb db(dir_.File("types.db"));
    // The declared types differ in spelling, and u has none at all. Its value is a text and is
    // expected as Text; the NUMERIC column holds 7 and is expected as Integer.
    db.Exec("CREATE TABLE T (i INTEGER, big BIGINT, r REAL, d DOUBLE, t TEXT, v VARCHAR(10), b BLOB, u, n NUMERIC);"
            "INSERT INTO T VALUES (1, 2, 1.5, 2.5, 'x', 'y', x'00ff', 'untyped', 7)");
    auto session = data::OpenSession(Text(db.Path()), {});
    CollectingSink sink;
    session->Query("Select i, big, r, d, t, v, b, u, n, i + 1 AS e, t AS alias from T", sink);
    const std::vector<std::pair<std::string, ColumnType>> expected = {
        {"i", ColumnType::Integer}, {"big", ColumnType::Integer}, {"r", ColumnType::Float},
        {"d", ColumnType::Float},   {"t", ColumnType::Text},      {"v", ColumnType::Text},
        {"b", ColumnType::Blob},    {"u", ColumnType::Text},      {"n", ColumnType::Integer},
        {"e", ColumnType::Integer}, {"alias", ColumnType::Text}};
    // Stops the test on a mismatch, since the loop below indexes the reported columns by the
    // expected count.
    ASSERT_EQ(sink.columns.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(sink.columns[i].name, expected[i].first);
        EXPECT_EQ(sink.columns[i].type, expected[i].second);
    }
    EXPECT_EQ(sink.columns[0].base_table, "T");
    EXPECT_EQ(sink.columns[0].base_column, "i");
    EXPECT_EQ(sink.columns[9].base_table, ""); // an expression belongs to no table
    // An alias changes the reported name but not the base column, which is still t.
    EXPECT_EQ(sink.columns[10].base_column, "t");
    ASSERT_EQ(sink.rows.size(), 1u);
    // The length is given because the blob begins with a zero byte; a string made from the bare
    // literal would be empty.
    EXPECT_EQ(sink.rows[0][6], data::Value(std::string("\x00\xff", 2)));
    EXPECT_EQ(sink.rows[0][2], data::Value(1.5));
}

TEST_F(SqliteProviderTest, PrimaryKeyIsReportedInKeyOrder)
{
    SqliteDb db(dir_.File("keys.db"));
    // Pair lists its columns as b, a but its key as (a, b), and the answer must follow the key. In
    // Loose, y is unique but no primary key, so the list is empty, as it is for a table that does
    // not exist.
    db.Exec("CREATE TABLE Pair (b INTEGER, a TEXT, c TEXT, PRIMARY KEY (a, b)); CREATE TABLE Loose (x, y UNIQUE)");
    auto session = data::OpenSession(Text(db.Path()), {});
    EXPECT_EQ(session->PrimaryKey("Pair"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(session->PrimaryKey("Loose"), std::vector<std::string>{});
    EXPECT_EQ(session->PrimaryKey("NoSuchTable"), std::vector<std::string>{});
}

// Identifiers are always quoted: a table and columns whose names need it still work.
TEST_F(SqliteProviderTest, IdentifiersThatNeedQuotingAreWrittenThrough)
{
    SqliteDb db(dir_.File("odd.db"));
    // A doubled quote stands for one, so the table is we"ird and its key k"ey. The other columns
    // hold a blank and an SQL keyword; unquoted, such names would break the statement.
    db.Exec("CREATE TABLE \"we\"\"ird\" (\"k\"\"ey\" INTEGER PRIMARY KEY, \"va lue\" TEXT, \"select\" TEXT);"
            "INSERT INTO \"we\"\"ird\" VALUES (1, 'one', 'x')");
    TADOQuery* query = Query(Connection(Text(db.Path())), "Select * from \"we\"\"ird\"");
    query->Open();
    query->FieldByName("va lue")->SetAsString("uno");
    query->Post();
    query->Append();
    query->FieldByName("va lue")->SetAsString("two");
    query->FieldByName("select")->SetAsString("y");
    query->Post();
    // No key was set on the new row. SQLite numbers an INTEGER PRIMARY KEY itself, here 1 + 1 = 2,
    // and the query must show that number after the Post.
    EXPECT_EQ(query->FieldByName("k\"ey")->AsInteger(), 2);
    using Cells = std::vector<std::vector<std::optional<std::string>>>;
    EXPECT_EQ(db.Query("SELECT * FROM \"we\"\"ird\" ORDER BY 1"), (Cells{{"1", "uno", "x"}, {"2", "two", "y"}}));
    query->First();
    query->Delete();
    EXPECT_EQ(db.Query("SELECT * FROM \"we\"\"ird\" ORDER BY 1"), (Cells{{"2", "two", "y"}}));
}

// Values are bound, never pasted into the SQL: a text full of SQL is stored as it is.
TEST_F(SqliteProviderTest, ValuesAreBoundNotPasted)
{
    TADOQuery* query = OpenDictionary();
    // Pasted between quotes, the quote after x would end the literal and the rest would be read as
    // SQL. Bound, it is plain text: three rows remain and HG holds it letter for letter.
    const std::string hostile = "x'); DELETE FROM S_SysDict; --\"";
    query->FieldByName("HG")->SetAsString(hostile);
    query->Post();
    EXPECT_EQ(db_->Count(), 3);
    EXPECT_EQ(db_->Rows().front().hg, hostile);
}

TEST_F(SqliteProviderTest, AliasedColumnIsWrittenToItsBaseColumn)
{
    const std::string file = DictionaryFile();
    TADOQuery* query = Query(Connection(Text(file)), "Select SQLID AS Id, HG AS Name from S_SysDict Order by SQLID");
    query->Open();
    // The field is found by its alias, again without regard to case, while the update must name
    // HG, as the table has no column called Name.
    query->FieldByName("name")->SetAsString("renamed");
    query->Post();
    EXPECT_EQ(db_->Rows().front().hg, "renamed");
}

// Rows that do not map to exactly one row of one table are never written: a join of two
// tables, and a table read twice (a column would not say which of its rows it came from).
TEST_F(SqliteProviderTest, JoinedRowsCannotBeWrittenThrough)
{
    const std::string file = DictionaryFile();
    // Notes has a row for SQLID 2 only, so the first join gives one row. The second gives two,
    // SQLID 2 and 3, each beside its category, and so shows HG of the same table twice.
    db_->Exec("CREATE TABLE Notes (SQLID INTEGER PRIMARY KEY, Note TEXT); INSERT INTO Notes VALUES (2, 'n')");
    const auto before = db_->Rows();
    data::TADOConnection* connection = Connection(Text(file));
    const struct {
        const char* sql;
        std::vector<std::string> message;
    } cases[] = {
        {"Select v.SQLID, v.HG, n.Note from S_SysDict v join Notes n on n.SQLID = v.SQLID", {"more than one table"}},
        {"Select v.SQLID, v.HG, c.HG AS Category from S_SysDict v join S_SysDict c on c.SQLID = v.ParentID",
         {"HG", "more than once"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TADOQuery* query = Query(connection, c.sql);
        query->Open();
        // Without a row, the setter below would start a new one and the test would no longer be
        // about joined rows.
        ASSERT_GE(query->RecordCount(), 1);
        // A joined row can be typed into; the refusal comes with the Post. Cancel then drops the
        // change so that Delete is tried by itself.
        query->FieldByName("HG")->SetAsString("changed");
        ExpectDatabaseError([&] { query->Post(); }, c.message);
        query->Cancel();
        ExpectDatabaseError([&] { query->Delete(); }, c.message);
    }
    EXPECT_EQ(db_->Rows(), before);
}

TEST_F(SqliteProviderTest, FloatsReadInTheirShortestFormAndNeverAsSilentIntegers)
{
    SqliteDb db(dir_.File("floats.db"));
    db.Exec("CREATE TABLE F (id INTEGER PRIMARY KEY, r REAL);"
            "INSERT INTO F VALUES (1, 2.5), (2, 0.1), (3, 3.0), (4, 1e300), (5, -0.000125)");
    TADOQuery* query = Query(Connection(Text(db.Path())), "Select * from F Order by id");
    query->Open();
    // The one pointer serves the whole test: it reads the value of whichever row is current.
    data::TField* r = query->FieldByName("r");
    std::vector<std::string> texts;
    for (query->First(); !query->Eof(); query->Next())
        texts.push_back(r->AsString());
    // Each text is short yet gives the same number back: 0.1 and not 0.10000000000000001, and 3.0
    // without its empty fraction.
    EXPECT_EQ(texts, (std::vector<std::string>{"2.5", "0.1", "3", "1e+300", "-0.000125"}));
    query->First();
    // 2.5 is refused and not cut to 2.
    ExpectDatabaseError([&] { r->AsInteger(); }, {"'r'", "2.5", "not an integer"});
    query->SetRecNo(3);
    // A whole value such as 3.0 is read although the column holds floats. The value decides, not
    // the column type.
    EXPECT_EQ(r->AsInteger(), 3);
    query->SetRecNo(4);
    // 1e300 has no fraction but is far beyond 32 bits, so it is refused as well.
    ExpectDatabaseError([&] { r->AsInteger(); }, {"not an integer"});
    query->First();
    r->SetAsString("0.25");
    query->Post();
    // The text was stored as a number. 0.25 is exact in binary, so it comes back with the same
    // digits.
    EXPECT_EQ(db.Query("SELECT r FROM F WHERE id = 1"), (std::vector<std::vector<std::optional<std::string>>>{{"0.25"}}));
}

} // namespace
} // namespace tevrin::testing_support
