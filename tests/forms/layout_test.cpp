// Loading a form from its layout: components, properties, fields, events; and the errors
// that a layout can hold, each named, with the half-made form freed.
#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>

#include <QtTest/QTest>

#include "platform/com/apartment.h"
#include "platform/core/exception.h"
#include "platform/data/ado.h"
#include "platform/data/data_source.h"
#include "platform/forms/layout.h"
#include "test_form.h"

namespace tevrin::forms_tests {
namespace {

using forms::TAlign;

// Loads forms from JSON layouts and checks the resulting objects against the Qt widgets behind
// them, then the ways a load can fail. FormTest supplies a ready form_ for the first tests; later
// ones build small forms of their own and hand the layout text straight to LayoutLoader::Load. A
// form's published table joins the two sides, since the loader uses it to fill fields and bind
// handlers by name. Forms are released through TObject::Free, which takes their components along.
TEST_F(FormTest, LayoutBuildsEveryComponentWithItsSettings)
{
    ASSERT_NE(form_->BtnClose, nullptr);
    EXPECT_EQ(form_->Name(), "TestForm");
    EXPECT_EQ(form_->Caption(), "测试窗口");
    EXPECT_EQ(form_->Widget()->windowTitle().toStdString(), "测试窗口");
    EXPECT_EQ(form_->Width(), 400);
    EXPECT_EQ(form_->Height(), 300);
    EXPECT_EQ(form_->Font().Name, "宋体");
    EXPECT_EQ(form_->Font().Charset, forms::TFontCharset::GB2312_CHARSET);
    EXPECT_EQ(form_->Widget()->font().pixelSize(), 12);
    EXPECT_EQ(form_->Widget()->font().family().toStdString(), "宋体");
    // The Song face is drawn with the installed Ming face, and every control inherits it.
    EXPECT_EQ(QFontInfo(form_->BtnOk->Widget()->font()).family().toStdString(), "AR PL UMing CN");
    EXPECT_EQ(form_->BtnOk->Widget()->font().pixelSize(), 12);

    // Every component is owned by the form, the probes included; fields point at them.
    EXPECT_EQ(form_->ComponentCount(), 12);
    EXPECT_EQ(form_->FindComponent("Editor1"), form_->Editor1);
    EXPECT_EQ(form_->BtnOk->Parent(), form_->PanelBar);
    EXPECT_EQ(form_->PanelBar->Parent(), form_->Panel1);
    EXPECT_EQ(form_->Panel1->Parent(), form_->TabSheet1);
    EXPECT_EQ(form_->TabSheet1->PageControl(), form_->PageControl1);
    EXPECT_EQ(form_->PageControl1->ActivePage(), form_->TabSheet1);
    EXPECT_EQ(form_->PageControl1->PageCount(), 1);
    auto* tabs = form_->PageControl1->Widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "测试页");

    EXPECT_EQ(static_cast<QPushButton*>(form_->BtnOk->Widget())->text().toStdString(), "确定(&O)");
    EXPECT_TRUE(form_->BtnClose->Default());
    EXPECT_TRUE(form_->BtnClose->Cancel());
    EXPECT_EQ(form_->BtnClose->ModalResult(), 2);
    EXPECT_EQ(form_->DefaultButton(), form_->BtnClose);
    EXPECT_EQ(form_->CancelButton(), form_->BtnClose);
    EXPECT_EQ(form_->BtnOk->Hint(), "确定");
    // Hints are kept for the application object; the form shows no tooltips.
    EXPECT_TRUE(form_->BtnOk->Widget()->toolTip().isEmpty());
    EXPECT_TRUE(form_->BtnRaise->Anchors().akRight);
    EXPECT_FALSE(form_->BtnRaise->Anchors().akLeft);
    EXPECT_EQ(form_->Splitter1->Widget()->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(form_->Splitter1->MinSize(), 30);
    EXPECT_TRUE(form_->Editor1->TakesEnter());
    EXPECT_FALSE(form_->Editor2->TakesEnter());

    // The bound events reach the form's handlers.
    form_->BtnOk->Click();
    form_->Editor1->DoExit();
    EXPECT_EQ(form_->log, (std::vector<std::string>{"click BtnOk", "exit Editor1"}));
    EXPECT_FALSE(form_->Visible());
    EXPECT_FALSE(form_->Widget()->isVisible());
}

TEST_F(FormTest, FreeingTheFormFreesItsComponentsLastMadeFirstWhileItIsWhole)
{
    size_t widgets_with_form = QApplication::allWidgets().size();
    // The unsigned subtraction at the end of this test needs more than ten widgets here, or it
    // would wrap round to a huge number.
    EXPECT_GT(widgets_with_form, 10u);
    // The list of deaths is shared by all probes, so entries from earlier forms are dropped before
    // this one is freed.
    TProbe::Deaths().clear();
    core::TObject::Free(form_);
    // The fixture must not be left holding a pointer to the freed form.
    form_ = nullptr;
    auto& deaths = TProbe::Deaths();
    ASSERT_EQ(deaths.size(), 2u);
    EXPECT_EQ(deaths[0].name, "Probe2");
    EXPECT_EQ(deaths[1].name, "Probe1");
    // owner_whole is what each probe saw while it was dying: components have to go while the form
    // is still a complete object, not from a base destructor.
    EXPECT_TRUE(deaths[0].owner_whole);
    EXPECT_TRUE(deaths[1].owner_whole);
    // Probe2 dies first, with all other eleven components still there.
    EXPECT_EQ(deaths[0].owner_components, 11);
    // Twelve components less Probe2 leaves 11, and less Probe1 leaves 10.
    EXPECT_EQ(deaths[1].owner_components, 10);
    EXPECT_EQ(owner_->ComponentCount(), 0);
    // Every widget the form made is gone, and none twice (the sanitizer run checks that).
    EXPECT_LT(QApplication::allWidgets().size(), widgets_with_form - 10);
}

TEST_F(FormTest, AControlFreedBeforeItsContainerLeavesItsParentConsistent)
{
    size_t before = QApplication::allWidgets().size();
    // Freeing the bar deletes its Qt widget together with the child widgets, while the button
    // objects belong to the form and live on. They have to drop their widget and parent pointers,
    // or they would point at deleted objects.
    core::TObject::Free(form_->PanelBar);
    EXPECT_EQ(form_->FindComponent("PanelBar"), nullptr);
    // Its buttons' widgets went with the bar's widget; the button objects stay with the form.
    EXPECT_EQ(form_->BtnOk->Widget(), nullptr);
    EXPECT_EQ(form_->BtnOk->Parent(), nullptr);
    EXPECT_LT(QApplication::allWidgets().size(), before);
    // Without the bar, the editors take the whole height of the panel.
    EXPECT_EQ(form_->Editor1->Height(), form_->Panel1->ClientHeight());
    // The button's widget is already gone, so this must free the object without deleting the
    // widget again. The field is cleared because it would otherwise dangle.
    core::TObject::Free(form_->BtnOk);
    form_->BtnOk = nullptr;
}

// A form whose layout and published table a test gives.
class TAdHocForm : public forms::TForm {
public:
    explicit TAdHocForm(core::TComponent* owner) : forms::TForm(owner) {}
    // Stays null until a layout with a TButton of this name is loaded.
    forms::TButton* BtnOk = nullptr;
    forms::TPanel* Panel1 = nullptr;
    void BtnOkClick(TObject*) {}
    // Published under its name like a proper handler, but the extra int does not fit OnClick. The
    // loader therefore finds it and has to reject it for its shape, which is a different error
    // from an unknown name.
    void WrongShape(TObject*, int) {}
    const forms::PublishedTable& Published() const override
    {
        // Built on the first call and shared by all forms of the class, so the returned reference
        // stays valid after a form is freed.
        static const forms::PublishedTable table = [] {
            forms::PublishedTable t;
            t.Field("BtnOk", &TAdHocForm::BtnOk)
                .Handler("BtnOkClick", &TAdHocForm::BtnOkClick)
                .Handler("WrongShape", &TAdHocForm::WrongShape);
            return t;
        }();
        return table;
    }

protected:
    // Being protected, it rules out forms on the stack and a plain delete from outside; they are
    // made with new and released through TObject::Free.
    ~TAdHocForm() override = default;
};

struct LayoutErrorCase {
    const char* what;
    // A borrowed pointer. The rows point into strings at namespace level, which live until the
    // program ends.
    const char* json;
    std::vector<const char*> message_names; // each must appear in the message
};

// Puts the given entries into the one button of an otherwise valid layout. The text must be
// complete JSON members without a trailing comma: "events": { ... } lands right after the button's
// name, and the closing braces follow it.
std::string with_button(const std::string& button_entries)
{
    return R"({ "class": "TAdHocForm", "name": "AdHoc", "children": [
        { "class": "TButton", "name": "BtnOk", )" + button_entries + " } ] }";
}

class LayoutErrors : public ::testing::TestWithParam<LayoutErrorCase> {
protected:
    // The loader makes components from class names, so the classes are registered before the first
    // layout is read.
    static void SetUpTestSuite() { RegisterTestClasses(); }
};

TEST_P(LayoutErrors, AreNamedInTheMessage)
{
    const LayoutErrorCase& c = GetParam();
    auto* form = new TAdHocForm(nullptr);
    std::string message;
    try {
        // Load is called directly, without CreateForm, so the form is still the test's to free
        // after an error. Only EInvalidOperation is accepted; another exception type would escape
        // and fail the test.
        forms::LayoutLoader::Load(*form, c.json);
    } catch (const core::EInvalidOperation& error) {
        message = error.what();
    }
    // Freed before the assertion below, which returns from the test when it fails and would leave
    // the form behind.
    core::TObject::Free(form);
    ASSERT_FALSE(message.empty()) << c.what << ": the layout loaded without an error";
    // The form's own class has to be named in every message, even when the layout was written for
    // TOtherForm.
    EXPECT_NE(message.find("TAdHocForm"), std::string::npos) << message;
    for (const char* name : c.message_names)
        EXPECT_NE(message.find(name), std::string::npos) << c.what << ": \"" << name << "\" missing in: " << message;
}

const std::string kUnknownClass = R"({ "class": "TAdHocForm", "children": [ { "class": "TGauge", "name": "Gauge1" } ] })";
const std::string kUnknownProperty = with_button(R"("properties": { "Colour": "clRed" })");
const std::string kUnknownEvent = with_button(R"("events": { "OnHover": "BtnOkClick" })");
const std::string kUnknownHandler = with_button(R"("events": { "OnClick": "BtnOkPressed" })");
const std::string kWrongShape = with_button(R"("events": { "OnClick": "WrongShape" })");
// The message must name alClient too, so a reader of the error sees a value that would be
// accepted.
const std::string kBadEnum = with_button(R"("properties": { "Align": "alMiddle" })");
const std::string kBadValue = with_button(R"("properties": { "Width": "wide" })");
// BtnOk is present so that the published field is satisfied and the dangling ActivePage is the
// only error left to report.
const std::string kBadReference =
    R"({ "class": "TAdHocForm", "children": [ { "class": "TButton", "name": "BtnOk" },
        { "class": "TPageControl", "name": "Pages", "properties": { "ActivePage": "Sheet9" } } ] })";
// The layout is valid in itself, but no component fills the published field BtnOk. An unfilled
// field is an error, so handlers need not expect a null pointer.
const std::string kMissingField = R"({ "class": "TAdHocForm", "children": [ { "class": "TPanel", "name": "Panel1" } ] })";
// The name matches the published field, but a TPanel cannot be stored in a TButton pointer, so the
// loader has to check the class before it assigns.
const std::string kFieldOfAnotherClass =
    R"({ "class": "TAdHocForm", "children": [ { "class": "TPanel", "name": "BtnOk" } ] })";
const std::string kOtherFormClass = R"({ "class": "TOtherForm", "children": [] })";
// The text breaks off inside the children array, so parsing fails before any component is made.
const std::string kNotJson = R"({ "class": "TAdHocForm", "children": [ )";
// A misspelt key in an entry is an error. If it were ignored, the width would be lost without a
// sign.
const std::string kTypoInEntry = with_button(R"("propertys": { "Width": 10 })");
// The names differ only in case and still clash, because component names are compared without
// regard to case. The message must quote the second spelling, "btnok".
const std::string kDuplicateName =
    R"({ "class": "TAdHocForm", "children": [ { "class": "TButton", "name": "BtnOk" }, { "class": "TPanel", "name": "btnok" } ] })";

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutErrors,
    ::testing::Values(
        LayoutErrorCase{"unknown class", kUnknownClass.c_str(), {"TGauge", "Gauge1"}},
        LayoutErrorCase{"unknown property", kUnknownProperty.c_str(), {"Colour", "BtnOk", "TButton"}},
        LayoutErrorCase{"unknown event", kUnknownEvent.c_str(), {"OnHover", "BtnOk"}},
        LayoutErrorCase{"unknown handler", kUnknownHandler.c_str(), {"BtnOkPressed", "OnClick", "BtnOk"}},
        LayoutErrorCase{"handler of another shape", kWrongShape.c_str(), {"WrongShape", "OnClick", "BtnOk"}},
        LayoutErrorCase{"unknown enum value", kBadEnum.c_str(), {"Align", "alMiddle", "alClient"}},
        LayoutErrorCase{"value of the wrong kind", kBadValue.c_str(), {"Width", "BtnOk", "number"}},
        LayoutErrorCase{"reference to nothing", kBadReference.c_str(), {"ActivePage", "Sheet9", "Pages"}},
        LayoutErrorCase{"field without a component", kMissingField.c_str(), {"field BtnOk"}},
        LayoutErrorCase{"field of another class", kFieldOfAnotherClass.c_str(), {"BtnOk", "TPanel"}},
        LayoutErrorCase{"layout of another form", kOtherFormClass.c_str(), {"TOtherForm"}},
        LayoutErrorCase{"text that is not JSON", kNotJson.c_str(), {"JSON"}},
        LayoutErrorCase{"misspelt entry", kTypoInEntry.c_str(), {"propertys", "BtnOk"}},
        LayoutErrorCase{"two components of one name", kDuplicateName.c_str(), {"btnok"}}));

class TBrokenForm : public forms::TForm {
public:
    explicit TBrokenForm(core::TComponent* owner) : forms::TForm(owner) {}
    // Names the resource from which CreateForm loads the layout. The one behind this name asks for
    // a TGauge, a class that is not registered.
    std::string LayoutResource() const override { return "TBROKENFORM"; }

protected:
    ~TBrokenForm() override = default;
};

class TMissingLayoutForm : public forms::TForm {
public:
    explicit TMissingLayoutForm(core::TComponent* owner) : forms::TForm(owner) {}
    // No resource has this name, so creation fails before there is a layout to read.
    std::string LayoutResource() const override { return "TNOSUCHFORM"; }

protected:
    ~TMissingLayoutForm() override = default;
};

TEST(CreateForm, AFailingLayoutFreesTheHalfMadeFormBeforeTheErrorLeaves)
{
    RegisterTestClasses();
    // With a real owner, a form left behind after the error would still show up in its component
    // count.
    auto* owner = new core::TComponent(nullptr);
    size_t widgets_before = QApplication::allWidgets().size();
    try {
        forms::CreateForm<TBrokenForm>(owner);
        ADD_FAILURE() << "the broken layout loaded";
    } catch (const core::EInvalidOperation& error) {
        // The text is checked so that some other failure, such as a resource that cannot be found,
        // does not pass for the broken layout.
        EXPECT_NE(std::string(error.what()).find("TGauge"), std::string::npos) << error.what();
    }
    EXPECT_EQ(owner->ComponentCount(), 0);
    // The widget count catches what the owner's count cannot: a Qt widget that outlived its
    // component.
    EXPECT_EQ(QApplication::allWidgets().size(), widgets_before);

    try {
        forms::CreateForm<TMissingLayoutForm>(owner);
        ADD_FAILURE() << "a form without its layout resource was made";
    } catch (const core::EInvalidOperation& error) {
        EXPECT_NE(std::string(error.what()).find("TNOSUCHFORM"), std::string::npos) << error.what();
    }
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets_before);
    core::TObject::Free(owner);
}

TEST(Panel, ShowsItsCaptionAsPlainText)
{
    auto* form = new TAdHocForm(nullptr);
    auto* panel = new forms::TPanel(form);
    panel->SetParent(form);
    // A QLabel left to detect the format by itself would take this for rich text and show bold
    // characters without the tags.
    panel->SetCaption("<b>粗体</b>");
    auto* label = panel->Widget()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text().toStdString(), "<b>粗体</b>");
    // The form is never shown, so isVisible would be false in any case. isHidden tells whether the
    // label itself was hidden.
    EXPECT_FALSE(label->isHidden());
    // The outer bevel: raised by default, none for a plain panel.
    auto* frame = static_cast<QFrame*>(panel->Widget());
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    EXPECT_EQ(frame->frameShape(), QFrame::Panel);
    panel->SetBevelOuter(forms::TBevelCut::bvNone);
    EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
    core::TObject::Free(form);
}

} // namespace
} // namespace tevrin::forms_tests

namespace tevrin::forms_tests {
namespace {

// A form with data components: the loader resolves their references by name after all
// of them exist, whatever their order, and binds their events.
class TDataForm : public forms::TForm {
public:
    explicit TDataForm(core::TComponent* owner) : forms::TForm(owner) {}
    data::TADOConnection* Connection1 = nullptr;
    data::TADOQuery* Query1 = nullptr;
    data::TDataSource* Source1 = nullptr;
    // Counts the handler's calls, which shows that the event reached this very form.
    int before_posts = 0;
    void Query1BeforePost(data::TDataSet*) { ++before_posts; }
    const forms::PublishedTable& Published() const override
    {
        static const forms::PublishedTable table = [] {
            forms::PublishedTable t;
            t.Field("Connection1", &TDataForm::Connection1)
                .Field("Query1", &TDataForm::Query1)
                .Field("Source1", &TDataForm::Source1)
                .Handler("Query1BeforePost", &TDataForm::Query1BeforePost);
            return t;
        }();
        return table;
    }

protected:
    ~TDataForm() override = default;
};

TEST(DataComponents, TheirPropertiesReferencesAndEventsLoad)
{
    // COM is initialised before the data components exist and released only after the form that
    // owns them has been freed, at the end of the test.
    com::CoInitialize();
    auto* form = new TDataForm(nullptr);
    // The order is deliberately backwards: Source1 names Query1 and Query1 names Connection1
    // before either has been made. Resolving a reference as soon as it is read would fail here.
    forms::LayoutLoader::Load(*form, R"({ "class": "TDataForm", "name": "DataForm", "children": [
        { "class": "TDataSource", "name": "Source1", "properties": { "DataSet": "Query1", "AutoEdit": false } },
        { "class": "TADOQuery", "name": "Query1",
          "properties": { "Connection": "Connection1", "SQL": ["Select *", "from S_SysDict"], "CommandTimeout": 12 },
          "events": { "BeforePost": "Query1BeforePost" } },
        { "class": "TADOConnection", "name": "Connection1",
          "properties": { "ConnectionString": "Provider=SQLite;Data Source=/nowhere.db", "LoginPrompt": false,
                          "ConnectionTimeout": 5, "CommandTimeout": 7, "KeepConnection": false } } ] })");
    ASSERT_NE(form->Query1, nullptr);
    EXPECT_EQ(form->Source1->DataSet(), form->Query1);
    EXPECT_FALSE(form->Source1->AutoEdit());
    EXPECT_EQ(form->Query1->Connection(), form->Connection1);
    // The SQL array holds one line per element, and the lines are joined by a newline with none at
    // the end.
    EXPECT_EQ(form->Query1->SQL(), "Select *\nfrom S_SysDict");
    EXPECT_EQ(form->Query1->CommandTimeout(), 12);
    EXPECT_EQ(form->Connection1->ConnectionString(), "Provider=SQLite;Data Source=/nowhere.db");
    EXPECT_FALSE(form->Connection1->LoginPrompt());
    EXPECT_EQ(form->Connection1->ConnectionTimeout(), 5);
    EXPECT_EQ(form->Connection1->CommandTimeout(), 7);
    EXPECT_FALSE(form->Connection1->KeepConnection());
    // The database path need not exist, because loading only stores the connection string.
    EXPECT_FALSE(form->Connection1->Connected()) << "loading opens nothing";
    // Asserted before the call, since an event that was not bound must not be invoked.
    ASSERT_TRUE(form->Query1->BeforePost);
    form->Query1->BeforePost(form->Query1);
    EXPECT_EQ(form->before_posts, 1);
    core::TObject::Free(form);
    com::CoUninitialize();
}

TEST(PageControl, TheTabsSwitchThePagesAndThePageAreaIsTheClient)
{
    auto* form = new TAdHocForm(nullptr);
    // The sizes given are the form's outer ones: 308 by 234 leaves a client area of 300 by 200,
    // which Pages fills. ActivePage names a page that comes later in the text, and BtnOk is there
    // only because the published field must be filled.
    forms::LayoutLoader::Load(*form, R"({ "class": "TAdHocForm", "properties": { "Width": 308, "Height": 234 },
        "children": [
        { "class": "TPageControl", "name": "Pages", "properties": { "Align": "alClient", "ActivePage": "Second" },
          "children": [
            { "class": "TTabSheet", "name": "First", "properties": { "Caption": "第一页" },
              "children": [ { "class": "TPanel", "name": "Inside", "properties": { "Align": "alClient" } } ] },
            { "class": "TTabSheet", "name": "Second", "properties": { "Caption": "第二页" } } ] },
        { "class": "TButton", "name": "BtnOk" } ] })");
    auto* pages = dynamic_cast<forms::TPageControl*>(form->FindComponent("Pages"));
    auto* first = dynamic_cast<forms::TTabSheet*>(form->FindComponent("First"));
    auto* second = dynamic_cast<forms::TTabSheet*>(form->FindComponent("Second"));
    auto* inside = dynamic_cast<forms::TPanel*>(form->FindComponent("Inside"));
    ASSERT_TRUE(pages && first && second && inside);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), second);
    form->Show();
    EXPECT_FALSE(first->Widget()->isVisible());
    EXPECT_TRUE(second->Widget()->isVisible());
    // The page area: 8 narrower and 27 lower than the page control.
    EXPECT_EQ(pages->Width(), 300);
    EXPECT_EQ(pages->Height(), 200);
    // Inside lies on the page that is not showing, yet it must already have its size: 300 - 8 =
    // 292 wide and 200 - 27 = 173 high.
    EXPECT_EQ(inside->Width(), 292);
    EXPECT_EQ(inside->Height(), 173);

    auto* tabs = pages->Widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1).toStdString(), "第二页");
    // The click goes from the tab bar to the component; the SetActivePage call further down checks
    // the opposite direction.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_TRUE(first->Widget()->isVisible());
    EXPECT_FALSE(second->Widget()->isVisible());
    pages->SetActivePage(second);
    EXPECT_EQ(tabs->currentIndex(), 1);
    second->SetCaption("改名");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "改名");

    // A page that goes leaves the tabs too; the remaining one becomes active.
    core::TObject::Free(second);
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(pages->ActivePage(), first);
    core::TObject::Free(form);
}

TEST(Forms, TheCaptionIsTheWindowTitleAsTyped)
{
    auto* form = new TAdHocForm(nullptr);
    // Qt treats [*] in a window title as the placeholder for its "modified" mark and removes it,
    // so a caption that contains it must be protected to come out as typed.
    form->SetCaption("<i>窗口</i> [*] & 标题");
    form->Show();
    // The title is read from the window itself, where Qt has already dealt with the placeholder.
    // The form has to be shown first, as the window handle may not exist before that.
    EXPECT_EQ(form->Widget()->windowHandle()->title().toStdString(), "<i>窗口</i> [*] & 标题");
    core::TObject::Free(form);
}

TEST(Forms, CloseHidesAFormThatIsNotModal)
{
    auto* form = new TAdHocForm(nullptr);
    form->Show();
    EXPECT_TRUE(form->Widget()->isVisible());
    form->Close();
    EXPECT_FALSE(form->Widget()->isVisible());
    // Closing a form that is not modal only hides it and must not leave a modal result behind.
    EXPECT_EQ(form->ModalResult(), 0);
    form->Show();
    // This close starts in Qt and not in the form, so it also checks that Visible follows the
    // widget's state.
    form->Widget()->close(); // the close box
    EXPECT_FALSE(form->Visible());
    core::TObject::Free(form);
}

} // namespace
} // namespace tevrin::forms_tests
