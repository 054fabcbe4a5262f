// The dataset's state machine: sequences of row operations and where they leave the
// dataset (state, record number, record count, pending changes) and the table.
#include <climits>
#include <sstream>

#include "data_fixture.h"

namespace tevrin::testing_support {
namespace {

using data::TDataSetState;
using data::TADOQuery;

// Runs a table of row-operation scripts against a query on each backend and compares where they
// end: in the dataset and in the stored table. A StateCase gives its steps as short texts;
// run_step turns each into a call on the query, and a trailing '!' says that this call must fail
// with an EDatabaseError. RowOperationSequences starts each case from a fresh database, so no case
// sees the rows of another. The remaining tests cover what the table has no column for: the Bof
// and Eof flags, and the display rows a grid reads.
constexpr int kClosed = INT_MIN; // RecordCount must refuse: the dataset is closed

struct StateCase {
    const char* name;
    bool empty; // the query starts with no rows (else: SQLID 2, 3, 4 with HG a, b, c)
    // Run in order. The script goes on after a step marked '!', so a case can also show that a
    // refused call left the query usable.
    std::vector<std::string> steps;
    TDataSetState state;
    // Counted from 1. It is -1 where no stored row is current: on a pending new row, on an empty
    // dataset and on a closed one.
    int recno;
    // What RecordCount gives. A pending new row is included, so "append" makes 3 into 4 before
    // anything is stored.
    int count;
    // Append or edit alone leaves this false; it takes a field setter to make it true.
    bool modified;
    std::size_t table_rows; // rows of S_SysDict afterwards, the category row included
    // An empty string is a real expectation, as on an untouched new row, where HG must read as "".
    const char* current_hg; // HG of the current row (nullptr: not checked)
};

const TDataSetState browse = TDataSetState::dsBrowse, edit = TDataSetState::dsEdit,
                    insert = TDataSetState::dsInsert, inactive = TDataSetState::dsInactive;

// A new row that can be stored: "set SQLID=10", "set ParentID=1", "set HG=x".
std::vector<std::string> with_new_row(std::vector<std::string> before, std::vector<std::string> after)
{
    // With {"append"} and {"post"} the script becomes append, set SQLID=10, set ParentID=1, set
    // HG=x, post. ParentID 1 keeps the stored row within the query's Where, and SQLID 10 is not
    // taken by the rows 1 to 4.
    before.insert(before.end(), {"set SQLID=10", "set ParentID=1", "set HG=x"});
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Leaving a row follows one rule: a changed row is posted, an unchanged one is dropped, and a
// refused post stops the move with the row still pending. Cancel, delete and close discard the
// pending change instead; on a new row, delete does no more than that. In "changed new row posted
// by a move" the new row is stored as record 4 and Prior then goes to record 3, which gives recno
// 3, count 4, five table rows and HG "c".
const StateCase kCases[] = {
    {"opened", false, {}, browse, 1, 3, false, 4, "a"},
    {"last", false, {"last"}, browse, 3, 3, false, 4, "c"},
    {"next twice", false, {"next", "next"}, browse, 3, 3, false, 4, "c"},
    {"next at the end stays", false, {"last", "next"}, browse, 3, 3, false, 4, "c"},
    {"prior at the start stays", false, {"prior"}, browse, 1, 3, false, 4, "a"},
    {"record number set", false, {"recno 2"}, browse, 2, 3, false, 4, "b"},
    {"record number beyond the end", false, {"recno 9"}, browse, 3, 3, false, 4, "c"},
    {"move by", false, {"moveby 2", "moveby -1"}, browse, 2, 3, false, 4, "b"},
    {"locate", false, {"locate SQLID=4"}, browse, 3, 3, false, 4, "c"},
    {"locate without a match stays", false, {"next", "locate SQLID=99"}, browse, 2, 3, false, 4, "b"},

    {"append", false, {"append"}, insert, -1, 4, false, 4, ""},
    {"append and type", false, {"append", "set HG=x"}, insert, -1, 4, true, 4, "x"},
    {"append and post", false, with_new_row({"append"}, {"post"}), browse, 4, 4, false, 5, "x"},
    {"untouched new row dropped by a move", false, {"next", "append", "next"}, browse, 3, 3, false, 4, "c"},
    {"changed new row posted by a move", false, with_new_row({"append"}, {"prior"}), browse, 3, 4, false, 5, "c"},
    {"append posts the pending new row", false, with_new_row({"append"}, {"append"}), insert, -1, 5, false, 5, ""},
    {"append then cancel", false, {"last", "append", "set HG=x", "cancel"}, browse, 3, 3, false, 4, "c"},
    {"insert before the current row", false, with_new_row({"next", "insert"}, {"post"}), browse, 2, 4, false, 5, "x"},
    {"insert then cancel", false, {"next", "insert", "cancel"}, browse, 2, 3, false, 4, "b"},
    {"locate posts the pending new row", false, with_new_row({"append"}, {"locate SQLID=3"}), browse, 2, 4, false, 5,
     "b"},

    {"edit", false, {"edit"}, edit, 1, 3, false, 4, "a"},
    {"a field setter starts the edit", false, {"set HG=z"}, edit, 1, 3, true, 4, "z"},
    {"edit and post", false, {"set HG=z", "post"}, browse, 1, 3, false, 4, "z"},
    {"changed row posted by a move", false, {"set HG=z", "next", "prior"}, browse, 1, 3, false, 4, "z"},
    {"unchanged edit dropped by a move", false, {"edit", "next"}, browse, 2, 3, false, 4, "b"},
    {"edit then cancel", false, {"set HG=z", "cancel"}, browse, 1, 3, false, 4, "a"},
    {"append posts the pending edit", false, {"set HG=z", "append"}, insert, -1, 4, false, 4, ""},

    {"delete", false, {"delete"}, browse, 1, 2, false, 3, "b"},
    {"delete the last row", false, {"last", "delete"}, browse, 2, 2, false, 3, "b"},
    {"delete discards a pending new row", false, {"append", "set HG=x", "delete"}, browse, 1, 3, false, 4, "a"},
    {"delete while editing drops the edit", false, {"set HG=z", "delete"}, browse, 1, 2, false, 3, "b"},
    {"delete every row", false, {"delete", "delete", "delete"}, browse, -1, 0, false, 1, ""},

    {"empty", true, {}, browse, -1, 0, false, 1, ""},
    {"delete on an empty dataset fails", true, {"delete!"}, browse, -1, 0, false, 1, ""},
    {"edit on an empty dataset starts a row", true, {"edit"}, insert, -1, 1, false, 1, ""},
    {"typing into an empty dataset", true, {"set HG=x"}, insert, -1, 1, true, 1, "x"},
    {"first row of an empty dataset", true, with_new_row({}, {"post"}), browse, 1, 1, false, 2, "x"},

    {"a refused post leaves the new row", false, with_new_row({"append"}, {"refuse", "post!"}), insert, -1, 4, true, 4,
     "x"},
    {"a refused post stops the move", false, {"set HG=z", "refuse", "next!"}, edit, 1, 3, true, 4, "z"},
    {"a refused post stops the append", false, {"set HG=z", "refuse", "append!"}, edit, 1, 3, true, 4, "z"},
    {"a refused post stops the locate", false, {"set HG=z", "refuse", "locate SQLID=4!"}, edit, 1, 3, true, 4, "z"},
    {"the post is tried again", false, {"set HG=z", "refuse", "next!", "allow", "next"}, browse, 2, 3, false, 4, "b"},

    {"close drops the pending row", false, with_new_row({"append"}, {"close"}), inactive, -1, kClosed, false, 4,
     nullptr},
    {"reopen shows the stored rows", false, {"set HG=z", "close", "open"}, browse, 1, 3, false, 4, "a"},
    {"a closed dataset refuses row work", false, {"close", "next!", "append!", "edit!", "delete!", "set HG=x!"},
     inactive, -1, kClosed, false, 4, nullptr},
};

// Carries out one step: a word, an argument if the word needs one, and '!' if it must fail, as in
// "recno 2" or "locate SQLID=4!". An outcome that does not fit the mark is recorded as a test
// failure without stopping the script. Only EDatabaseError is caught; another exception, such as
// std::stoi gives on a bad number, leaves the function.
void run_step(TADOQuery* query, const std::string& step)
{
    // The mark is cut off before the step is read, so a value that itself ends in '!' cannot be
    // written. The check for an empty step keeps back() off an empty string.
    const bool must_fail = !step.empty() && step.back() == '!';
    std::istringstream words(must_fail ? step.substr(0, step.size() - 1) : step);
    std::string op, arg;
    words >> op;
    // Takes the rest of the line as one argument, so a value may hold blanks. For a step of one
    // word arg stays empty.
    std::getline(words >> std::ws, arg);
    // "refuse" installs a BeforePost handler that throws, and "allow" takes it off. In between, a
    // post fails before it is stored, including one that a move, an append or a locate starts on
    // its own, so refusals can be tested alike on each backend.
    auto run = [&] {
        if (op == "append") query->Append();
        else if (op == "insert") query->Insert();
        else if (op == "edit") query->Edit();
        else if (op == "post") query->Post();
        else if (op == "cancel") query->Cancel();
        else if (op == "delete") query->Delete();
        else if (op == "first") query->First();
        else if (op == "last") query->Last();
        else if (op == "next") query->Next();
        else if (op == "prior") query->Prior();
        else if (op == "open") query->Open();
        else if (op == "close") query->Close();
        else if (op == "recno") query->SetRecNo(std::stoi(arg));
        else if (op == "moveby") query->MoveBy(std::stoi(arg));
        else if (op == "refuse")
            query->BeforePost = [](data::TDataSet*) { throw data::EDatabaseError("refused by the test"); };
        else if (op == "allow") query->BeforePost = nullptr;
        else if (op == "locate" || op == "set") {
            // Splits at the first '=': "SQLID=10" gives the name "SQLID" and the value "10", and a
            // further '=' would stay in the value.
            const auto equals = arg.find('=');
            const std::string name = arg.substr(0, equals), value = arg.substr(equals + 1);
            // Digits and minus signs alone make a number, so "10" goes in through SetAsInteger and
            // "x" through SetAsString. An empty value passes this test too, so a step must give
            // one: std::stoi throws on empty text.
            const bool number = value.find_first_not_of("-0123456789") == std::string::npos;
            // Locate is handed a 64-bit integer in each case, so its step needs a whole number.
            if (op == "locate")
                query->Locate(name, data::Value(static_cast<std::int64_t>(std::stoll(value))));
            else if (number)
                query->FieldByName(name)->SetAsInteger(std::stoi(value));
            else
                query->FieldByName(name)->SetAsString(value);
        } else
            FAIL() << "unknown step " << step;
    };
    try {
        run();
        if (must_fail)
            ADD_FAILURE() << "step '" << step << "' should have failed";
    } catch (const data::EDatabaseError& e) {
        // An expected failure is accepted without a look at its message; the end state has to show
        // that the right thing was refused.
        if (!must_fail)
            ADD_FAILURE() << "step '" << step << "' failed: " << e.what();
    }
}

TEST_P(DataBackendTest, RowOperationSequences)
{
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Frees the last case's query and connection before it makes the new backend, so none of
        // them outlives its database.
        Restart();
        // Both branches store the category row. Its ParentID of -1 keeps it out of the query, so
        // the table holds one row more than the query finds.
        if (c.empty) {
            backend().CreateDictionary(TableKind::IntegerPrimaryKey);
            backend().Insert(DictRow{1, -1, "category", std::nullopt});
        } else {
            CreateThreeValues();
        }
        TADOQuery* query = OpenQuery();
        for (const auto& step : c.steps)
            run_step(query, step);

        EXPECT_EQ(query->State(), c.state);
        EXPECT_EQ(query->RecNo(), c.recno);
        // kClosed is a mark and not a number to compare: a closed dataset must throw and not
        // answer 0.
        if (c.count == kClosed) {
            EXPECT_THROW(query->RecordCount(), data::EDatabaseError);
        } else {
            EXPECT_EQ(query->RecordCount(), c.count);
        }
        EXPECT_EQ(query->Modified(), c.modified);
        // The closed cases have nullptr here, since FieldByName would throw on them.
        if (c.current_hg) {
            EXPECT_EQ(query->FieldByName("HG")->AsString(), c.current_hg);
        }
        // Read from the database, past the query. In "append and type" both counts are 4 but for
        // different rows: the query has three stored values and the pending row, the table three
        // values and the category.
        EXPECT_EQ(backend().Rows().size(), c.table_rows);
    }
}

// The category load's loop: First, then Next until Eof, reads every row once.
TEST_P(DataBackendTest, FirstToEofVisitsEveryRowOnce)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    std::vector<std::string> seen;
    query->First();
    EXPECT_TRUE(query->Bof());
    // Next onto the last row leaves Eof false; only the Next that finds no further row sets it.
    // That is why "c" is read before the loop ends.
    while (!query->Eof()) {
        seen.push_back(query->FieldByName("HG")->AsString());
        query->Next();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    // The Next that set Eof did not move, so the query still stands on record 3.
    EXPECT_EQ(query->RecNo(), 3);
    EXPECT_FALSE(query->Bof());

    query->Last();
    // Last sets Eof at once, unlike reaching the same row by Next. Moving back with Prior clears
    // it again.
    EXPECT_TRUE(query->Eof());
    query->Prior();
    EXPECT_FALSE(query->Eof());
    EXPECT_EQ(query->RecNo(), 2);
}

// With both flags true a First-to-Eof loop runs zero times. The fields still exist and read as
// null, which gives 0 and "" instead of an error.
TEST_P(DataBackendTest, EmptyResultIsAtBothEnds)
{
    backend().CreateDictionary(TableKind::IntegerPrimaryKey);
    TADOQuery* query = OpenQuery("Select * from S_SysDict Order by SQLID");
    EXPECT_TRUE(query->Bof());
    EXPECT_TRUE(query->Eof());
    EXPECT_TRUE(query->IsEmpty());
    EXPECT_TRUE(query->FieldByName("SQLID")->IsNull());
    EXPECT_EQ(query->FieldByName("SQLID")->AsInteger(), 0);
    EXPECT_EQ(query->FieldByName("HG")->AsString(), "");
}

// What a grid shows while a row is pending: the new row at its place, the edit in place.
TEST_P(DataBackendTest, DisplayRowsShowThePendingRowInPlace)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    const int hg = query->FieldByName("HG")->Index();
    query->Next();
    query->Insert();
    query->FieldByName("HG")->SetAsString("new");
    ASSERT_EQ(query->DisplayRowCount(), 4);
    // Display rows count from 0 and RecNo from 1: a row inserted before record 2 is display row 1
    // and pushes "b" to 2.
    EXPECT_EQ(query->CurrentDisplayRow(), 1);
    std::vector<std::string> shown;
    for (int r = 0; r < query->DisplayRowCount(); ++r)
        shown.push_back(query->DisplayText(r, hg));
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "new", "b", "c"}));
    EXPECT_TRUE(query->DisplayRowIsNew(1));
    EXPECT_FALSE(query->DisplayRowIsNew(2));

    query->Cancel();
    // Cancel took the new row out, so three rows remain, and the unposted edit of the last one
    // shows at display row 2.
    query->Last();
    query->FieldByName("HG")->SetAsString("edited");
    EXPECT_EQ(query->DisplayRowCount(), 3);
    EXPECT_EQ(query->DisplayText(2, hg), "edited");
    // Display row 1 is "b", whose BHG was stored as a null.
    EXPECT_TRUE(query->DisplayIsNull(1, query->FieldByName("BHG")->Index()));
    EXPECT_EQ(query->DisplayText(0, query->FieldByName("SQLID")->Index()), "2");
}

} // namespace
} // namespace tevrin::testing_support
