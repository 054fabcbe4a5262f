// The layout properties and events of the controls, the form and the standard controls.
#include <QJsonArray>
#include <QJsonObject>

#include "form.h"
#include "layout_values.h"
#include "registration.h"
#include "std_controls.h"

namespace tevrin::forms {

namespace {

using namespace layout_values;

// Fills a ClassRegistry with one entry per class: its name, a factory or nullptr, tables of
// properties and events, and the name of its parent class. A property entry turns a layout's JSON
// value into a setter call, mostly through Int, Bool, String, Enum or Reference; to_anchors and
// to_font convert the two values that are made of several parts. RegisterStdControls calls
// register_controls first, so TControl and TWinControl are in the registry before the classes that
// name them as parent.
TAnchors to_anchors(const QJsonValue& value)
{
    // toArray() gives an empty array for anything else, so without this check a bare "akLeft"
    // would quietly clear every anchor.
    if (!value.isArray())
        throw core::EInvalidOperation("a list of anchors is expected, e.g. [\"akLeft\", \"akTop\"]");
    // The list is the complete set, not an addition to the current one: ["akLeft", "akRight"]
    // turns top and bottom off, and an empty list turns all four off. A repeated name changes
    // nothing.
    TAnchors anchors{false, false, false, false};
    // The numbers serve only as case labels for the switch below.
    EnumNames<int> names{{"akLeft", 0}, {"akTop", 1}, {"akRight", 2}, {"akBottom", 3}};
    for (const QJsonValue& item : value.toArray()) {
        switch (ToEnum(item, names)) {
        case 0: anchors.akLeft = true; break;
        case 1: anchors.akTop = true; break;
        case 2: anchors.akRight = true; break;
        // Stands for 3, akBottom. A name added to the table without a case of its own would end up
        // here too.
        default: anchors.akBottom = true; break;
        }
    }
    return anchors;
}

// Works on its own copy of the caller's font and overwrites just the entries present, so an object
// with only Height keeps the name and charset passed in. When an entry is refused, the exception
// discards the copy and the caller's font is unchanged.
TFont to_font(const QJsonValue& value, TFont font)
{
    // toObject() would turn any other value into an empty object, and the font would come back
    // unchanged with no error.
    if (!value.isObject())
        throw core::EInvalidOperation("an object with Name, Charset and Height is expected");
    // Held in a variable because begin() and end() must come from the same object.
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::string key = it.key().toStdString();
        if (key == "Name")
            font.Name = ToString(it.value());
        else if (key == "Charset")
            font.Charset = ToEnum(it.value(), EnumNames<TFontCharset>{
                                                  {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET},
                                                  {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET},
                                                  {"GB2312_CHARSET", TFontCharset::GB2312_CHARSET}});
        else if (key == "Height")
            font.Height = ToInt(it.value());
        else
            throw core::EInvalidOperation("the font has no entry \"" + key + "\"");
    }
    return font;
}

// Each entry is filled in a local and then moved into the registry, so its tables must be complete
// before Register and the local is not to be read afterwards. The second field is nullptr for
// these classes, where the ones in RegisterStdControls give a factory.
void register_controls(ClassRegistry& registry)
{
    ComponentClass control{"TControl", nullptr, {}, {}, ""};
    control.properties = {
        {"Left", Int(&TControl::SetLeft)},
        {"Top", Int(&TControl::SetTop)},
        {"Width", Int(&TControl::SetWidth)},
        {"Height", Int(&TControl::SetHeight)},
        {"Align", Enum(&TControl::SetAlign, {{"alNone", TAlign::alNone},
                                             {"alTop", TAlign::alTop},
                                             {"alBottom", TAlign::alBottom},
                                             {"alLeft", TAlign::alLeft},
                                             {"alRight", TAlign::alRight},
                                             {"alClient", TAlign::alClient}})},
        {"Anchors", [](core::TComponent& c, const QJsonValue& v, LoadContext&) {
             // Replaces the control's whole anchor set in one call, after the list has been
             // converted without error.
             As<TControl>(c).SetAnchors(to_anchors(v));
         }},
        {"Visible", Bool(&TControl::SetVisible)},
        {"Hint", String(&TControl::SetHint)},
        {"Cursor", Enum(&TControl::SetCursor, {{"crDefault", TCursor::crDefault},
                                               {"crHSplit", TCursor::crHSplit},
                                               {"crVSplit", TCursor::crVSplit}})},
        {"Enabled", Bool(&TControl::SetEnabled)},
    };
    registry.Register(std::move(control));

    ComponentClass win_control{"TWinControl", nullptr, {}, {}, "TControl"};
    win_control.properties = {
        // Applied once every control stands in its parent (see LoadContext).
        {"TabOrder", [](core::TComponent& c, const QJsonValue& v, LoadContext& context) {
             // The number is converted here, so a bad value fails while its own property is being
             // read; only the ordering is put off. The list holds a plain pointer, so the control
             // has to stay alive until the list has been applied.
             context.tab_orders.emplace_back(&As<TWinControl>(c), ToInt(v));
         }},
        {"TabStop", Bool(&TWinControl::SetTabStop)},
    };
    // Events are bound to the member itself, with no setter in between. Classes that name
    // TWinControl as parent do not repeat these two.
    win_control.events = {
        {"OnEnter", Bind(&TWinControl::OnEnter)},
        {"OnExit", Bind(&TWinControl::OnExit)},
    };
    registry.Register(std::move(win_control));

    ComponentClass form{"TForm", nullptr, {}, {}, "TWinControl"};
    form.properties = {
        {"Caption", String(&TForm::SetCaption)},
        {"Position", Enum(&TForm::SetPosition, {{"poDesigned", TPosition::poDesigned},
                                                {"poDefault", TPosition::poDefault},
                                                {"poScreenCenter", TPosition::poScreenCenter},
                                                {"poMainFormCenter", TPosition::poMainFormCenter},
                                                {"poOwnerFormCenter", TPosition::poOwnerFormCenter}})},
        {"Font", [](core::TComponent& c, const QJsonValue& v, LoadContext&) {
             TForm& f = As<TForm>(c);
             // Starts from the form's present font, so entries the layout leaves out keep their
             // values. SetFont runs once for the whole object, and not at all if to_font throws.
             f.SetFont(to_font(v, f.Font()));
         }},
        {"Color", String(&TForm::SetColor)},
        {"Scaled", Bool(&TForm::SetScaled)},
        {"ActiveControl", Reference(&TForm::SetActiveControl)},
    };
    registry.Register(std::move(form));
}

} // namespace

void RegisterStdControls(ClassRegistry& registry)
{
    register_controls(registry);

    // The factory passes the owner to the constructor and returns the new control as a TComponent,
    // which is the type the property setters take and cast back with As.
    ComponentClass panel{"TPanel", [](core::TComponent* owner) -> core::TComponent* { return new TPanel(owner); },
                         {}, {}, "TWinControl"};
    // Caption is listed for each class that has one, since TControl and TWinControl offer none
    // here.
    panel.properties = {
        {"BevelOuter", Enum(&TPanel::SetBevelOuter, {{"bvNone", TBevelCut::bvNone},
                                                     {"bvLowered", TBevelCut::bvLowered},
                                                     {"bvRaised", TBevelCut::bvRaised}})},
        {"Caption", String(&TPanel::SetCaption)},
    };
    registry.Register(std::move(panel));

    ComponentClass button{"TButton", [](core::TComponent* owner) -> core::TComponent* { return new TButton(owner); },
                          {}, {}, "TWinControl"};
    button.properties = {
        {"Caption", String(&TButton::SetCaption)},
        {"ModalResult", Int(&TButton::SetModalResult)},
        {"Default", Bool(&TButton::SetDefault)},
        {"Cancel", Bool(&TButton::SetCancel)},
    };
    button.events = {{"OnClick", Bind(&TButton::OnClick)}};
    registry.Register(std::move(button));

    // The parent is TControl, not TWinControl, so TabOrder, TabStop, OnEnter and OnExit are not
    // among the entries a splitter builds on.
    ComponentClass splitter{"TSplitter",
                            [](core::TComponent* owner) -> core::TComponent* { return new TSplitter(owner); },
                            {}, {}, "TControl"};
    splitter.properties = {
        {"ResizeStyle", Enum(&TSplitter::SetResizeStyle, {{"rsNone", TResizeStyle::rsNone},
                                                          {"rsLine", TResizeStyle::rsLine},
                                                          {"rsUpdate", TResizeStyle::rsUpdate},
                                                          {"rsPattern", TResizeStyle::rsPattern}})},
        {"MinSize", Int(&TSplitter::SetMinSize)},
        {"AutoSnap", Bool(&TSplitter::SetAutoSnap)},
    };
    registry.Register(std::move(splitter));

    ComponentClass page_control{"TPageControl",
                                [](core::TComponent* owner) -> core::TComponent* { return new TPageControl(owner); },
                                {}, {}, "TWinControl"};
    page_control.properties = {{"ActivePage", Reference(&TPageControl::SetActivePage)}};
    registry.Register(std::move(page_control));

    ComponentClass tab_sheet{"TTabSheet",
                             [](core::TComponent* owner) -> core::TComponent* { return new TTabSheet(owner); },
                             {}, {}, "TWinControl"};
    // The links run both ways: a page control names its active sheet and a sheet names its page
    // control. Whichever is read first can therefore name a component that has not been made yet,
    // so both are declared with Reference.
    tab_sheet.properties = {
        {"Caption", String(&TTabSheet::SetCaption)},
        {"PageControl", Reference(&TTabSheet::SetPageControl)},
    };
    registry.Register(std::move(tab_sheet));
}

} // namespace tevrin::forms
