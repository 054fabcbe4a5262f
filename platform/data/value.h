#pragma once
// A single database value as it crosses the provider interface and Locate.
#include <cstdint>
#include <string>
#include <variant>

namespace tevrin::data {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNullValue(const Value& v) { return std::holds_alternative<std::monostate>(v); }

} // namespace tevrin::data
