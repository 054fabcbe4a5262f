#pragma once
// Parsing of connection texts: "key=value" pairs separated by ';'. Keys compare
// without case, blanks around keys and values are ignored, a value may be quoted
// with " or ' (the quote doubled inside), and for a repeated key the last one counts.
#include <string>
#include <vector>

namespace tevrin::data {

struct ConnectionPair {
    std::string key;   // as written (trimmed)
    std::string value; // unquoted
};

class ConnectionText {
public:
    // Throws EDatabaseError for an empty or malformed text.
    static ConnectionText Parse(const std::string& text);

    const std::vector<ConnectionPair>& Pairs() const { return pairs_; }
    // The value of a key (case-insensitive), or empty.
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const;
    // The pairs again as text, with the given keys left out (for handing on to ODBC).
    std::string Join(const std::vector<std::string>& except_keys) const;
    // The text for messages: every password-like value replaced by "***" (the given keys
    // left out, as for Join).
    std::string Redacted(const std::vector<std::string>& except_keys = {}) const;

    static bool IsSecretKey(const std::string& key);

private:
    std::vector<ConnectionPair> pairs_;
};

} // namespace tevrin::data
