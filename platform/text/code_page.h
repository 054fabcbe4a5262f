#pragma once
// The system code page for 8-bit texts that cross the library's exports: the charset of
// the environment's locale (LC_ALL, LC_CTYPE, LANG), the plain C/POSIX locale taken as
// UTF-8. Inside the process every text is UTF-8.
#include <string>

namespace tevrin::text {

// The charset name iconv knows it by, e.g. "UTF-8" or "GB2312".
std::string SystemCodePage();
// Characters that cannot be converted become '?'.
std::string SystemToUtf8(const char* text); // null reads as empty
std::string Utf8ToSystem(const std::string& text);
std::string Convert(const std::string& text, const std::string& from, const std::string& to);

} // namespace tevrin::text
