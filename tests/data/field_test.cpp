// Reading and setting fields: 32-bit integers that never wrap, texts, nulls, and names
// found without regard to case.
#include <climits>

#include "data_fixture.h"

namespace tevrin::testing_support {
namespace {

using data::TADOQuery;

// Checks how fields turn stored values into integers and texts and back, on each backend. An
// IntegerCase is stored straight through the backend and read through a query, and must give
// either its value or an EDatabaseError whose message holds the listed parts. The other tests find
// fields by name, set them on a pending row and follow a TField pointer across Close and Open. A
// read that has no exact answer must fail and not return a wrapped or cut number.
struct IntegerCase {
    const char* name;
    DictRow row;
    const char* field;
    bool fails;
    int value;                        // when it does not fail
    std::vector<std::string> message; // when it fails
};

TEST_P(DataBackendTest, AsIntegerReadsOnlyWhatFitsIn32Bits)
{
    // A row is SQLID, ParentID, HG, BHG; integers are read from SQLID and texts from HG. Both
    // limits are tried from both sides: 2147483647 and -2147483648 are read, while 2147483648 and
    // -2147483649 are refused with the whole number in the message.
    const IntegerCase cases[] = {
        {"integer", {7, 1, "x", std::nullopt}, "SQLID", false, 7, {}},
        {"negative", {-5, 1, "x", std::nullopt}, "SQLID", false, -5, {}},
        {"null reads 0", {7, 1, std::nullopt, std::nullopt}, "HG", false, 0, {}},
        {"integer text", {7, 1, "42", std::nullopt}, "HG", false, 42, {}},
        {"lowest", {INT_MIN, 1, "x", std::nullopt}, "SQLID", false, INT_MIN, {}},
        {"highest", {INT_MAX, 1, "x", std::nullopt}, "SQLID", false, INT_MAX, {}},
        {"text that is no integer", {7, 1, "abc", std::nullopt}, "HG", true, 0, {"HG", "abc", "not an integer"}},
        {"fraction as text", {7, 1, "2.5", std::nullopt}, "HG", true, 0, {"HG", "2.5"}},
        {"above 32 bits", {5000000000LL, 1, "x", std::nullopt}, "SQLID", true, 0, {"SQLID", "5000000000", "32-bit"}},
        {"just above 32 bits", {2147483648LL, 1, "x", std::nullopt}, "SQLID", true, 0, {"2147483648", "32-bit"}},
        {"below 32 bits", {-2147483649LL, 1, "x", std::nullopt}, "SQLID", true, 0, {"-2147483649", "32-bit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives an empty table, so the query without a Where stands on just this case's row.
        Restart();
        backend().CreateDictionary(TableKind::NoKey);
        backend().Insert(c.row);
        TADOQuery* query = OpenQuery("Select * from S_SysDict");
        data::TField* field = query->FieldByName(c.field);
        if (c.fails)
            ExpectDatabaseError([&] { field->AsInteger(); }, c.message, backend().Secret());
        else
            EXPECT_EQ(field->AsInteger(), c.value);
    }
}

TEST_P(DataBackendTest, LargeIntegersReadWhole)
{
    backend().CreateDictionary(TableKind::NoKey);
    backend().Insert(DictRow{5000000000LL, 1, "x", std::nullopt});
    TADOQuery* query = OpenQuery("Select * from S_SysDict");
    // The value is too large for AsInteger, which refuses it; these two ways of reading keep all
    // its digits.
    EXPECT_EQ(query->FieldByName("SQLID")->AsLargeInt(), 5000000000LL);
    EXPECT_EQ(query->FieldByName("SQLID")->AsString(), "5000000000");
}

TEST_P(DataBackendTest, TextsReadAsStoredAndNullAsEmpty)
{
    CreateThreeValues();
    // BHG is an empty text here and a null in row "b". Both read as "", so only IsNull tells them
    // apart. SQLID 5 sorts last, where Last finds it.
    backend().Insert(DictRow{5, 1, "中文 and ASCII", ""});
    TADOQuery* query = OpenQuery();
    EXPECT_EQ(query->FieldByName("BHG")->AsString(), "A");
    query->Next();
    EXPECT_TRUE(query->FieldByName("BHG")->IsNull());
    EXPECT_EQ(query->FieldByName("BHG")->AsString(), "");
    EXPECT_EQ(query->FieldByName("BHG")->Text(), "");
    query->Last();
    EXPECT_EQ(query->FieldByName("HG")->AsString(), "中文 and ASCII");
    EXPECT_FALSE(query->FieldByName("BHG")->IsNull()); // an empty text is not a null
    EXPECT_EQ(query->FieldByName("SQLID")->AsString(), "5");
}

TEST_P(DataBackendTest, FieldNamesMatchWithoutCase)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    data::TField* hg = query->FieldByName("HG");
    // Pointers are compared: another spelling must find the same TField object, not one like it.
    EXPECT_EQ(query->FieldByName("hg"), hg);
    EXPECT_EQ(query->FieldByName("Hg"), hg);
    EXPECT_EQ(query->FindField("sqlid"), query->FieldByName("SQLID"));
    // FindField answers an unknown name with null, where FieldByName throws.
    EXPECT_EQ(query->FindField("Nope"), nullptr);
    EXPECT_EQ(query->FieldCount(), 4);
}

TEST_P(DataBackendTest, UnknownFieldNameNamesTheQuerysFields)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    query->SetName("ADOList");
    ExpectDatabaseError([&] { query->FieldByName("Nope"); },
                        {"'Nope' not found", "ADOList", "SQLID", "ParentID", "HG", "BHG"}, backend().Secret());
    ExpectDatabaseError([&] { query->Locate("Nope", data::Value(std::int64_t{1})); }, {"Nope"}, backend().Secret());
    // The refused Locate must not have moved the query off its first row.
    EXPECT_EQ(query->RecNo(), 1);
}

TEST_P(DataBackendTest, SettersConvertToTheFieldsType)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    query->Append();
    // The blanks around the number are dropped, so the field holds the integer 12 and not a text.
    query->FieldByName("SQLID")->SetAsString(" 12 ");
    query->FieldByName("ParentID")->SetAsInteger(1);
    query->FieldByName("HG")->SetAsInteger(34); // a number into a text column is its text
    query->FieldByName("BHG")->SetAsString("x");
    // Clear leaves a null and not an empty text, as the std::nullopt in the stored row shows.
    query->FieldByName("BHG")->Clear();
    EXPECT_EQ(query->FieldByName("SQLID")->AsValue(), data::Value(std::int64_t{12}));
    EXPECT_EQ(query->FieldByName("HG")->AsValue(), data::Value(std::string("34")));
    // The refused setter leaves the earlier ParentID of 1 in place, and the Post below stores
    // that.
    ExpectDatabaseError([&] { query->FieldByName("ParentID")->SetAsString("abc"); },
                        {"'abc'", "not a valid integer", "ParentID"}, backend().Secret());
    query->Post();
    EXPECT_EQ(backend().Rows().back(), (DictRow{12, 1, "34", std::nullopt}));
}

// The TField object outlives Close. It is no longer counted among the fields and its reads fail,
// but opening the same SQL again makes the old pointer work, so a control may keep it.
TEST_P(DataBackendTest, FieldOfAClosedQueryRefusesToReadButSurvivesAReload)
{
    CreateThreeValues();
    TADOQuery* query = OpenQuery();
    data::TField* hg = query->FieldByName("HG");
    query->Close();
    EXPECT_EQ(query->FieldCount(), 0);
    ExpectDatabaseError([&] { hg->AsString(); }, {"closed"}, backend().Secret());
    ExpectDatabaseError([&] { query->FieldByName("HG"); }, {"closed"}, backend().Secret());
    query->Open();
    EXPECT_EQ(query->FieldByName("HG"), hg); // the same query again: the same field
    EXPECT_EQ(hg->AsString(), "a");
}

} // namespace
} // namespace tevrin::testing_support
