/*
 * Turns a connection text into an ordered list of key=value pairs and writes such a list out
 * again. Parse walks the text part by part and leaves the trimming and quoting of each to
 * read_pair, which moves the shared position forward. Lookups and joins then work on the stored
 * pairs and compare keys without case. Joining quotes in the ODBC brace style, not with the quote
 * marks that read_pair accepts.
 */
#include "connection_text.h"

#include <algorithm>

#include "errors.h"
#include "text_util.h"

namespace tevrin::data {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Reads one "key=value" part starting at `pos`; leaves `pos` after its ';' (or at the end).
// Messages name the part by its number and its key only: a value may be a password.
ConnectionPair read_pair(const std::string& text, std::size_t& pos, int part_number)
{
    const std::string part_name = "part " + std::to_string(part_number);
    std::size_t equals = pos;
    // Stopping at ';' as well keeps a part from borrowing the '=' of the next one: "abc;Key=1"
    // fails at part 1 instead of giving a key "abc;Key".
    while (equals < text.size() && text[equals] != '=' && text[equals] != ';')
        ++equals;
    if (equals >= text.size() || text[equals] != '=')
        throw EDatabaseError("The connection text is malformed: " + part_name +
                             " has no '=' (each part must be written key=value)");
    ConnectionPair pair;
    pair.key = trim(std::string_view(text).substr(pos, equals - pos));
    if (pair.key.empty())
        throw EDatabaseError("The connection text is malformed: " + part_name + " has an empty key before '='");

    std::size_t i = equals + 1;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    // Inside quotes, ';', blanks and the other quote mark are plain text. The value 'it''s;x'
    // gives it's;x: the doubled quote adds one, and the last quote, with no twin after it, closes.
    // An empty pair of quotes gives an empty value.
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        bool closed = false;
        while (i < text.size()) {
            if (text[i] == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote) { // a doubled quote stands for one
                    pair.value += quote;
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            pair.value += text[i++];
        }
        if (!closed)
            throw EDatabaseError("The connection text is malformed: the value of '" + pair.key +
                                 "' has an unterminated quote (" + std::string(1, quote) + ")");
        // Only blanks may stand between the closing quote and the next ';' or the end.
        while (i < text.size() && is_blank(text[i]))
            ++i;
        if (i < text.size() && text[i] != ';')
            throw EDatabaseError("The connection text is malformed: the quoted value of '" + pair.key +
                                 "' has more text after the closing quote (before the next ';')");
    } else {
        // An unquoted value runs to the next ';', so it may hold further '=' signs: "A=b=c" gives
        // "b=c".
        std::size_t end = text.find(';', i);
        if (end == std::string::npos)
            end = text.size();
        pair.value = trim(std::string_view(text).substr(i, end - i));
        i = end;
    }
    // This is always beyond the '=' just read, so the loop in Parse moves forward with each pair.
    pos = i < text.size() ? i + 1 : i; // past the ';'
    return pair;
}

// ODBC connection strings quote with braces; a value that holds one of the separators
// must travel braced (a '}' inside doubled) so that the driver manager reads it whole.
std::string odbc_value(const std::string& value)
{
    // A value that already has its outer braces passes unchanged, so it is not braced twice.
    // Otherwise a;b}c becomes {a;b}}c}.
    const bool already_braced = value.size() >= 2 && value.front() == '{' && value.back() == '}';
    if (already_braced || value.find_first_of(";{}") == std::string::npos)
        return value;
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return braced + "}";
}

} // namespace

ConnectionText ConnectionText::Parse(const std::string& text)
{
    if (trim(text).empty())
        throw EDatabaseError("The connection text is empty: it must name a provider and a database "
                             "(for example Provider=SQLite;Data Source=/path/to/file.db)");
    ConnectionText result;
    std::size_t pos = 0;
    int part_number = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        while (next < text.size() && is_blank(text[next]))
            ++next;
        // Blanks after the last ';' end the text; they are not a malformed part.
        if (next >= text.size())
            break;
        // Empty parts are counted too, so the number in a message matches the position in the
        // text: in "A=1;;B" the part without '=' is part 3.
        ++part_number;
        if (text[next] == ';') { // an empty part (";;" or a trailing ';') carries nothing
            pos = next + 1;
            continue;
        }
        ConnectionPair pair = read_pair(text, pos, part_number);
        // A repeated key keeps its first place and spelling and takes the new value: "A=1;B=2;a=3"
        // gives A=3, then B=2.
        auto same = std::find_if(result.pairs_.begin(), result.pairs_.end(),
                                 [&](const ConnectionPair& p) { return EqualsNoCase(p.key, pair.key); });
        if (same != result.pairs_.end())
            same->value = std::move(pair.value); // the last one counts
        else
            result.pairs_.push_back(std::move(pair));
    }
    // Reached by a text such as ";;", which is not blank but carries no pair.
    if (result.pairs_.empty())
        throw EDatabaseError("The connection text is empty: it holds no key=value pair");
    return result;
}

std::string ConnectionText::Get(const std::string& key) const
{
    for (const auto& p : pairs_)
        if (EqualsNoCase(p.key, key))
            return p.value;
    // A missing key and a key with an empty value look the same here; Has tells them apart.
    return {};
}

bool ConnectionText::Has(const std::string& key) const
{
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const ConnectionPair& p) { return EqualsNoCase(p.key, key); });
}

namespace {
std::string join_pairs(const std::vector<ConnectionPair>& pairs, const std::vector<std::string>& except_keys,
                       bool mask_secrets)
{
    std::string joined;
    for (const auto& p : pairs) {
        bool skip = std::any_of(except_keys.begin(), except_keys.end(),
                                [&](const std::string& k) { return EqualsNoCase(k, p.key); });
        if (skip)
            continue;
        // Tests the output and not the loop position, so skipped pairs leave no stray ';' at the
        // front.
        if (!joined.empty())
            joined += ';';
        const bool masked = mask_secrets && ConnectionText::IsSecretKey(p.key);
        // The mask has a fixed length, so it does not show how long the hidden value is.
        joined += p.key + "=" + (masked ? std::string("***") : odbc_value(p.value));
    }
    return joined;
}
} // namespace

std::string ConnectionText::Join(const std::vector<std::string>& except_keys) const
{
    return join_pairs(pairs_, except_keys, false);
}

std::string ConnectionText::Redacted(const std::vector<std::string>& except_keys) const
{
    return join_pairs(pairs_, except_keys, true);
}

bool ConnectionText::IsSecretKey(const std::string& key)
{
    const std::string lower = ToLowerAscii(key);
    // Matches anywhere in the key, so "PWD" and "Database Password" both count as secret.
    return lower.find("password") != std::string::npos || lower.find("pwd") != std::string::npos;
}

} // namespace tevrin::data
