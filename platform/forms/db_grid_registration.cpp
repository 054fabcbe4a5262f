// The grid's layout properties and events.
#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>

#include "db_grid.h"
#include "layout_values.h"
#include "platform/data/data_source.h"
#include "registration.h"

namespace tevrin::forms {

namespace {

using namespace layout_values;

// Pairs the name a layout uses with a pointer to the matching flag, so the same table serves both
// looking an option up and clearing them all.
struct OptionName {
    const char* name;
    bool TDBGridOptions::*flag;
};

// A flag of TDBGridOptions needs an entry here to be usable from a layout: without one its name is
// rejected, and the list form cannot clear it, so it would keep its default.
constexpr OptionName kOptionNames[] = {
    {"dgEditing", &TDBGridOptions::dgEditing},
    {"dgAlwaysShowEditor", &TDBGridOptions::dgAlwaysShowEditor},
    {"dgTitles", &TDBGridOptions::dgTitles},
    {"dgIndicator", &TDBGridOptions::dgIndicator},
    {"dgColumnResize", &TDBGridOptions::dgColumnResize},
    {"dgColLines", &TDBGridOptions::dgColLines},
    {"dgRowLines", &TDBGridOptions::dgRowLines},
    {"dgTabs", &TDBGridOptions::dgTabs},
    {"dgRowSelect", &TDBGridOptions::dgRowSelect},
    {"dgAlwaysShowSelection", &TDBGridOptions::dgAlwaysShowSelection},
    {"dgConfirmDelete", &TDBGridOptions::dgConfirmDelete},
    {"dgCancelOnExit", &TDBGridOptions::dgCancelOnExit},
    {"dgMultiSelect", &TDBGridOptions::dgMultiSelect},
};

// Finds the flag by an exact, case-sensitive comparison with each table name and returns a member
// pointer, which the caller applies to its own options object. An unknown name throws, so a
// misspelt option is never skipped silently.
bool TDBGridOptions::*OptionFlag(const std::string& name)
{
    for (const OptionName& option : kOptionNames)
        if (name == option.name)
            return option.flag;
    throw core::EInvalidOperation("\"" + name + "\" is not a grid option");
}

// Either the set of options that are on (["dgEditing", "dgTitles", ...]) or changes to
// the defaults ({"dgConfirmDelete": false}).
TDBGridOptions ToOptions(const QJsonValue& value)
{
    TDBGridOptions options;
    if (value.isArray()) {
        // The defaults have flags that are on, so they are cleared before the listed ones are set.
        // ["dgEditing"] therefore turns dgTitles off although it defaults to true, and an empty
        // list turns every flag in the table off.
        for (const OptionName& option : kOptionNames)
            options.*option.flag = false;
        for (const QJsonValue& name : value.toArray())
            options.*OptionFlag(ToString(name)) = true;
        return options;
    }
    if (!value.isObject())
        throw core::EInvalidOperation("a list of grid options, or an object of option: true/false, is expected");
    const QJsonObject object = value.toObject();
    // Here the defaults stay as the starting point: {"dgMultiSelect": true} changes that flag and
    // leaves dgEditing on.
    for (auto it = object.begin(); it != object.end(); ++it)
        options.*OptionFlag(it.key().toStdString()) = ToBool(it.value());
    return options;
}

// Appends one column per array entry, in array order, without removing columns the grid already
// has. Entries are checked while they are being applied, so when the third one throws, the first
// two columns have already been added.
void AddColumns(TDBGrid& grid, const QJsonValue& value)
{
    if (!value.isArray())
        throw core::EInvalidOperation("an array of columns ({FieldName, Title, Width}) is expected");
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject())
            throw core::EInvalidOperation("a column is an object with FieldName, Title and Width");
        const QJsonObject object = entry.toObject();
        TColumn* column = grid.AddColumn();
        // A key that is absent leaves its setter uncalled. Without Title, for example, the title
        // row falls back to the field name.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = it.key().toStdString();
            if (key == "FieldName")
                column->SetFieldName(ToString(it.value()));
            else if (key == "Title")
                column->SetTitle(ToString(it.value()));
            else if (key == "Width")
                column->SetWidth(ToInt(it.value()));
            else
                throw core::EInvalidOperation("a grid column has no entry \"" + key + "\"");
        }
    }
}

} // namespace

void RegisterDBGrid(ClassRegistry& registry)
{
    ComponentClass cls;
    cls.name = "TDBGrid";
    cls.parent_class = "TWinControl";
    cls.create = [](core::TComponent* owner) -> core::TComponent* { return new TDBGrid(owner); };
    cls.properties["DataSource"] = Reference(&TDBGrid::SetDataSource);
    cls.properties["ReadOnly"] = Bool(&TDBGrid::SetReadOnly);
    // The value replaces the grid's whole option set, since ToOptions starts from the defaults and
    // not from the grid's current flags. Conversion finishes before SetOptions is called, so a bad
    // name throws with the grid's options unchanged.
    cls.properties["Options"] = [](core::TComponent& c, const QJsonValue& v, LoadContext&) {
        As<TDBGrid>(c).SetOptions(ToOptions(v));
    };
    cls.properties["Columns"] = [](core::TComponent& c, const QJsonValue& v, LoadContext&) {
        AddColumns(As<TDBGrid>(c), v);
    };
    // The titles always use the grid's own font, which it takes from its window.
    cls.properties["TitleFont"] = [](core::TComponent&, const QJsonValue& v, LoadContext&) {
        // The one accepted value changes nothing on the grid; any other string throws.
        if (ToString(v) != "ParentFont")
            throw core::EInvalidOperation("the title font can only be \"ParentFont\" (the window's font)");
    };
    cls.events["OnDblClick"] = Bind(&TDBGrid::OnDblClick);
    cls.events["OnKeyDown"] = Bind(&TDBGrid::OnKeyDown);
    registry.Register(std::move(cls));
}

} // namespace tevrin::forms
