// The connection-text parser: pairs, quoting, blanks, repeated keys, case, and texts that
// are refused without their values (a value may be a password) appearing in the message.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/data/connection_text.h"

namespace tevrin::testing_support {
namespace {

using data::ConnectionText;

// Checks ConnectionText with tables of small cases: Parse turns a text into ordered pairs, Get and
// Has look keys up, and Redacted and Join write the pairs out again for messages and for ODBC.
// Malformed texts have to raise a database error that says where the trouble is without quoting a
// value. For that reason the values in those cases share the piece "secret", which the error check
// is given to look for.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::string>> pairs; // in order, as kept
};

TEST(ConnectionTextTest, ParsesPairs)
{
    // In "Options=a=b" only the first '=' splits, which leaves "a=b" as the value. In
    // "Mode=Read;mode=ReadWrite" the pair keeps the first spelling of the key and takes the last
    // value. Blanks are trimmed around bare values but kept inside quotes.
    const ParseCase cases[] = {
        {"plain", "Provider=SQLite;Data Source=/tmp/a.db", {{"Provider", "SQLite"}, {"Data Source", "/tmp/a.db"}}},
        {"blanks around keys and values", "  Provider = SQLite ;  Data Source =  /tmp/a b.db  ",
         {{"Provider", "SQLite"}, {"Data Source", "/tmp/a b.db"}}},
        {"empty parts and a trailing separator", ";Provider=SQLite;;Mode=Read;", {{"Provider", "SQLite"}, {"Mode", "Read"}}},
        {"double quotes keep separators", "Data Source=\"/tmp/a;b=c.db\"", {{"Data Source", "/tmp/a;b=c.db"}}},
        {"single quotes keep blanks", "Password=' pa ss '", {{"Password", " pa ss "}}},
        {"doubled quote inside", "Password=\"say \"\"hi\"\"\";User=x", {{"Password", "say \"hi\""}, {"User", "x"}}},
        {"other quote inside", "Password=\"it's\"", {{"Password", "it's"}}},
        {"blanks after the closing quote", "A='x'  ;B=y", {{"A", "x"}, {"B", "y"}}},
        {"empty value", "Provider=SQLite;Password=", {{"Provider", "SQLite"}, {"Password", ""}}},
        {"equals sign in a value", "Driver=x;Options=a=b", {{"Driver", "x"}, {"Options", "a=b"}}},
        {"repeated key: the last counts, without case", "Mode=Read;mode=ReadWrite", {{"Mode", "ReadWrite"}}},
        {"Chinese value", "Data Source=/tmp/字典.db", {{"Data Source", "/tmp/字典.db"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectionText text = ConnectionText::Parse(c.text);
        // Copied into plain pairs so that one comparison covers keys, values, their number and
        // their order.
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& p : text.Pairs())
            got.emplace_back(p.key, p.value);
        EXPECT_EQ(got, c.pairs);
    }
}

TEST(ConnectionTextTest, KeysCompareWithoutCase)
{
    const ConnectionText text = ConnectionText::Parse("PROVIDER=SQLite;data source=/x.db");
    EXPECT_EQ(text.Get("Provider"), "SQLite");
    EXPECT_EQ(text.Get("Data Source"), "/x.db");
    EXPECT_TRUE(text.Has("DATA SOURCE"));
    EXPECT_FALSE(text.Has("DSN"));
    // A missing key reads as empty, just like a key with an empty value, so Get alone cannot tell
    // the two apart.
    EXPECT_EQ(text.Get("DSN"), "");
}

struct BadCase {
    const char* name;
    const char* text;
    // Pieces of the error text, so the full wording can change without breaking the test.
    std::vector<std::string> message;
};

TEST(ConnectionTextTest, RefusesMalformedTexts)
{
    // Parts count from 1, so "secret123" after the first separator is part 2. It is reported by
    // number because a part without '=' may itself be a piece of a password. An unterminated quote
    // swallows the separators after it, so the error names the key where the quote began.
    const BadCase cases[] = {
        {"empty", "", {"empty"}},
        {"blanks only", "   \t ", {"empty"}},
        {"separators only", " ; ;", {"empty"}},
        {"unterminated double quote", "Provider=SQLite;Password=\"secret123", {"unterminated quote", "Password"}},
        {"unterminated single quote", "Password='secret123;Provider=SQLite", {"unterminated quote", "Password"}},
        {"a part without '='", "Provider=SQLite;secret123", {"part 2", "no '='"}},
        {"an empty key", "Provider=SQLite;=secret123", {"part 2", "empty key"}},
        {"text after a closing quote", "Password='secret' 123;A=b", {"Password", "after the closing quote"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDatabaseError([&] { ConnectionText::Parse(c.text); }, c.message, "secret");
    }
}

TEST(ConnectionTextTest, RedactedMasksEveryPasswordLikeValue)
{
    // DbPassword shows that a key need not equal "Password" to be masked; containing it is enough.
    const ConnectionText text =
        ConnectionText::Parse("Driver=PostgreSQL Unicode;UID=u;PWD=secret123;Password=secret456;DbPassword=secret789");
    const std::string redacted = text.Redacted();
    // The mask is three stars whatever the value, so it does not give away the length either.
    EXPECT_EQ(redacted, "Driver=PostgreSQL Unicode;UID=u;PWD=***;Password=***;DbPassword=***");
    // Keys in the list are left out entirely, not masked.
    EXPECT_EQ(text.Redacted({"Driver"}), "UID=u;PWD=***;Password=***;DbPassword=***");
    EXPECT_TRUE(ConnectionText::IsSecretKey("pwd"));
    EXPECT_TRUE(ConnectionText::IsSecretKey("Old Password"));
    EXPECT_FALSE(ConnectionText::IsSecretKey("User ID"));
}

// The ODBC driver manager reads its own quoting: values that hold its separators travel in braces.
TEST(ConnectionTextTest, JoinGivesAnOdbcConnectionString)
{
    const ConnectionText text =
        ConnectionText::Parse("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=localhost;PWD=\"a;b}c\"");
    // Driver already stands in braces and is not wrapped again, and localhost needs none. The
    // password a;b}c holds a separator, so it is wrapped and its own closing brace doubled, giving
    // {a;b}}c}. Provider is dropped because the list names it.
    EXPECT_EQ(text.Join({"Provider"}), "Driver={PostgreSQL Unicode};Server=localhost;PWD={a;b}}c}");
}

} // namespace
} // namespace tevrin::testing_support
