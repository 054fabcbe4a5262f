/*
 * Builds the window that the forms tests drive, and the fixture that makes and frees it.
 * RegisterTestClasses has to run before a form is created, because it supplies the layout
 * resources and the classes named in them. The published table then ties layout names to the
 * form's fields and handlers. Handlers append to the form's own log in call order, while probes
 * append to one static list, which outlives the forms they belonged to.
 */
#include "test_form.h"

#include <stdexcept>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include "platform/forms/layout.h"
#include "platform/forms/layout_values.h"

namespace tevrin::forms_tests {

TKeyTaker::TKeyTaker(core::TComponent* owner) : forms::TWinControl(owner, new QLineEdit) {}

bool TKeyTaker::WantsKey(int key) const
{
    return takes_enter_ && (key == Qt::Key_Return || key == Qt::Key_Enter);
}

std::vector<TProbe::Death>& TProbe::Deaths()
{
    static std::vector<Death> deaths;
    return deaths;
}

void TProbe::BeforeDestruction()
{
    // During its destructor a form is no longer a TTestForm: this tells a whole form.
    auto* form = dynamic_cast<TTestForm*>(first_owner_);
    // A count of -1 stands for a probe made without an owner, which keeps it apart from an owner
    // with no components left.
    Deaths().push_back({Name(), form != nullptr, first_owner_ ? first_owner_->ComponentCount() : -1});
    core::TComponent::BeforeDestruction();
}

void TTestForm::BtnOkClick(TObject* Sender)
{
    log.push_back("click " + dynamic_cast<core::TComponent*>(Sender)->Name());
}

void TTestForm::BtnRaiseClick(TObject*)
{
    // Logged before the throw, so the entry remains as proof that the handler ran.
    log.push_back("raise");
    throw std::runtime_error("计算失败: the handler gave up");
}

void TTestForm::Editor1Exit(TObject*)
{
    log.push_back("exit Editor1");
}

void TTestForm::Editor1Enter(TObject*)
{
    log.push_back("enter Editor1");
}

void TTestForm::Editor2Enter(TObject*)
{
    log.push_back("enter Editor2");
}

// The extra int gives it a different signature from the other handlers, although it is published
// beside them.
void TTestForm::WrongShape(TObject*, int) {}

const forms::PublishedTable& TTestForm::Published() const
{
    // Built once, on the first call, and shared by all forms of this class. That works because it
    // holds pointers to members, not addresses inside one form.
    static const forms::PublishedTable table = [] {
        forms::PublishedTable t;
        t.Field("PageControl1", &TTestForm::PageControl1)
            .Field("TabSheet1", &TTestForm::TabSheet1)
            .Field("Panel1", &TTestForm::Panel1)
            .Field("PanelBar", &TTestForm::PanelBar)
            .Field("BtnOk", &TTestForm::BtnOk)
            .Field("BtnRaise", &TTestForm::BtnRaise)
            .Field("BtnClose", &TTestForm::BtnClose)
            .Field("Editor1", &TTestForm::Editor1)
            .Field("Splitter1", &TTestForm::Splitter1)
            .Field("Editor2", &TTestForm::Editor2);
        t.Handler("BtnOkClick", &TTestForm::BtnOkClick)
            .Handler("BtnRaiseClick", &TTestForm::BtnRaiseClick)
            .Handler("Editor1Exit", &TTestForm::Editor1Exit)
            .Handler("Editor1Enter", &TTestForm::Editor1Enter)
            .Handler("Editor2Enter", &TTestForm::Editor2Enter)
            .Handler("WrongShape", &TTestForm::WrongShape);
        return t;
    }();
    return table;
}

} // namespace tevrin::forms_tests

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found in
// the global one.
static void InitTestLayouts()
{
    Q_INIT_RESOURCE(forms_test_layouts);
}

namespace tevrin::forms_tests {

// Runs once per test suite built on FormTest, so the same class names are registered repeatedly in
// one process.
void RegisterTestClasses()
{
    InitTestLayouts();
    using namespace forms::layout_values;
    forms::ComponentClass key_taker{
        "TKeyTaker", [](core::TComponent* owner) -> core::TComponent* { return new TKeyTaker(owner); },
        {}, {}, "TWinControl"};
    key_taker.properties = {{"TakesEnter", Bool(&TKeyTaker::SetTakesEnter)}};
    forms::ClassRegistry::Instance().Register(std::move(key_taker));
    forms::ClassRegistry::Instance().Register(
        {"TProbe", [](core::TComponent* owner) -> core::TComponent* { return new TProbe(owner); }, {}, {}, ""});
}

void FormTest::SetUp()
{
    owner_ = new core::TComponent(nullptr);
    form_ = forms::CreateForm<TTestForm>(owner_);
}

void FormTest::TearDown()
{
    // Freeing the owner frees the form too, so form_ must not be freed separately.
    core::TObject::Free(owner_);
    owner_ = nullptr;
    form_ = nullptr;
}

void FormTest::ShowForm()
{
    form_->Show();
    QWidget* window = form_->Widget();
    window->activateWindow();
    // A failed ASSERT here returns from ShowForm alone; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

} // namespace tevrin::forms_tests
