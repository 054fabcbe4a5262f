/*
 * Walks an ODBC connection string pair by pair and collects the values whose key counts as secret,
 * both decoded and as written, because a message may repeat either form.
 */
#include "odbc_connection_string.h"

#include "connection_text.h"

namespace tevrin::data {

namespace {

std::string Trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    // Blank text gives an empty string, which SecretValues::Add ignores.
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

// With K a secret key, K={a;b}}c};X=1 yields a;b}c and {a;b}}c}, and the scan goes on at X.
SecretValues OdbcSecrets(const std::string& odbc_text)
{
    SecretValues secrets;
    std::size_t pos = 0;
    while (pos < odbc_text.size()) {
        const std::size_t equals = odbc_text.find('=', pos);
        // Without another '=' there is no further pair to read.
        if (equals == std::string::npos) break;
        const std::string key = Trim(odbc_text.substr(pos, equals - pos));
        std::size_t value_start = equals + 1;
        while (value_start < odbc_text.size() && odbc_text[value_start] == ' ') ++value_start;
        std::string value;
        std::size_t next = value_start;
        if (next < odbc_text.size() && odbc_text[next] == '{') {
            // Up to the closing brace; "}}" stands for one '}'.
            for (++next; next < odbc_text.size(); ++next) {
                if (odbc_text[next] == '}') {
                    if (next + 1 < odbc_text.size() && odbc_text[next + 1] == '}') {
                        value += '}';
                        ++next;
                        continue;
                    }
                    ++next;
                    break;
                }
                value += odbc_text[next];
            }
            // Searching from behind the closing brace keeps a ';' inside the braces from ending
            // the pair. An unclosed brace runs to the end of the text, so nothing is found and the
            // loop stops.
            next = odbc_text.find(';', next);
        } else {
            next = odbc_text.find(';', value_start);
            value = Trim(odbc_text.substr(value_start, next == std::string::npos ? std::string::npos : next - value_start));
        }
        if (ConnectionText::IsSecretKey(key)) {
            secrets.Add(value);
            // The value as written too, braces and doubled '}' included.
            secrets.Add(Trim(odbc_text.substr(value_start, next == std::string::npos ? std::string::npos
                                                                                      : next - value_start)));
        }
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return secrets;
}

} // namespace tevrin::data
