/*
 * Turns numbers into text and back and folds ASCII case for comparisons. Numbers go through
 * std::to_chars and std::from_chars, which ignore the locale, so the decimal sign is a point
 * whatever the user's settings.
 */
#include "text_util.h"

#include <charconv>
#include <cmath>

namespace tevrin::data {

namespace {
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}
} // namespace

std::string ToLowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = lower(c);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test comes first: a text shorter than the prefix cannot match.
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string FormatInteger(std::int64_t value)
{
    // The longest result, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatFloat(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ValueToText(const Value& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return FormatInteger(*i);
    if (const auto* d = std::get_if<double>(&value))
        return FormatFloat(*d);
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    return {};
}

std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    text = trim_blanks(text);
    // std::from_chars accepts a minus sign but no plus sign, so a plus is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text: "12x" stops at the x and is refused.
    // 9223372036854775808, one above the largest value, fails through ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseFloat(std::string_view text)
{
    text = trim_blanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also reads "inf" and "nan"; the isfinite test turns those into nullopt.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tevrin::data
