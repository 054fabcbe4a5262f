#pragma once
// Small text helpers shared inside the data layer (not part of its public headers).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "value.h"

namespace tevrin::data {

// ASCII case folding: keys, identifiers and field names are ASCII in practice, and
// folding bytes of UTF-8 text beyond ASCII would corrupt it.
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Decimal forms: integers plainly, floats in the shortest form that reads back exactly.
std::string FormatInteger(std::int64_t value);
std::string FormatFloat(double value);
// A value as a field shows it: null as the empty text.
std::string ValueToText(const Value& value);

// Whole-text parses (blanks around the number allowed, nothing else): nullopt when the
// text is not such a number or does not fit.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseFloat(std::string_view text);

} // namespace tevrin::data
