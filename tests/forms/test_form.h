#pragma once
// The forms tests' own window, built from its layout (layouts/TTESTFORM.json): a page
// control holding a panel with a button bar at the bottom, a key-taking editor on the
// left, a splitter, and a second editor filling the rest; two probe components that
// record how they die.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/forms/form.h"
#include "platform/forms/std_controls.h"

namespace tevrin::forms_tests {

using core::TObject;

// A focusable control (a line editor) that, like the grid, may take Enter itself.
class TKeyTaker : public forms::TWinControl {
public:
    explicit TKeyTaker(core::TComponent* owner);
    bool TakesEnter() const { return takes_enter_; }
    void SetTakesEnter(bool value) { takes_enter_ = value; }
    bool WantsKey(int key) const override;

private:
    bool takes_enter_ = false;
};

// Records, when it is freed, its name and whether its owner was still a whole test form.
class TProbe : public core::TComponent {
public:
    struct Death {
        std::string name;
        bool owner_whole;
        int owner_components;
    };
    static std::vector<Death>& Deaths();
    explicit TProbe(core::TComponent* owner) : core::TComponent(owner), first_owner_(owner) {}

protected:
    void BeforeDestruction() override;

private:
    // The owner lets go of a component just before it frees it: remember who it was.
    core::TComponent* first_owner_;
};

class TTestForm : public forms::TForm {
public:
    explicit TTestForm(core::TComponent* owner) : forms::TForm(owner) {}

    forms::TPageControl* PageControl1 = nullptr;
    forms::TTabSheet* TabSheet1 = nullptr;
    forms::TPanel* Panel1 = nullptr;
    forms::TPanel* PanelBar = nullptr;
    forms::TButton* BtnOk = nullptr;
    forms::TButton* BtnRaise = nullptr;
    forms::TButton* BtnClose = nullptr;
    TKeyTaker* Editor1 = nullptr;
    forms::TSplitter* Splitter1 = nullptr;
    TKeyTaker* Editor2 = nullptr;

    void BtnOkClick(TObject* Sender);
    void BtnRaiseClick(TObject* Sender);
    void Editor1Exit(TObject* Sender);
    void Editor1Enter(TObject* Sender);
    void Editor2Enter(TObject* Sender);
    void WrongShape(TObject* Sender, int code);

    // What the handlers saw, in order ("click BtnOk", "exit Editor1", ...).
    std::vector<std::string> log;

    // The layout and table as the tests use them; layout errors tests swap in others.
    std::string LayoutResource() const override { return "TTESTFORM"; }
    const forms::PublishedTable& Published() const override;

protected:
    ~TTestForm() override = default;
};

// The class registry entries of TKeyTaker and TProbe, and the test layouts' resources.
void RegisterTestClasses();

// Each test gets a new test form with a plain component as its owner, freed afterwards.
class FormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestClasses(); }
    void SetUp() override;
    void TearDown() override;
    // Shows the form and waits until it is exposed and active.
    void ShowForm();

    core::TComponent* owner_ = nullptr;
    TTestForm* form_ = nullptr;
};

} // namespace tevrin::forms_tests
