// Tab order, Enter and Esc, accelerators, OnEnter/OnExit, and the current hint, with
// keys and clicks given as a user gives them.
#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/forms/application.h"
#include "test_form.h"
#include "tests/support/scripted_application.h"

namespace tevrin::forms_tests {
namespace {

using testing_support::PressKey;

// Sends keys, mouse events and window activations to a shown TTestForm and reads the outcome from
// the focused control, the form's modal result and its log of handler calls. Focus clears the log
// after moving the focus, so what a test finds there comes from its own input. The expected orders
// and buttons follow from the layout that FormTest loads. focused_control_name asks the form's
// components in turn and gives "(none)" when none has the focus.
std::string focused_control_name(TTestForm* form)
{
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<forms::TWinControl*>(form->Components(i)); c && c->Focused())
            return c->Name();
    return "(none)";
}

class Keys : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // FormTest leaves the form hidden, but a widget can take the keyboard focus only in a
        // visible window.
        ShowForm();
    }
    void Focus(forms::TWinControl* control)
    {
        control->SetFocus();
        ASSERT_TRUE(control->Focused()) << control->Name();
        // Setting the focus can itself log an entry, such as "enter Editor1", so the log is
        // emptied afterwards.
        form_->log.clear();
    }
};

TEST_F(Keys, TabWalksTheControlsDepthFirstInTabOrder)
{
    // BtnClose has tab order 0 in the bar although the layout lists it last.
    EXPECT_EQ(form_->BtnClose->TabOrder(), 0);
    EXPECT_EQ(form_->BtnOk->TabOrder(), 1);
    EXPECT_EQ(form_->BtnRaise->TabOrder(), 2);
    form_->PageControl1->SetFocus();
    std::vector<std::string> visited{focused_control_name(form_)};
    // Six presses reach the five other stops and wrap round, so the list has seven names with
    // PageControl1 at both ends.
    for (int i = 0; i < 6; ++i) {
        PressKey(Qt::Key_Tab);
        visited.push_back(focused_control_name(form_));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"PageControl1", "BtnClose", "BtnOk", "BtnRaise", "Editor1",
                                                 "Editor2", "PageControl1"}));
    // The page control's tab itself has the focus.
    EXPECT_NE(qobject_cast<QTabBar*>(QApplication::focusWidget()), nullptr);
}

TEST_F(Keys, HiddenDisabledAndNonStoppingControlsAreSkipped)
{
    form_->BtnOk->SetVisible(false);
    form_->BtnRaise->SetTabStop(false);
    form_->Editor1->SetEnabled(false);
    form_->BtnClose->SetFocus();
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(focused_control_name(form_), "Editor2");
    // Qt reports Shift+Tab as Key_Backtab. Going back has to pass over the same three controls.
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused_control_name(form_), "BtnClose");
}

TEST_F(Keys, SettingATabOrderRenumbersTheSiblings)
{
    // BtnClose moves from 0 to 2 and the two behind it close up: BtnOk goes from 1 to 0, BtnRaise
    // from 2 to 1.
    form_->BtnClose->SetTabOrder(2);
    EXPECT_EQ(form_->BtnOk->TabOrder(), 0);
    EXPECT_EQ(form_->BtnRaise->TabOrder(), 1);
    EXPECT_EQ(form_->BtnClose->TabOrder(), 2);
    form_->BtnOk->SetFocus();
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(focused_control_name(form_), "BtnClose");
    EXPECT_EQ(form_->PanelBar->TabList().size(), 3u);
    EXPECT_EQ(form_->PanelBar->TabList()[0], form_->BtnOk);
}

struct KeyCase {
    const char* focus;    // the control that has the focus
    int key;
    int modifiers;
    int modal_result;     // the form's modal result afterwards
    const char* clicked;  // the log afterwards ("" for nothing)
};

class EnterAndEsc : public Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EnterAndEsc, ReachTheDefaultAndCancelButtonsUnlessTheFocusTakesThem)
{
    const KeyCase& c = GetParam();
    Focus(dynamic_cast<forms::TWinControl*>(form_->FindComponent(c.focus)));
    // Starting from 0 makes a 2 proof that BtnClose was pressed, since that button writes nothing
    // to the log.
    form_->SetModalResult(0);
    PressKey(c.key, c.modifiers);
    EXPECT_EQ(form_->ModalResult(), c.modal_result);
    std::string log;
    // Entries are joined without a separator, so a second click would make the text differ from
    // the expected one.
    for (const auto& entry : form_->log)
        log += entry;
    EXPECT_EQ(log, c.clicked);
    // No key moved the focus.
    EXPECT_EQ(focused_control_name(form_), c.focus);
}

// BtnClose is both the default and the cancel button, so Enter and Esc both end in 2. The keypad
// modifier that comes with Key_Enter does not count as a held modifier, whereas Shift, Ctrl or Alt
// keeps the key from the buttons.
INSTANTIATE_TEST_SUITE_P(
    Keys, EnterAndEsc,
    ::testing::Values(
        // Editor2 does not take Enter: the default button (modal result 2) gets it.
        KeyCase{"Editor2", Qt::Key_Return, 0, 2, ""},
        KeyCase{"Editor2", Qt::Key_Enter, Qt::KeypadModifier, 2, ""},
        KeyCase{"Editor2", Qt::Key_Escape, 0, 2, ""},
        KeyCase{"Editor2", Qt::Key_Return, Qt::ShiftModifier, 0, ""},
        KeyCase{"Editor2", Qt::Key_Return, Qt::ControlModifier, 0, ""},
        KeyCase{"Editor2", Qt::Key_Escape, Qt::AltModifier, 0, ""},
        // Editor1 takes Enter itself, but not Esc.
        KeyCase{"Editor1", Qt::Key_Return, 0, 0, ""},
        KeyCase{"Editor1", Qt::Key_Escape, 0, 2, ""},
        // A focused button takes Enter: it is pressed instead of the default button.
        KeyCase{"BtnOk", Qt::Key_Return, 0, 0, "click BtnOk"},
        KeyCase{"BtnOk", Qt::Key_Escape, 0, 2, ""},
        KeyCase{"PageControl1", Qt::Key_Return, 0, 2, ""}));

TEST_F(Keys, AHiddenOrDisabledDefaultButtonIsNotPressed)
{
    Focus(form_->Editor2);
    form_->BtnClose->SetEnabled(false);
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(form_->ModalResult(), 0);
    form_->BtnClose->SetEnabled(true);
    // BtnClose is enabled again here but sits in the bar, so hiding its parent has to be enough to
    // stop Enter. Editor2 is outside the bar and keeps the focus.
    form_->PanelBar->SetVisible(false);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(form_->ModalResult(), 0);
}

TEST_F(Keys, AnAcceleratorClicksItsButtonWithoutMovingTheFocus)
{
    Focus(form_->Editor1);
    // The key goes to the window, not to a widget, and finds its button by the & in the caption:
    // 确定(&O) answers to Alt+O.
    QTest::keyClick(form_->Widget()->windowHandle(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(form_->log, (std::vector<std::string>{"click BtnOk"}));
    EXPECT_EQ(focused_control_name(form_), "Editor1");
    QTest::keyClick(form_->Widget()->windowHandle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(form_->ModalResult(), 2);
    EXPECT_EQ(form_->log, (std::vector<std::string>{"click BtnOk"})) << "no OnExit: the focus stayed";
}

TEST_F(Keys, OnExitComesBeforeAClickOnAnotherControlTakesEffect)
{
    Focus(form_->Editor1);
    QWidget* button = form_->BtnOk->Widget();
    // Press and release are sent separately so that the log can be read in between: the press
    // moves the focus and raises the exit, the release makes the click.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(form_->log, (std::vector<std::string>{"exit Editor1"}));
    EXPECT_EQ(form_->ActiveControl(), form_->BtnOk);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(form_->log, (std::vector<std::string>{"exit Editor1", "click BtnOk"}));
}

TEST_F(Keys, FocusMovesBetweenControlsRaiseExitThenEnter)
{
    Focus(form_->Editor1);
    EXPECT_EQ(form_->ActiveControl(), form_->Editor1);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(form_->log, (std::vector<std::string>{"exit Editor1", "enter Editor2"}));
    EXPECT_EQ(form_->ActiveControl(), form_->Editor2);
    form_->log.clear();
    form_->Editor1->SetFocus();
    // Only the entry into Editor1 is expected in the log, with nothing for leaving Editor2.
    EXPECT_EQ(form_->log, (std::vector<std::string>{"enter Editor1"}));
}

TEST_F(Keys, LeavingTheWindowRaisesNoExit)
{
    Focus(form_->Editor1);
    // Another window takes the focus, then this one gets it back.
    auto* other = forms::CreateForm<TTestForm>(owner_);
    other->Show();
    other->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other->Widget()));
    other->Editor2->SetFocus();
    // Focusing Editor2 may have logged an entry, so the log is cleared to show only what losing
    // the activation does to this second window.
    other->log.clear();
    form_->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
    EXPECT_TRUE(form_->Editor1->Focused());
    // Hiding and closing the window neither.
    form_->Hide();
    // The streamed front() is evaluated only when the check fails, that is, when the log has an
    // entry to show.
    EXPECT_TRUE(form_->log.empty()) << form_->log.front();
    EXPECT_TRUE(other->log.empty()) << other->log.front();
    EXPECT_EQ(form_->ActiveControl(), form_->Editor1);
}

TEST_F(Keys, AMessageBoxOverTheWindowRaisesNoExit)
{
    Focus(form_->Editor1);
    QTimer answer;
    // MessageBox does not return until the box is answered, so the timer has to answer it from
    // inside the box's own event loop. Ticks that come before the box is up find no modal widget
    // and do nothing.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start(5);
    forms::Application->MessageBox("提示", "标题", forms::MB_OK);
    answer.stop();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
    EXPECT_TRUE(form_->Editor1->Focused());
    EXPECT_TRUE(form_->log.empty()) << form_->log.front();
}

TEST_F(Keys, TheHintFollowsTheMouseOverControlsWithAHint)
{
    auto* recorder = new testing_support::ScriptedApplication;
    recorder->MakeCurrent();
    int hint_events = 0;
    recorder->OnHint = [&](TObject* sender) {
        EXPECT_EQ(sender, recorder);
        ++hint_events;
    };
    QWindow* window = form_->Widget()->windowHandle();
    // Mouse events go to the window, so each control's centre is translated into the form's
    // coordinates.
    auto centre_of = [&](forms::TControl* c) {
        return c->Widget()->mapTo(form_->Widget(), c->Widget()->rect().center());
    };
    // The pointer comes into the window over BtnOk (the window system's enter), then moves.
    QPoint over_ok = centre_of(form_->BtnOk);
    QEnterEvent enter(over_ok, over_ok, form_->Widget()->mapToGlobal(over_ok));
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_EQ(recorder->Hint(), "确定");
    // One pixel further is still over BtnOk, so this move must not raise another hint event.
    QTest::mouseMove(window, centre_of(form_->BtnOk) + QPoint(1, 0));
    QTest::mouseMove(window, centre_of(form_->BtnRaise));
    EXPECT_EQ(recorder->Hint(), "出错");
    // BtnClose has no hint, so the text stays empty from the bar onto the button and adds no entry
    // to the list.
    QTest::mouseMove(window, centre_of(form_->BtnClose));
    EXPECT_EQ(recorder->Hint(), "");
    QTest::mouseMove(window, centre_of(form_->BtnOk));
    // Back to the bar itself, which has no hint.
    QTest::mouseMove(window, form_->PanelBar->Widget()->mapTo(form_->Widget(), QPoint(150, 2)));
    EXPECT_EQ(recorder->Hint(), "");
    // Between two buttons the pointer is over the bar, whose hint is empty.
    EXPECT_EQ(recorder->hints, (std::vector<std::string>{"确定", "", "出错", "", "确定", ""}));
    EXPECT_EQ(hint_events, 6) << "OnHint fires at each change of the hint, and only then";
    recorder->Release();
    // OnHint holds a reference to the local hint_events, so the recorder must go before this
    // function returns.
    core::TObject::Free(recorder);
}

} // namespace
} // namespace tevrin::forms_tests
