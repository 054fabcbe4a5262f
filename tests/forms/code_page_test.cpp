// Conversions between the system code page and UTF-8, and which code page the
// environment's locale names.
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "platform/text/code_page.h"

namespace tevrin::text {
namespace {

// Sends byte strings through Convert row by row, then checks SystemCodePage and the two exports
// under locale variables set for the moment. The GB2312 side is spelled as raw bytes, starting
// with the two constants here, while the UTF-8 side is written as plain literals. The locale
// variables belong to the whole process, so LocaleEnvironment has to stay in scope until the last
// check that depends on it.
const std::string kZhong = "\xD6\xD0"; // 中 in GB2312
const std::string kWen = "\xCE\xC4";   // 文

struct ConvertCase {
    const char* what;
    std::string text;
    const char* from;
    const char* to;
    std::string expected;
};

class Conversions : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Conversions, GiveTheExpectedBytes)
{
    const ConvertCase& c = GetParam();
    EXPECT_EQ(Convert(c.text, c.from, c.to), c.expected) << c.what;
}

// Adjacent literals end a hex escape before a character that is itself a hex digit, such as the A
// after \xB8. In "x\xFFy\xC3" FF can start no sequence and C3 has no byte after it, so each gives
// one "?". The pair E4 B8 is two thirds of 中: it gives a single "?" and the A survives.
INSTANTIATE_TEST_SUITE_P(
    CodePage, Conversions,
    ::testing::Values(
        ConvertCase{"UTF-8 to GB2312", "中文 abc", "UTF-8", "GB2312", kZhong + kWen + " abc"},
        ConvertCase{"GB2312 to UTF-8", kZhong + kWen + " abc", "GB2312", "UTF-8", "中文 abc"},
        ConvertCase{"characters GB2312 lacks become ?", "a€b😀中ä", "UTF-8", "GB2312", "a?b?" + kZhong + "?"},
        ConvertCase{"invalid UTF-8 bytes become ?", "x\xFFy\xC3", "UTF-8", "GB2312", "x?y?"},
        ConvertCase{"a cut UTF-8 sequence takes no following character", "\xE4\xB8" "A中", "UTF-8", "GB2312",
                    "?A" + kZhong},
        ConvertCase{"invalid GB2312 becomes ?", "a\xD6" "\x20" "b", "GB2312", "UTF-8", "a? b"},
        ConvertCase{"locale spelling of the charset", "中", "utf8", "gb2312", kZhong},
        ConvertCase{"UTF-8 to UTF-8 keeps valid text", "系统字典", "UTF-8", "UTF-8", "系统字典"},
        ConvertCase{"to ISO-8859-1", "café 中", "UTF-8", "ISO-8859-1", "caf\xE9 ?"},
        ConvertCase{"empty text", "", "UTF-8", "GB2312", ""}));

TEST(CodePage, LongTextsSurviveTheRoundTrip)
{
    std::string text;
    // The counter grows from one to four digits, so the multi-byte characters fall on shifting
    // offsets. The text is 93,890 bytes in UTF-8 and 68,890 in GB2312.
    for (int i = 0; i < 5000; ++i)
        text += "系统字典值" + std::to_string(i);
    std::string gb = Convert(text, "UTF-8", "GB2312");
    EXPECT_EQ(Convert(gb, "GB2312", "UTF-8"), text);
}

TEST(CodePage, AnUnknownCharsetIsAClearError)
{
    try {
        Convert("x", "UTF-8", "NO-SUCH-CHARSET");
        FAIL() << "converted into an unknown charset";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("NO-SUCH-CHARSET"), std::string::npos) << error.what();
    }
}

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(std::optional<std::string> lc_all, std::optional<std::string> lc_ctype,
                      std::optional<std::string> lang)
    {
        Set("LC_ALL", lc_all);
        Set("LC_CTYPE", lc_ctype);
        Set("LANG", lang);
    }
    ~LocaleEnvironment()
    {
        // A variable that was unset is unset again instead of being left as an empty string.
        for (auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        // The old value is copied into saved_ before setenv runs, because setenv may invalidate
        // the pointer that getenv returned.
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct LocaleCase {
    // nullopt leaves the variable unset, while "" sets it to an empty value.
    std::optional<std::string> lc_all, lc_ctype, lang;
    const char* code_page;
};

class SystemCodePages : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemCodePages, FollowTheFirstLocaleVariableSet)
{
    const LocaleCase& c = GetParam();
    LocaleEnvironment environment(c.lc_all, c.lc_ctype, c.lang);
    EXPECT_EQ(SystemCodePage(), c.code_page);
}

using std::nullopt;
// An empty LC_ALL is passed over, so the second row takes GB2312 from LC_CTYPE. "C" counts as set:
// it hides LANG and gives UTF-8. A modifier such as "@euro" is not part of the code page.
INSTANTIATE_TEST_SUITE_P(
    CodePage, SystemCodePages,
    ::testing::Values(LocaleCase{"zh_CN.GB2312", "en_US.UTF-8", "en_US.UTF-8", "GB2312"},
                      LocaleCase{"", "zh_CN.gb2312", "en_US.UTF-8", "GB2312"},
                      LocaleCase{nullopt, nullopt, "zh_CN.GB2312", "GB2312"},
                      LocaleCase{nullopt, "en_US.utf8", "zh_CN.GB2312", "UTF-8"},
                      LocaleCase{"C", nullopt, "zh_CN.GB2312", "UTF-8"},
                      LocaleCase{"POSIX", nullopt, nullopt, "UTF-8"},
                      LocaleCase{nullopt, nullopt, nullopt, "UTF-8"},
                      LocaleCase{nullopt, nullopt, "de_DE.ISO-8859-15@euro", "ISO-8859-15"},
                      LocaleCase{nullopt, nullopt, "sr_RS.UTF-8@latin", "UTF-8"},
                      LocaleCase{nullopt, nullopt, "xx_NOWHERE", "UTF-8"}));

TEST(CodePage, TextsCrossTheExportsInTheSystemCodePage)
{
    {
        LocaleEnvironment gb("zh_CN.GB2312", nullopt, nullopt);
        EXPECT_EQ(Utf8ToSystem("中文"), kZhong + kWen);
        EXPECT_EQ(SystemToUtf8((kZhong + kWen).c_str()), "中文");
        EXPECT_EQ(Utf8ToSystem("ä中"), "?" + kZhong);
    }
    {
        // The first environment has been undone at the end of its block, so the two never overlap.
        LocaleEnvironment plain("C", nullopt, nullopt);
        EXPECT_EQ(Utf8ToSystem("中文"), "中文");
        EXPECT_EQ(SystemToUtf8("中文"), "中文");
        EXPECT_EQ(SystemToUtf8("a\xFF"), "a?");
    }
    EXPECT_EQ(SystemToUtf8(nullptr), "");
}

} // namespace
} // namespace tevrin::text
