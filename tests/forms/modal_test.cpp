// Modal runs and how they end, message boxes answered by a scripted user, and errors
// raised in handlers reaching the application object while the loop goes on.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/core/exception.h"
#include "platform/forms/application.h"
#include "test_form.h"
#include "tests/support/scripted_application.h"

namespace tevrin::forms_tests {
namespace {

using testing_support::ScriptedApplication;

// ShowModal blocks until the run ends, so what happens during a run is queued beforehand as
// closures in app_. A script without a step that closes the form shows up in TearDown through
// script_ran_out.
class Modal : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        app_ = new ScriptedApplication;
        app_->MakeCurrent();
    }
    // Undoes SetUp in reverse: the scripted object stops being the current application before it
    // is freed, and the form goes last, with its owner.
    void TearDown() override
    {
        EXPECT_FALSE(app_->script_ran_out) << "a modal run outlived its script";
        app_->Release();
        core::TObject::Free(app_);
        FormTest::TearDown();
    }
    // Runs the form modally with the given steps, one per turn of the loop.
    int RunModal(std::vector<std::function<void()>> steps)
    {
        // Steps go to the back of the queue, so they run in the order written, and a step pushed
        // to the front during a run comes before them.
        for (auto& step : steps)
            app_->steps.push_back(std::move(step));
        return form_->ShowModal();
    }
    void Click(forms::TControl* button)
    {
        QTest::mouseClick(button->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    ScriptedApplication* app_ = nullptr;
};

TEST_F(Modal, AButtonsModalResultEndsTheRun)
{
    bool was_modal = false;
    // The modal state lasts just while ShowModal is on the stack, so the step copies it into a
    // local and the checks come after the run.
    int result = RunModal({[&] {
        was_modal = form_->Modal() && form_->Widget()->isVisible()
            && QApplication::activeModalWidget() == form_->Widget();
        Click(form_->BtnClose);
    }});
    EXPECT_TRUE(was_modal);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(form_->ModalResult(), 2);
    // Hidden, not freed, and modal no longer.
    EXPECT_FALSE(form_->Widget()->isVisible());
    EXPECT_FALSE(form_->Visible());
    EXPECT_FALSE(form_->Modal());
    EXPECT_EQ(form_->Widget()->windowModality(), Qt::NonModal);
    EXPECT_EQ(owner_->ComponentCount(), 1);

    // Another button's modal result; the click handler runs too.
    form_->BtnOk->SetModalResult(1);
    // The form still holds 2 from the first run. Getting 1 here shows that a new run neither ends
    // at once nor returns the old result.
    EXPECT_EQ(RunModal({[&] { Click(form_->BtnOk); }}), 1);
    EXPECT_EQ(form_->log, (std::vector<std::string>{"click BtnOk"}));
}

TEST_F(Modal, CloseAndTheCloseBoxGiveTwo)
{
    EXPECT_EQ(RunModal({[&] { form_->Close(); }}), 2);
    // The close box: the window system asks the window to close.
    EXPECT_EQ(RunModal({[&] { form_->Widget()->close(); }}), 2);
    EXPECT_FALSE(form_->Widget()->isVisible());
    // Esc presses the cancel button.
    EXPECT_EQ(RunModal({[&] { testing_support::PressKey(Qt::Key_Escape); }}), 2);
}

TEST_F(Modal, TheFirstControlInTabOrderHasTheFocusUnlessAnActiveControlIsSet)
{
    std::string focused;
    // Focus is given when the window comes up, so it is read inside the loop; Close then ends the
    // run that the step belongs to.
    RunModal({[&] {
        focused = form_->PageControl1->Focused() ? "PageControl1" : "other";
        form_->Close();
    }});
    EXPECT_EQ(focused, "PageControl1");
    form_->SetActiveControl(form_->Editor2);
    RunModal({[&] {
        focused = form_->Editor2->Focused() ? "Editor2" : "other";
        form_->Close();
    }});
    EXPECT_EQ(focused, "Editor2");
}

TEST_F(Modal, ModalRunsNest)
{
    auto* second = forms::CreateForm<TTestForm>(owner_);
    int inner = -1;
    bool second_over_first = false;
    int outer = RunModal({[&] {
                              // The queue still holds the click on BtnClose. The inner run's step
                              // has to go in front of it, or the inner loop would take that click,
                              // which is meant for form_. So the inner loop closes second, inner
                              // becomes 2, and then the outer loop takes the click and returns 2.
                              app_->steps.push_front([&] {
                                  second_over_first = QApplication::activeModalWidget() == second->Widget()
                                      && form_->Widget()->isVisible();
                                  second->Close();
                              });
                              inner = second->ShowModal();
                          },
                          [&] { Click(form_->BtnClose); }});
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(outer, 2);
    EXPECT_TRUE(second_over_first);
    EXPECT_FALSE(second->Widget()->isVisible());
}

// Built on FormTest and not on Modal, because it puts its own application object in place.
// ShowModal has to undo the modal state when an exception passes through it as well as on a normal
// return.
TEST_F(FormTest, AnErrorThatEndsTheLoopLeavesTheWindowHiddenAndNotModal)
{
    // An application object whose message loop fails at its first step.
    struct BrokenLoop : forms::TApplication {
        BrokenLoop() : forms::TApplication(nullptr, true) {}
        void HandleMessage() override { throw core::EInvalidOperation("the loop broke"); }
    };
    auto* broken = new BrokenLoop;
    forms::TApplication* previous = forms::Application;
    forms::Application = broken;
    EXPECT_THROW(form_->ShowModal(), core::EInvalidOperation);
    // EXPECT_THROW catches the error, so this line is reached, and the global pointer is put back
    // before the object it pointed to is freed.
    forms::Application = previous;
    core::TObject::Free(broken);
    EXPECT_FALSE(form_->Widget()->isVisible());
    EXPECT_FALSE(form_->Modal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // It can run again.
    QTimer::singleShot(0, [&] { form_->Close(); });
    EXPECT_EQ(form_->ShowModal(), 2);
}

// The click on BtnRaise logs and then throws. The error has to be caught within that turn of the
// loop, otherwise the two later steps would not run and ShowModal would throw instead of returning
// 2.
TEST_F(Modal, AnErrorInAHandlerIsShownByTheApplicationObjectAndTheLoopGoesOn)
{
    int result = RunModal({[&] { Click(form_->BtnRaise); }, [&] { Click(form_->BtnOk); },
                           [&] { Click(form_->BtnClose); }});
    EXPECT_EQ(result, 2);
    EXPECT_EQ(app_->errors, (std::vector<std::string>{"计算失败: the handler gave up"}));
    EXPECT_EQ(form_->log, (std::vector<std::string>{"raise", "click BtnOk"}));
}

TEST(ApplicationObject, HandleExceptionShowsTheErrorsOwnMessageInAnErrorBox)
{
    // Overrides just MessageBox, so the base class's error handling runs up to the point where a
    // box would open and block; the request is recorded and answered at once.
    struct Recording : forms::TApplication {
        Recording() : forms::TApplication(nullptr, true) {}
        int MessageBox(const std::string& text, const std::string& caption, int flags) override
        {
            boxes.push_back({text, caption, flags});
            return forms::IDOK;
        }
        std::vector<testing_support::ScriptedApplication::Box> boxes;
    };
    auto* app = new Recording;
    app->SetTitle("测试程序");
    forms::TApplication* previous = forms::Application;
    forms::Application = app;
    forms::Guarded(nullptr, [] { throw core::Exception("类别名称不能为空"); });
    // An int carries no message, so the box needs a text of its own; the last check looks for
    // "unknown" in it.
    forms::Guarded(nullptr, [] { throw 42; });
    // Put back before the assertions: a failing ASSERT_EQ returns from the test, and the global
    // pointer would stay on this object.
    forms::Application = previous;
    ASSERT_EQ(app->boxes.size(), 2u);
    EXPECT_EQ(app->boxes[0].text, "类别名称不能为空");
    EXPECT_EQ(app->boxes[0].caption, "测试程序");
    EXPECT_EQ(app->boxes[0].flags, forms::MB_OK | forms::MB_ICONERROR);
    EXPECT_NE(app->boxes[1].text.find("unknown"), std::string::npos) << app->boxes[1].text;
    core::TObject::Free(app);
}

TEST(ApplicationObject, AnErrorThatNoGuardCaughtStillReachesTheApplicationObject)
{
    auto* app = new ScriptedApplication;
    app->MakeCurrent();
    // A callback of our own that Qt runs without one of our guards around it.
    QTimer::singleShot(0, [] { throw core::Exception("定时器出错"); });
    bool later_ran = false;
    QTimer::singleShot(0, [&] { later_ran = true; });
    // More than one pass, so that the second timer still gets its turn if the error cuts a pass
    // short.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(app->errors, (std::vector<std::string>{"定时器出错"}));
    EXPECT_TRUE(later_ran) << "the loop stopped after the error";
    app->Release();
    core::TObject::Free(app);
}

TEST(ApplicationObject, HintChangesRaiseOnHintOnlyWhenTheHintChanges)
{
    auto* app = new forms::TApplication(nullptr, false);
    int events = 0;
    // Counted from an empty hint: the first 甲 changes it (1), the second is the same (still 1),
    // and the empty text changes it back (2).
    app->OnHint = [&](TObject*) { ++events; };
    app->SetHint("甲");
    app->SetHint("甲");
    app->SetHint("");
    EXPECT_EQ(events, 2);
    EXPECT_EQ(app->Hint(), "");
    // A library's own object has no application window and starts no user interface.
    EXPECT_EQ(app->ApplicationWindow(), nullptr);
    int argc = 0;
    EXPECT_THROW(app->Initialize(argc, nullptr), core::EInvalidOperation);
    core::TObject::Free(app);
}

// A user who reads the box that opens and clicks one of its buttons.
struct SeenBox {
    std::string text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<std::string> buttons; // as laid out
    std::string default_button;
    Qt::TextFormat format = Qt::AutoText;
};

// MessageBox blocks in its own event loop, so the answer must come from inside that loop. The
// timer looks for an active message box every 5 ms, copies what it shows into seen and answers it
// once. Construct the object before calling MessageBox and keep it alive until that returns.
class ScriptedUser {
public:
    // `answer`: the text of the button to click, or "Esc" to press Escape.
    explicit ScriptedUser(std::string answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    SeenBox seen;
    bool answered = false;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        // Set before the box is touched, so that a timer tick arriving while the answer is handled
        // finds the work done.
        answered = true;
        seen.text = box->text().toStdString();
        seen.title = box->windowTitle().toStdString();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        auto buttons = box->buttons();
        // QMessageBox::buttons() does not promise the order on screen; sorting by x gives left to
        // right.
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* b : buttons)
            seen.buttons.push_back(b->text().remove('&').toStdString());
        if (box->defaultButton())
            seen.default_button = box->defaultButton()->text().remove('&').toStdString();
        if (answer_ == "Esc") {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The answer has to equal a button's text once the ampersand of its mnemonic is removed.
        // With no match nothing is clicked and the box stays open.
        for (QAbstractButton* b : buttons)
            if (b->text().remove('&').toStdString() == answer_)
                b->click();
    }
    std::string answer_;
    QTimer timer_;
};

struct BoxCase {
    int flags;
    QMessageBox::Icon icon;
    std::vector<std::string> buttons; // in any order of layout: compared as a set
    std::string default_button;
    std::string answer;
    int result;
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, ShowTheFlagsButtonsAndIconAndGiveTheAnswer)
{
    const BoxCase& c = GetParam();
    ScriptedUser user(c.answer);
    int result = forms::Application->MessageBox("确定要删除类别<b>甲</b>吗?\n第二行", "警告", c.flags);
    ASSERT_TRUE(user.answered);
    EXPECT_EQ(user.seen.text, "确定要删除类别<b>甲</b>吗?\n第二行");
    // The text holds tags, which Qt's automatic detection could take for rich text, so the format
    // is checked along with the text.
    EXPECT_EQ(user.seen.format, Qt::PlainText);
    EXPECT_EQ(user.seen.title, "警告");
    EXPECT_EQ(user.seen.icon, c.icon);
    auto seen = user.seen.buttons;
    auto expected = c.buttons;
    // Button order differs between platforms, so both lists are sorted: "Yes", "No" and "No",
    // "Yes" both become "No", "Yes".
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(user.seen.default_button, c.default_button);
    EXPECT_EQ(result, c.result);
}

using forms::IDCANCEL;
using forms::IDNO;
using forms::IDOK;
using forms::IDRETRY;
using forms::IDYES;
// Without an MB_DEFBUTTON flag the first button is the default; MB_DEFBUTTON2 makes it No in a
// Yes/No box, and MB_DEFBUTTON3 makes it Cancel in a box of three. Esc gives IDCANCEL in the
// OK/Cancel box, IDNO where there is just Yes and No, and IDOK where OK stands alone.
INSTANTIATE_TEST_SUITE_P(
    ApplicationObject, MessageBoxes,
    ::testing::Values(
        BoxCase{forms::MB_YESNO | forms::MB_ICONINFORMATION, QMessageBox::Information, {"Yes", "No"}, "Yes", "Yes", IDYES},
        BoxCase{forms::MB_YESNO | forms::MB_ICONINFORMATION, QMessageBox::Information, {"Yes", "No"}, "Yes", "No", IDNO},
        BoxCase{forms::MB_YESNO | forms::MB_ICONQUESTION | forms::MB_DEFBUTTON2, QMessageBox::Question, {"Yes", "No"}, "No", "Esc", IDNO},
        BoxCase{forms::MB_OK | forms::MB_ICONERROR, QMessageBox::Critical, {"OK"}, "OK", "OK", IDOK},
        BoxCase{forms::MB_OK, QMessageBox::NoIcon, {"OK"}, "OK", "Esc", IDOK},
        BoxCase{forms::MB_OKCANCEL | forms::MB_ICONWARNING, QMessageBox::Warning, {"OK", "Cancel"}, "OK", "Esc", IDCANCEL},
        BoxCase{forms::MB_YESNOCANCEL | forms::MB_DEFBUTTON3, QMessageBox::NoIcon, {"Yes", "No", "Cancel"}, "Cancel", "No", IDNO},
        BoxCase{forms::MB_RETRYCANCEL | forms::MB_ICONWARNING, QMessageBox::Warning, {"Retry", "Cancel"}, "Retry", "Retry", IDRETRY}));

TEST_F(FormTest, AfterAMessageBoxTheWindowThatWasActiveIsActiveAgain)
{
    ShowForm();
    form_->Editor2->SetFocus();
    QWidget* parent_of_box = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            parent_of_box = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(5);
    forms::Application->MessageBox("好了", "提示", forms::MB_OK | forms::MB_ICONINFORMATION);
    poll.stop();
    EXPECT_EQ(parent_of_box, form_->Widget());
    // The window system activates the window some time after the box has closed, so this is waited
    // for before the focus is checked.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
    EXPECT_TRUE(form_->Editor2->Focused());
}

} // namespace
} // namespace tevrin::forms_tests
