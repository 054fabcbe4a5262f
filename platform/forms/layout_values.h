#pragma once
// Helpers for the classes' layout registrations: read a property's JSON value into the
// setter's type, and bind an event member to a handler closure. A value of the wrong kind
// throws core::EInvalidOperation; the loader adds the component's and property's names.
#include <any>
#include <string>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "layout.h"
#include "platform/core/exception.h"

namespace tevrin::forms::layout_values {

using PropertySetter = std::function<void(core::TComponent&, const QJsonValue&, LoadContext&)>;
using EventBinder = std::function<bool(core::TComponent&, const std::any&)>;

int ToInt(const QJsonValue& value);
bool ToBool(const QJsonValue& value);
std::string ToString(const QJsonValue& value);
// A text property may also be given as an array of lines (joined with '\n').
std::string ToText(const QJsonValue& value);

template <class E>
using EnumNames = std::vector<std::pair<const char*, E>>;

// Enum values are written as their names, e.g. "alClient".
template <class E>
E ToEnum(const QJsonValue& value, const EnumNames<E>& names)
{
    std::string name = ToString(value);
    std::string known;
    for (const auto& [text, item] : names) {
        if (name == text)
            return item;
        known += known.empty() ? text : std::string(", ") + text;
    }
    throw core::EInvalidOperation("\"" + name + "\" is not one of " + known);
}

// The component as the class that registered the property (the loader only calls a
// class's setters on components of that class or a class derived from it).
template <class C>
C& As(core::TComponent& component)
{
    auto* typed = dynamic_cast<C*>(&component);
    if (!typed)
        throw core::EInvalidOperation("the component is not of the class that has this property");
    return *typed;
}

template <class C>
PropertySetter Int(void (C::*set)(int))
{
    return [set](core::TComponent& c, const QJsonValue& v, LoadContext&) { (As<C>(c).*set)(ToInt(v)); };
}

template <class C>
PropertySetter Bool(void (C::*set)(bool))
{
    return [set](core::TComponent& c, const QJsonValue& v, LoadContext&) { (As<C>(c).*set)(ToBool(v)); };
}

template <class C>
PropertySetter String(void (C::*set)(const std::string&))
{
    return [set](core::TComponent& c, const QJsonValue& v, LoadContext&) { (As<C>(c).*set)(ToText(v)); };
}

template <class C, class E>
PropertySetter Enum(void (C::*set)(E), EnumNames<E> names)
{
    return [set, names](core::TComponent& c, const QJsonValue& v, LoadContext&) {
        (As<C>(c).*set)(ToEnum(v, names));
    };
}

// A property naming another component of the form (resolved after all exist).
template <class C, class R>
PropertySetter Reference(void (C::*set)(R*))
{
    return [set](core::TComponent& c, const QJsonValue& v, LoadContext& context) {
        std::string name = ToString(v);
        if (name.empty()) {
            (As<C>(c).*set)(nullptr);
            return;
        }
        auto* target = dynamic_cast<R*>(context.Resolve(name));
        if (!target)
            throw core::EInvalidOperation("the component " + name + " is not of a class that fits here");
        (As<C>(c).*set)(target);
    };
}

// Binds an event member (an std::function) to a handler closure of exactly its type.
template <class C, class Event>
EventBinder Bind(Event C::*member)
{
    return [member](core::TComponent& c, const std::any& handler) {
        const Event* closure = std::any_cast<Event>(&handler);
        auto* typed = dynamic_cast<C*>(&c);
        if (!closure || !typed)
            return false;
        typed->*member = *closure;
        return true;
    };
}

} // namespace tevrin::forms::layout_values
