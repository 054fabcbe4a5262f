// Writing through to the table, read back with a connection of the backend's own: what
// each post and delete leaves in S_SysDict, and the changes that must be refused.
#include "data_fixture.h"

namespace tevrin::testing_support {
namespace {

using data::TADOQuery;

// The fields stand in the order SQLID, ParentID, HG, BHG. CreateThreeValues puts this row ahead of
// the values 2, 3 and 4, whose ParentID of 1 points at it, so it is element 0 of Rows().
const DictRow kCategory{1, -1, "category", std::nullopt};

TEST_P(DataBackendTest, InsertWritesOnlyTheColumnsThatWereSet)
{
    // A table without a key is needed here: SQLID may stay null, so the stored row shows that the
    // insert made up no value for it.
    backend().CreateDictionary(TableKind::NoKey);
    TADOQuery* query = OpenQuery();
    query->Append();
    query->FieldByName("ParentID")->SetAsInteger(1);
    query->FieldByName("HG")->SetAsString("字典值一");
    query->Post();
    // SQLID and BHG were never set: the table gives them what it gives unset columns.
    EXPECT_EQ(backend().Rows(), (std::vector<DictRow>{{std::nullopt, 1, "字典值一", std::nullopt}}));
    EXPECT_TRUE(query->FieldByName("SQLID")->IsNull());
}

TEST_P(DataBackendTest, GeneratedKeyIsReadBackIntoTheRow)
{
    if (!backend().GeneratesIntegerKey())
        GTEST_SKIP() << "this backend's key column gets no value of its own";
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    query->Append();
    query->FieldByName("ParentID")->SetAsInteger(1);
    query->FieldByName("HG")->SetAsString("d");
    query->Post();
    const int key = query->FieldByName("SQLID")->AsInteger();
    // The category and the three values hold ids 1 to 4, so the next generated key is 5. It is
    // read from the open cursor, without running the query again.
    EXPECT_EQ(key, 5);
    // The row can be found again by that key: an edit of it reaches the table.
    query->FieldByName("BHG")->SetAsString("D");
    query->Post();
    EXPECT_EQ(backend().Rows().back(), (DictRow{5, 1, "d", "D"}));
}

TEST_P(DataBackendTest, UpdateWritesOnlyTheChangedColumns)
{
    // Both kinds identify a row by SQLID, one through the primary key and one through a unique
    // column, and both must give the same result.
    for (TableKind kind : {TableKind::IntegerPrimaryKey, TableKind::UniqueSqlid}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Restart();
        CreateThreeValues(kind);
        TADOQuery* query = OpenQuery();
        // Everything below edits the row the cursor stands on, so a failed search has to end the
        // test before a wrong row is changed.
        ASSERT_TRUE(query->Locate("SQLID", data::Value(std::int64_t{3})));
        query->FieldByName("HG")->SetAsString("字典值二");
        query->Post();
        query->Last();
        // An empty string is a value of its own: row 4 must end with BHG "" and not null, while
        // row 3, whose BHG is not touched, keeps its null.
        query->FieldByName("BHG")->SetAsString("");
        query->FieldByName("HG")->SetAsString("c"); // set to what it was: still written
        query->Post();
        EXPECT_EQ(backend().Rows(), (std::vector<DictRow>{kCategory,
                                                          {2, 1, "a", "A"},
                                                          {3, 1, "字典值二", std::nullopt},
                                                          {4, 1, "c", ""}}));
        // After the post the cursor holds the stored values, and they identify the row.
        query->Locate("SQLID", data::Value(std::int64_t{3}));
        EXPECT_EQ(query->FieldByName("HG")->AsString(), "字典值二");
        query->FieldByName("HG")->SetAsString("again");
        query->Post();
        // Index 2 is SQLID 3, after the category and SQLID 2. This second post only reaches it if
        // the row can still be identified after the first one.
        EXPECT_EQ(backend().Rows()[2].hg, "again");
    }
}

TEST_P(DataBackendTest, UpdateLeavesColumnsItDidNotChangeToOtherWriters)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    query->Next(); // SQLID 3
    // The cursor has already read row 3 and still holds a null BHG, so from here on its copy and
    // the table differ.
    backend().Exec("UPDATE S_SysDict SET BHG = 'by another writer' WHERE SQLID = 3");
    query->FieldByName("HG")->SetAsString("mine");
    query->Post();
    // Had the post written every column, the null read earlier would have replaced the other
    // writer's text. It also shows that a changed BHG does not stop this row from being found.
    EXPECT_EQ(backend().Rows()[2], (DictRow{3, 1, "mine", "by another writer"}));
}

TEST_P(DataBackendTest, DeleteRemovesExactlyTheCurrentRow)
{
    for (TableKind kind : {TableKind::IntegerPrimaryKey, TableKind::NoKey, TableKind::UniqueSqlid}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Restart();
        CreateThreeValues(kind);
        TADOQuery* query = OpenQuery();
        // This moves to SQLID 3, whose BHG is null. In the round without a key that null is part
        // of what identifies the row to delete.
        query->Next();
        query->Delete();
        EXPECT_EQ(backend().Rows(), (std::vector<DictRow>{kCategory, {2, 1, "a", "A"}, {4, 1, "c", "C"}}));
        // The cursor moves on to the row after the deleted one without being reopened. The count
        // is 2 because the query lists the values and not the category.
        EXPECT_EQ(query->FieldByName("SQLID")->AsInteger(), 4);
        EXPECT_EQ(query->RecordCount(), 2);
    }
}

// Without a key the row is found by every value that was read, nulls included.
TEST_P(DataBackendTest, KeylessRowsAreFoundByAllTheirValues)
{
    CreateThreeValues(TableKind::NoKey);
    TADOQuery* query = OpenQuery();
    query->Next(); // SQLID 3, BHG null
    query->FieldByName("BHG")->SetAsString("set");
    query->Post();
    // The second post has to look for BHG "set", which the first post stored. Searching with the
    // null read at opening would match no row.
    query->FieldByName("HG")->SetAsString("b2");
    query->Post();
    EXPECT_EQ(backend().Rows()[2], (DictRow{3, 1, "b2", "set"}));
}

TEST_P(DataBackendTest, KeylessDuplicateIsNeverChanged)
{
    backend().CreateDictionary(TableKind::NoKey);
    backend().Insert(kCategory);
    // These two rows agree in every column, so no condition built from their values can pick out
    // just one of them.
    backend().Insert(DictRow{2, 1, "same", std::nullopt});
    backend().Insert(DictRow{2, 1, "same", std::nullopt});
    backend().Insert(DictRow{3, 1, "other", std::nullopt});
    const auto before = backend().Rows();
    TADOQuery* query = OpenQuery();

    query->FieldByName("HG")->SetAsString("changed");
    ExpectDatabaseError([&] { query->Post(); }, {"not unique", "2 rows"}, backend().Secret());
    EXPECT_EQ(query->State(), data::TDataSetState::dsEdit); // the change stays pending
    // The refused edit is dropped first, so that the delete starts from the row as it was read.
    query->Cancel();
    ExpectDatabaseError([&] { query->Delete(); }, {"not unique"}, backend().Secret());
    // A refused delete must not take the row out of the cursor either: both twins and the row with
    // SQLID 3 are still there.
    EXPECT_EQ(query->RecordCount(), 3);
    EXPECT_EQ(backend().Rows(), before);

    query->Last(); // the unique row can still be changed
    query->FieldByName("HG")->SetAsString("changed");
    query->Post();
    EXPECT_EQ(backend().Rows().back().hg, "changed");
}

TEST_P(DataBackendTest, RowChangedByAnotherWriterIsRefused)
{
    CreateThreeValues(TableKind::NoKey);
    TADOQuery* query = OpenQuery();
    // Without a key HG takes part in the search. The cursor holds "a" and the table now holds
    // "theirs", so no row matches, even though the edit below touches only BHG.
    backend().Exec("UPDATE S_SysDict SET HG = 'theirs' WHERE SQLID = 2");
    const auto before = backend().Rows();

    query->FieldByName("BHG")->SetAsString("mine");
    ExpectDatabaseError([&] { query->Post(); }, {"changed or deleted since it was read"}, backend().Secret());
    query->Cancel();
    ExpectDatabaseError([&] { query->Delete(); }, {"changed or deleted since it was read"}, backend().Secret());
    EXPECT_EQ(query->RecordCount(), 3);
    EXPECT_EQ(backend().Rows(), before);
}

TEST_P(DataBackendTest, RowDeletedByAnotherWriterIsRefused)
{
    for (TableKind kind : {TableKind::IntegerPrimaryKey, TableKind::UniqueSqlid}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Restart();
        CreateThreeValues(kind);
        TADOQuery* query = OpenQuery();
        // SQLID 2 is the first value, where the cursor stands after opening. With a key, it is the
        // row's absence that causes the refusal.
        backend().Exec("DELETE FROM S_SysDict WHERE SQLID = 2");
        const auto before = backend().Rows();

        query->FieldByName("HG")->SetAsString("mine");
        ExpectDatabaseError([&] { query->Post(); }, {"changed or deleted"}, backend().Secret());
        query->Cancel();
        ExpectDatabaseError([&] { query->Delete(); }, {"changed or deleted"}, backend().Secret());
        // The comparison also shows that the refused post did not bring the deleted row back as a
        // new one.
        EXPECT_EQ(backend().Rows(), before);
    }
}

// A post the database refuses (here a duplicate of a unique SQLID) leaves the row pending
// and the table as it was; once corrected, the same row is stored.
TEST_P(DataBackendTest, RefusedInsertStaysPendingAndCanBeCorrected)
{
    CreateThreeValues(TableKind::UniqueSqlid);
    const auto before = backend().Rows();
    TADOQuery* query = OpenQuery();
    query->Append();
    query->FieldByName("SQLID")->SetAsInteger(3);
    query->FieldByName("ParentID")->SetAsInteger(1);
    query->FieldByName("HG")->SetAsString("duplicate");
    // Moving off a pending row posts it first, so the refusal comes out of Next. No wording is
    // expected because the text is the database's own; it only has to be there.
    const std::string message = ExpectDatabaseError([&] { query->Next(); }, {}, backend().Secret());
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(query->State(), data::TDataSetState::dsInsert);
    EXPECT_EQ(query->FieldByName("HG")->AsString(), "duplicate");
    EXPECT_EQ(backend().Rows(), before);

    // Only the id is replaced. ParentID and HG keep what was typed before the refusal, as the
    // stored row shows.
    query->FieldByName("SQLID")->SetAsInteger(5);
    query->Post();
    EXPECT_EQ(backend().Rows().back(), (DictRow{5, 1, "duplicate", std::nullopt}));
    // Record numbers start at 1, so the new row comes fourth, after the three values.
    EXPECT_EQ(query->RecNo(), 4);
}

TEST_P(DataBackendTest, ComputedColumnsCannotBeWrittenThrough)
{
    CreateThreeValues();
    const auto before = backend().Rows();
    // The column named Next is calculated from SQLID and has no counterpart in the table.
    TADOQuery* query = OpenQuery("Select SQLID, HG, SQLID + 1 AS Next from S_SysDict Where ParentID=1 Order by SQLID");
    // HG is an ordinary column, yet the post is refused: one computed column in the result is
    // enough to block changes to the whole row.
    query->FieldByName("HG")->SetAsString("changed");
    ExpectDatabaseError([&] { query->Post(); }, {"cannot be changed", "Next"}, backend().Secret());
    query->Cancel();
    ExpectDatabaseError([&] { query->Delete(); }, {"cannot be changed"}, backend().Secret());
    EXPECT_EQ(backend().Rows(), before);
}

} // namespace
} // namespace tevrin::testing_support
