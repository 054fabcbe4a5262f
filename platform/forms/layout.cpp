/*
 * Builds a form's components from a JSON layout and connects them to the form's fields and
 * handlers. Load starts a LayoutRun, which holds the state of one load and works in passes over a
 * flat node list: it creates the whole tree, then sets properties, binds events, fills fields,
 * applies tab orders, and at the end sends the loaded calls and aligns. The order matters, because
 * a property may name a component that stands later in the text. Create functions, setters and
 * event binders come from the shared ClassRegistry, so classes have to be registered before a
 * load.
 */
#include "layout.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "controls.h"
#include "form.h"
#include "platform/core/exception.h"
#include "registration.h"

namespace tevrin::forms {

ClassRegistry& ClassRegistry::Instance()
{
    // Built on the first call, so the registry is ready even if another unit's static
    // initialisation asks for it.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(ComponentClass cls)
{
    // The key is a copy of its own, independent of cls, whose contents are moved away. Registering
    // a name a second time replaces the earlier class.
    std::string name = cls.name;
    classes_[name] = std::move(cls);
}

// The pointer aims into the map. It stays valid when other classes are added, because std::map
// does not move its entries.
const ComponentClass* ClassRegistry::Find(const std::string& name) const
{
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

// Walks from the class up through its parents and returns the first match, so a derived class can
// replace a setter of its parent. The walk ends with null once a parent name is not registered.
const std::function<void(core::TComponent&, const QJsonValue&, LoadContext&)>*
ClassRegistry::FindProperty(const std::string& cls, const std::string& property) const
{
    for (const ComponentClass* c = Find(cls); c; c = Find(c->parent_class)) {
        auto it = c->properties.find(property);
        if (it != c->properties.end())
            return &it->second;
        // A class given as its own parent would otherwise be looked up again without end.
        if (c->parent_class == c->name)
            break;
    }
    return nullptr;
}

// Takes the same walk as FindProperty, over the events: the nearest class that has the event wins.
const std::function<bool(core::TComponent&, const std::any&)>*
ClassRegistry::FindEvent(const std::string& cls, const std::string& event) const
{
    for (const ComponentClass* c = Find(cls); c; c = Find(c->parent_class)) {
        auto it = c->events.find(event);
        if (it != c->events.end())
            return &it->second;
        if (c->parent_class == c->name)
            break;
    }
    return nullptr;
}

// The order of these calls does not matter for inheritance: a parent is looked up by name when a
// property or event is sought, not at registration.
void RegisterStandardClasses()
{
    ClassRegistry& registry = ClassRegistry::Instance();
    RegisterStdControls(registry);
    RegisterListView(registry);
    RegisterImageList(registry);
    RegisterDBGrid(registry);
    RegisterDataComponents(registry);
}

// The form's components are searched before the form itself, so a component with the form's name
// would win.
core::TComponent* LoadContext::Resolve(const std::string& name) const
{
    if (core::TComponent* found = form.FindComponent(name))
        return found;
    // Without the check for an empty name, an empty reference would match a form that has no name.
    if (!name.empty() && name == form.Name())
        return &form;
    throw core::EInvalidOperation("there is no component named " + name);
}

namespace {

// The class name a layout gives for the form: the C++ class without its namespaces.
std::string class_name_of(const TForm& form)
{
    // typeid on a reference to a polymorphic object gives the type of the object itself, so a
    // derived form yields its own class and not TForm.
    const char* mangled = typeid(form).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Skips both colons: "a::b::TfmSysDict" becomes "TfmSysDict". A name without a namespace is
    // returned whole.
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// One entry of the layout with the component made from it. The JSON is kept because the later
// passes read properties and events from it. The component pointer does not own.
struct Node {
    core::TComponent* component;
    std::string cls;  // the class the registry knows it by
    std::string name; // for messages
    QJsonObject json;
};

} // namespace

// Serves a single load of a single form; nodes and pending tab orders collect in it from pass to
// pass.
class LayoutRun {
public:
    explicit LayoutRun(TForm& form) : form_(form), form_class_(class_name_of(form)), context_{form} {}

    void Run(const std::string& json_text)
    {
        QJsonParseError error{};
        QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json_text), &error);
        // fromJson returns a null document when parsing fails; the offset tells where the parser
        // stopped.
        if (document.isNull())
            Fail("the text is not valid JSON (" + error.errorString().toStdString() + " at offset "
                 + std::to_string(error.offset) + ")");
        if (!document.isObject())
            Fail("the text is not a JSON object");
        QJsonObject root = document.object();
        CheckKeys(root, "the form");
        std::string root_class = root.value("class").toString().toStdString();
        // An exact match is required, so a layout written for another form is refused before
        // anything on this one changes. A missing class entry reads as empty text.
        if (root_class != form_class_)
            Fail("it describes a form of class \"" + root_class + "\", not " + form_class_);
        std::string root_name = UniqueFormName(root.value("name").toString().toStdString());
        Guard("the form", [&] { form_.SetName(root_name); });
        // A form class need not be registered itself; its properties and events are then looked up
        // as those of TForm.
        std::string cls = ClassRegistry::Instance().Find(form_class_) ? form_class_ : "TForm";
        nodes_.push_back({&form_, cls, root_name.empty() ? form_class_ : root_name, root});
        CreateChildren(root, &form_, nodes_.back().name);

        // The nodes are in document order, so a parent gets its properties before its children do.
        for (const Node& node : nodes_)
            ApplyProperties(node);
        // Handlers are bound after the properties, so an event raised by a setter does not yet
        // reach a handler named in the layout.
        for (const Node& node : nodes_)
            BindEvents(node);
        AssignFields();
        ApplyTabOrders();
        // Loaded goes to controls alone, once their properties, events, fields and tab orders are
        // in place. Non-visual components fail the cast and are passed over.
        for (const Node& node : nodes_)
            if (auto* control = dynamic_cast<TControl*>(node.component))
                Guard(Describe(node), [&] { LayoutLoader::CallLoaded(*control); });
        // A separate loop, so that aligning starts after the last Loaded call. Outer containers
        // come before the ones inside them.
        for (const Node& node : nodes_)
            if (auto* container = dynamic_cast<TWinControl*>(node.component))
                container->AlignControls();
        LayoutLoader::UpdateTabChainOf(form_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw core::EInvalidOperation("The layout of " + form_class_ + " cannot be loaded: " + what);
    }

    // Runs a step of the load; an error gets the place where it happened.
    template <class F>
    void Guard(const std::string& where, F&& step)
    {
        // A std::exception of another type leaves here as an EInvalidOperation with the place in
        // front, so callers see one kind of error.
        try {
            step();
        } catch (const std::exception& error) {
            Fail(where + ": " + error.what());
        }
    }

    // Several windows of one layout may share an owner: the second is "name_1", and so on.
    std::string UniqueFormName(const std::string& name) const
    {
        core::TComponent* owner = form_.Owner();
        // Without a name or an owner there is nothing to clash with.
        if (name.empty() || !owner)
            return name;
        std::string unique = name;
        // The number is added to the original name: if "fmSysDict" and "fmSysDict_1" are taken,
        // the result is "fmSysDict_2". Finding the form itself under a name does not count as a
        // clash.
        for (int n = 1; owner->FindComponent(unique) && owner->FindComponent(unique) != &form_; ++n)
            unique = name + "_" + std::to_string(n);
        return unique;
    }

    static std::string Describe(const Node& node) { return "component " + node.name + " (" + node.cls + ")"; }

    // Refuses unknown entries, because a misspelt "propertys" would otherwise be ignored without a
    // word.
    void CheckKeys(const QJsonObject& object, const std::string& where) const
    {
        static const char* const known[] = {"class", "name", "properties", "events", "children"};
        for (const QString& key : object.keys())
            if (std::find(std::begin(known), std::end(known), key.toStdString()) == std::end(known))
                Fail(where + " has an unknown entry \"" + key.toStdString() + "\"");
    }

    // Goes depth first: a child is created, named, put into its parent and recorded before its own
    // children are read.
    void CreateChildren(const QJsonObject& object, core::TComponent* enclosing, const std::string& enclosing_name)
    {
        QJsonValue children = object.value("children");
        if (children.isUndefined())
            return;
        if (!children.isArray())
            Fail("the children of " + enclosing_name + " are not a list");
        // Null for a component that cannot hold controls. That is an error only when there is a
        // child to place; an empty list passes.
        auto* container = dynamic_cast<TWinControl*>(enclosing);
        for (const QJsonValue& child : children.toArray()) {
            if (!child.isObject())
                Fail("a child of " + enclosing_name + " is not an object");
            QJsonObject json = child.toObject();
            std::string cls = json.value("class").toString().toStdString();
            std::string name = json.value("name").toString().toStdString();
            std::string label = name.empty() ? "an unnamed component in " + enclosing_name : "component " + name;
            CheckKeys(json, label);
            const ComponentClass* component_class = ClassRegistry::Instance().Find(cls);
            // A class registered without a create function can serve as a parent class but not
            // stand in a layout.
            if (!component_class || !component_class->create)
                Fail(label + " is of the unknown class \"" + cls + "\"");
            if (!container)
                Fail(enclosing_name + " cannot hold " + label + ": it is not a control that holds others");
            // The owner is the form at any depth, while SetParent below sets the enclosing
            // control.
            core::TComponent* component = component_class->create(&form_);
            Node node{component, cls, name.empty() ? "(unnamed " + cls + ")" : name, json};
            Guard(Describe(node), [&] {
                component->SetName(name);
                if (auto* control = dynamic_cast<TControl*>(component))
                    control->SetParent(container);
            });
            // Recorded before the descent, which keeps parents ahead of their children in nodes_.
            nodes_.push_back(node);
            CreateChildren(json, component, node.name);
        }
    }

    void ApplyProperties(const Node& node)
    {
        QJsonValue properties = node.json.value("properties");
        if (properties.isUndefined())
            return;
        if (!properties.isObject())
            Fail("the properties of " + Describe(node) + " are not an object");
        QJsonObject object = properties.toObject();
        // QJsonObject iterates its keys in sorted order, not in the order of the text, so setters
        // cannot rely on how the layout arranges them.
        for (auto it = object.begin(); it != object.end(); ++it) {
            std::string property = it.key().toStdString();
            auto* setter = ClassRegistry::Instance().FindProperty(node.cls, property);
            if (!setter)
                Fail(Describe(node) + " has no property \"" + property + "\"");
            QJsonValue value = it.value();
            Guard(Describe(node) + ", property " + property, [&] { (*setter)(*node.component, value, context_); });
        }
    }

    // Joins two lookups by name: the registry gives the binder for the event, the form's published
    // table gives a factory that makes the handler closure for this form.
    void BindEvents(const Node& node)
    {
        QJsonValue events = node.json.value("events");
        if (events.isUndefined())
            return;
        if (!events.isObject())
            Fail("the events of " + Describe(node) + " are not an object");
        const PublishedTable& published = LayoutLoader::PublishedOf(form_);
        QJsonObject object = events.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            std::string event = it.key().toStdString();
            std::string handler = it.value().toString().toStdString();
            auto* binder = ClassRegistry::Instance().FindEvent(node.cls, event);
            if (!binder)
                Fail(Describe(node) + " has no event \"" + event + "\"");
            auto factory = published.handlers.find(handler);
            if (factory == published.handlers.end())
                Fail("the form has no handler named \"" + handler + "\" (for the event " + event + " of "
                     + Describe(node) + ")");
            // The closure travels as an std::any, so a mismatch of types shows up here at load
            // time as false.
            if (!(*binder)(*node.component, factory->second(form_)))
                Fail("the handler " + handler + " does not fit the event " + event + " of " + Describe(node)
                     + " (its arguments differ)");
        }
    }

    // Goes by the form's published fields: each needs a component of its name, whereas a component
    // without a field is no error.
    void AssignFields()
    {
        for (const auto& [field, setter] : LayoutLoader::PublishedOf(form_).fields) {
            core::TComponent* component = form_.FindComponent(field);
            if (!component)
                Fail("the form's field " + field + " has no component of that name in the layout");
            if (!setter(form_, component)) {
                // The search serves the message alone. A component that is not among the nodes did
                // not come from this layout, hence "another class".
                auto node = std::find_if(nodes_.begin(), nodes_.end(),
                                         [&](const Node& n) { return n.component == component; });
                std::string cls = node == nodes_.end() ? "another class" : node->cls;
                Fail("the component " + field + " is a " + cls + ", which does not fit the form's field " + field);
            }
        }
    }

    void ApplyTabOrders()
    {
        auto& orders = context_.tab_orders;
        // Orders 2, 0, 1 are applied as 0, 1, 2. Controls with equal orders keep the sequence in
        // which they were queued.
        std::stable_sort(orders.begin(), orders.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& [control, order] : orders)
            control->SetTabOrder(order);
        orders.clear();
    }

    TForm& form_;
    std::string form_class_;
    // Handed to the setters, which can resolve names through it and queue tab orders for
    // ApplyTabOrders.
    LoadContext context_;
    std::vector<Node> nodes_;
};

const PublishedTable& LayoutLoader::PublishedOf(const TForm& form)
{
    return form.Published();
}

void LayoutLoader::CallLoaded(TControl& control)
{
    control.Loaded();
}

void LayoutLoader::UpdateTabChainOf(TForm& form)
{
    form.UpdateTabChain();
}

void LayoutLoader::Load(TForm& form, const std::string& json_text)
{
    LayoutRun(form).Run(json_text);
}

// Reads the layout as a Qt resource: "fmSysDict" is looked for at ":/layouts/fmSysDict.json". Then
// it goes the same way as Load.
void LayoutLoader::LoadResource(TForm& form, const std::string& resource_name)
{
    QString path = QStringLiteral(":/layouts/%1.json").arg(QString::fromStdString(resource_name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw core::EInvalidOperation("The layout resource " + resource_name + " is missing from this module ("
                                      + path.toStdString() + ")");
    QByteArray text = file.readAll();
    Load(form, text.toStdString());
}

} // namespace tevrin::forms
