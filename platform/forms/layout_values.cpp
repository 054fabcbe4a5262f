/*
 * Reads JSON property values strictly, without converting between kinds: 1 is not accepted as
 * true, nor "5" as a number.
 */
#include "layout_values.h"

#include <cmath>

namespace tevrin::forms::layout_values {

int ToInt(const QJsonValue& value)
{
    double number = value.toDouble();
    // The range is tested before the cast, because casting a double that does not fit an int is
    // undefined. 3.0 passes, 3.5 is refused.
    if (!value.isDouble() || number != std::floor(number) || number < -2147483648.0 || number > 2147483647.0)
        throw core::EInvalidOperation("a whole number is expected");
    return static_cast<int>(number);
}

bool ToBool(const QJsonValue& value)
{
    if (!value.isBool())
        throw core::EInvalidOperation("true or false is expected");
    return value.toBool();
}

std::string ToString(const QJsonValue& value)
{
    if (!value.isString())
        throw core::EInvalidOperation("a text is expected");
    return value.toString().toStdString();
}

std::string ToText(const QJsonValue& value)
{
    if (!value.isArray())
        return ToString(value);
    std::string text;
    bool first = true;
    for (const QJsonValue& line : value.toArray()) {
        // The separator precedes each line but the first: ["a", "b"] gives two lines without a
        // trailing break, and [] gives an empty text.
        if (!first)
            text += '\n';
        text += ToString(line);
        first = false;
    }
    return text;
}

} // namespace tevrin::forms::layout_values
