#pragma once
// What a form class publishes to the layout loader: its component fields and its event
// handlers, by name. The loader assigns each field the component of that name (checking
// its class) and binds each event the layout names to the handler of that name
// (checking its signature).
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "platform/core/component.h"

namespace tevrin::forms {

class TForm;

struct PublishedTable {
    // Assigns the component to the field of `form`; false when its class does not fit.
    using FieldSetter = std::function<bool(TForm& form, core::TComponent* component)>;
    // Makes the event closure (an std::function of the event's type) bound to `form`.
    using HandlerFactory = std::function<std::any(TForm& form)>;

    std::map<std::string, FieldSetter> fields;
    std::map<std::string, HandlerFactory> handlers;

    template <class Form, class Component>
    PublishedTable& Field(const std::string& name, Component* Form::*member)
    {
        fields[name] = [member](TForm& form, core::TComponent* component) {
            auto* typed = dynamic_cast<Component*>(component);
            if (!typed)
                return false;
            static_cast<Form&>(form).*member = typed;
            return true;
        };
        return *this;
    }

    template <class Form, class... Args>
    PublishedTable& Handler(const std::string& name, void (Form::*method)(Args...))
    {
        handlers[name] = [method](TForm& form) {
            Form* self = &static_cast<Form&>(form);
            return std::any(std::function<void(Args...)>(
                [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); }));
        };
        return *this;
    }
};

} // namespace tevrin::forms
