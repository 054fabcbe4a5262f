#include "code_page.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/exception.h"

namespace tevrin::text {

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Locale charset names as iconv knows them ("utf8" -> "UTF-8", "gb2312" -> "GB2312").
std::string iconv_name(const std::string& charset)
{
    std::string key = lower(charset);
    std::erase(key, '-');
    std::erase(key, '_');
    if (key == "utf8")
        return "UTF-8";
    if (key == "euccn")
        return "GB2312";
    std::string upper = charset;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// The charset a locale without one in its name uses, when the system has that locale.
std::string charset_of_locale(const std::string& name)
{
    locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!locale)
        return "UTF-8";
    std::string charset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    // glibc names the plain C locale's charset ANSI_X3.4-1968; the plain locale counts as UTF-8.
    if (charset.empty() || charset == "ANSI_X3.4-1968")
        return "UTF-8";
    return iconv_name(charset);
}

size_t utf8_sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

bool is_utf8(const std::string& charset)
{
    return iconv_name(charset) == "UTF-8";
}

class Iconv {
public:
    Iconv(const std::string& from, const std::string& to) : handle_(iconv_open(to.c_str(), from.c_str()))
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw core::Exception("Cannot convert text from " + from + " to " + to
                                  + ": the system does not know one of these character sets");
    }
    ~Iconv() { iconv_close(handle_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

} // namespace

std::string SystemCodePage()
{
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string locale;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return "UTF-8";
    std::string without_modifier = locale.substr(0, locale.find('@'));
    auto dot = without_modifier.find('.');
    if (dot == std::string::npos)
        return charset_of_locale(locale);
    std::string charset = without_modifier.substr(dot + 1);
    return charset.empty() ? "UTF-8" : iconv_name(charset);
}

std::string Convert(const std::string& text, const std::string& from, const std::string& to)
{
    if (text.empty())
        return {};
    Iconv converter(iconv_name(from), iconv_name(to));
    std::string replacement;
    {
        // The '?' in the target's own encoding (one byte in every 8-bit code page).
        Iconv question("UTF-8", iconv_name(to));
        char in[] = "?";
        char out[8];
        char* in_ptr = in;
        char* out_ptr = out;
        size_t in_left = 1, out_left = sizeof out;
        if (iconv(question.get(), &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1))
            replacement.assign(out, out_ptr);
        else
            replacement = "?";
    }
    bool utf8_input = is_utf8(from);

    std::string result;
    std::vector<char> buffer(std::max<size_t>(64, text.size() * 4));
    std::vector<char> input(text.begin(), text.end());
    char* in_ptr = input.data();
    size_t in_left = input.size();
    while (in_left > 0) {
        char* out_ptr = buffer.data();
        size_t out_left = buffer.size();
        size_t done = iconv(converter.get(), &in_ptr, &in_left, &out_ptr, &out_left);
        result.append(buffer.data(), out_ptr);
        if (done != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ: a character the target cannot hold or an invalid input byte; EINVAL: a
        // sequence cut short at the end. Either way one input character becomes '?'.
        auto byte = [&](size_t i) { return static_cast<unsigned char>(in_ptr[i]); };
        size_t skip = 1;
        if (utf8_input) {
            // The whole character: its lead byte and the continuation bytes that follow.
            size_t length = std::min(utf8_sequence_length(byte(0)), in_left);
            while (skip < length && (byte(skip) & 0xC0) == 0x80)
                ++skip;
        }
        else if (errno == EILSEQ && in_left >= 2 && (byte(0) & 0x80) && (byte(1) & 0x80))
            skip = 2; // a double-byte character of a multi-byte code page
        result += replacement;
        in_ptr += skip;
        in_left -= skip;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* out_ptr = buffer.data();
    size_t out_left = buffer.size();
    iconv(converter.get(), nullptr, nullptr, &out_ptr, &out_left);
    result.append(buffer.data(), out_ptr);
    return result;
}

std::string SystemToUtf8(const char* text)
{
    if (!text)
        return {};
    std::string code_page = SystemCodePage();
    if (code_page == "UTF-8")
        return Convert(text, "UTF-8", "UTF-8");
    return Convert(text, code_page, "UTF-8");
}

std::string Utf8ToSystem(const std::string& text)
{
    std::string code_page = SystemCodePage();
    return Convert(text, "UTF-8", code_page);
}

} // namespace tevrin::text
