/*
 * Turns a column's stored value into the type a caller asks for, and incoming values into the
 * column's type. The field keeps no value itself: reads ask the dataset for the current row's
 * value at its index, and setters end in SetValue, which converts first and then hands the result
 * to the dataset. The dataset pointer is not owned and must stay valid while the field is used.
 */
#include "field.h"

#include <cmath>
#include <limits>

#include "dataset.h"
#include "errors.h"
#include "text_util.h"

namespace tevrin::data {

namespace {

// Values quoted in messages are cut short: a message is read, not scrolled.
std::string shown(const std::string& text)
{
    constexpr std::size_t kShown = 60;
    // Exactly 60 bytes are shown whole; 61 become the first 60 and "...".
    return "'" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "'";
}

} // namespace

TField::TField(TDataSet* dataset, int index, ColumnInfo column)
    : dataset_(dataset), index_(index), column_(std::move(column))
{
}

TFieldType TField::DataType() const
{
    // Integer columns report ftInteger although their values are held in 64 bits, so a caller that
    // sees ftInteger may still need AsLargeInt.
    switch (column_.type) {
    case ColumnType::Integer:
        return TFieldType::ftInteger;
    case ColumnType::Float:
        return TFieldType::ftFloat;
    case ColumnType::Text:
        return TFieldType::ftString;
    case ColumnType::Blob:
        return TFieldType::ftBlob;
    case ColumnType::Unknown:
        break;
    }
    return TFieldType::ftUnknown;
}

Value TField::AsValue() const
{
    // Fetched anew on each call, so the result follows the dataset when its current row changes.
    return dataset_->CurrentValue(index_);
}

bool TField::IsNull() const
{
    return IsNullValue(AsValue());
}

std::int64_t TField::AsLargeInt() const
{
    // Kept in a local because the pointers taken below point into it.
    const Value value = AsValue();
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i;
    if (const auto* d = std::get_if<double>(&value)) {
        // 2^63 as a double: anything from it up does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        // NaN fails the first test, being unequal to itself; infinities pass it and are stopped by
        // the limits. 7.0 gives 7, 7.5 throws.
        if (std::trunc(*d) != *d || *d >= kLimit || *d < -kLimit)
            throw EDatabaseError("Field '" + FieldName() + "' holds " + FormatFloat(*d) + ", which is not an integer");
        return static_cast<std::int64_t>(*d);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (auto parsed = ParseInteger(*s))
            return *parsed;
        throw EDatabaseError("Field '" + FieldName() + "' holds the text " + shown(*s) +
                             ", which is not an integer");
    }
    return 0; // null reads as 0
}

int TField::AsInteger() const
{
    const std::int64_t value = AsLargeInt();
    // 3000000000 fits AsLargeInt but throws here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EDatabaseError("Field '" + FieldName() + "' holds " + FormatInteger(value) +
                             ", which is outside the range of a 32-bit integer");
    return static_cast<int>(value);
}

std::string TField::AsString() const
{
    return ValueToText(AsValue());
}

void TField::SetAsInteger(int value)
{
    SetValue(static_cast<std::int64_t>(value));
}

void TField::SetAsLargeInt(std::int64_t value)
{
    SetValue(value);
}

void TField::SetAsString(const std::string& value)
{
    SetValue(value);
}

void TField::Clear()
{
    // Null matches none of SetValue's conversions, so it is stored as null whatever the column
    // type.
    SetValue(std::monostate{});
}

// A value is stored in the field's own type, so that what is written to the table is
// what the column holds, on every database; one that does not convert is refused.
void TField::SetValue(const Value& value)
{
    // Starts as a copy, so a value already in the column's type, or null, passes through
    // unchanged.
    Value stored = value;
    switch (column_.type) {
    case ColumnType::Integer:
        if (const auto* s = std::get_if<std::string>(&value)) {
            // Blank text means null in a number column; a Text column keeps it as text.
            if (s->find_first_not_of(" \t") == std::string::npos)
                stored = std::monostate{};
            else if (auto parsed = ParseInteger(*s))
                stored = *parsed;
            else
                throw EDatabaseError(shown(*s) + " is not a valid integer for field '" + FieldName() + "'");
        } else if (const auto* d = std::get_if<double>(&value)) {
            if (std::trunc(*d) != *d || std::fabs(*d) >= 9223372036854775808.0)
                throw EDatabaseError(FormatFloat(*d) + " is not a valid integer for field '" + FieldName() + "'");
            stored = static_cast<std::int64_t>(*d);
        }
        break;
    case ColumnType::Float:
        if (const auto* s = std::get_if<std::string>(&value)) {
            if (s->find_first_not_of(" \t") == std::string::npos)
                stored = std::monostate{};
            else if (auto parsed = ParseFloat(*s))
                stored = *parsed;
            else
                throw EDatabaseError(shown(*s) + " is not a valid number for field '" + FieldName() + "'");
        } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
            stored = static_cast<double>(*i);
        }
        break;
    case ColumnType::Text:
        // Null is left out because ValueToText would turn it into text and the null would be lost.
        if (!IsNullValue(value) && !std::holds_alternative<std::string>(value))
            stored = ValueToText(value);
        break;
    case ColumnType::Blob:
    case ColumnType::Unknown:
        break;
    }
    // Reached only when the conversion succeeded: a refused value throws above and leaves the row
    // as it was.
    dataset_->SetCurrentValue(index_, stored);
}

} // namespace tevrin::data
