#pragma once
// The layout loader and its class registry. A layout is a JSON document compiled into the
// module (Qt resource ":/layouts/NAME.json"):
//   { "class": "TfmSysDict", "name": "fmSysDict", "properties": {...},
//     "children": [ { "class": "TPanel", "name": "Panel4", "properties": {...},
//                     "events": { "OnClick": "BtnAddTypeClick" }, "children": [...] } ] }
// Children of a visual component are its child controls; non-visual components stand in
// the form's "children" too. Every component is owned by the form. Property values that
// name another component (DataSource, DataSet, Connection, LargeImages) are resolved after
// all components exist. An unknown class, property, field or handler is an EInvalidOperation
// naming it.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

class QJsonValue;

namespace tevrin::forms {

class TForm;
class TControl;
class TWinControl;
struct PublishedTable;

struct LoadContext {
    TForm& form;
    // Finds a component of the form by name; throws when there is none.
    core::TComponent* Resolve(const std::string& name) const;
    // Tab orders as the layout gives them; applied in ascending order once every control
    // stands in its parent, so that the order of the entries does not matter.
    std::vector<std::pair<TWinControl*, int>> tab_orders = {};
};

struct ComponentClass {
    std::string name;
    std::function<core::TComponent*(core::TComponent* owner)> create;
    std::map<std::string, std::function<void(core::TComponent&, const QJsonValue&, LoadContext&)>> properties;
    // Event name -> binds an std::any holding the handler closure; false if the type differs.
    std::map<std::string, std::function<bool(core::TComponent&, const std::any&)>> events;
    std::string parent_class; // properties and events are inherited from it
};

class ClassRegistry {
public:
    static ClassRegistry& Instance();
    void Register(ComponentClass cls);
    const ComponentClass* Find(const std::string& name) const;
    // Looks a property or event up along the parent classes.
    const std::function<void(core::TComponent&, const QJsonValue&, LoadContext&)>*
    FindProperty(const std::string& cls, const std::string& property) const;
    const std::function<bool(core::TComponent&, const std::any&)>*
    FindEvent(const std::string& cls, const std::string& event) const;

private:
    std::map<std::string, ComponentClass> classes_;
};

// Registers the class library's own classes (controls and data components).
void RegisterStandardClasses();

class LayoutLoader {
public:
    // Loads the JSON text into the form. Throws on any error; the caller frees the form.
    static void Load(TForm& form, const std::string& json_text);
    static void LoadResource(TForm& form, const std::string& resource_name);

private:
    // The loader's steps reach these through the friendship of TForm and TControl.
    friend class LayoutRun;
    static const PublishedTable& PublishedOf(const TForm& form);
    static void CallLoaded(TControl& control);
    static void UpdateTabChainOf(TForm& form);
};

} // namespace tevrin::forms
