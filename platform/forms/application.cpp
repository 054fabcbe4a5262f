/*
 * Gives forms an application object on top of Qt: start-up, message boxes, error display, event
 * pumping and hints. Initialize creates the Qt application unless the process already has one, and
 * the TApplication that made it also deletes it. An exception escaping an event handler is caught
 * in GuardedQApplication::notify and passes through HandleException and ShowException to a message
 * box. MessageBox translates its flags into Qt buttons and an icon, and the clicked button back
 * into a result id.
 */
#include "application.h"

#include <cerrno>
#include <cstdio>

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "form.h"
#include "platform/core/exception.h"
#include "widget_registry.h"

namespace tevrin::forms {

TApplication* Application = nullptr;

namespace {

// The process's Qt application when this module made it. Its notify is the last net:
// an exception that a guard missed goes to the current application object, never
// through Qt's frames.
class GuardedQApplication : public QApplication {
public:
    // Qt keeps the reference to argc and uses argv later, so both must outlive this object.
    GuardedQApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            // HandleException has to be called inside the outer catch, where the exception is
            // still current. Showing the error can itself throw, and the inner try keeps that
            // second exception out of Qt as well.
            try {
                if (Application)
                    Application->HandleException(nullptr);
            } catch (...) {
            }
            return false;
        }
    }
};

QApplication* qt_application = nullptr;
const TApplication* qt_application_maker = nullptr;

void substitute_song_faces()
{
    // The layouts name the Song face; Debian's Ming face is its stand-in.
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
    QFont::insertSubstitution(QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"));
}

// The buttons of one kind of box. order lists them by position for the default-button flags,
// padded with NoButton; escape is the answer to closing the box, or NoButton where none is named.
struct BoxButtons {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton order[3];
    QMessageBox::StandardButton escape;
};

BoxButtons buttons_for(int flags)
{
    using B = QMessageBox;
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {B::Ok | B::Cancel, {B::Ok, B::Cancel, B::NoButton}, B::Cancel};
    case MB_ABORTRETRYIGNORE:
        return {B::Abort | B::Retry | B::Ignore, {B::Abort, B::Retry, B::Ignore}, B::NoButton};
    case MB_YESNOCANCEL: return {B::Yes | B::No | B::Cancel, {B::Yes, B::No, B::Cancel}, B::Cancel};
    case MB_YESNO: return {B::Yes | B::No, {B::Yes, B::No, B::NoButton}, B::No};
    case MB_RETRYCANCEL: return {B::Retry | B::Cancel, {B::Retry, B::Cancel, B::NoButton}, B::Cancel};
    default: return {B::Ok, {B::Ok, B::NoButton, B::NoButton}, B::Ok};
    }
}

QMessageBox::Icon icon_for(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int result_id(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}

} // namespace

TApplication::TApplication(core::TComponent* owner, bool has_window)
    : core::TComponent(owner), title_(program_invocation_short_name), has_window_(has_window)
{
}

TApplication::~TApplication()
{
    // Cleared before Qt is torn down, so that an exception caught by notify during the deletion
    // does not reach this half-destroyed object.
    if (Application == this)
        Application = nullptr;
    if (qt_application_maker == this) {
        delete qt_application;
        qt_application = nullptr;
        qt_application_maker = nullptr;
    }
}

void TApplication::Notification(core::TComponent* component, TOperation operation)
{
    core::TComponent::Notification(component, operation);
    // Without this, main_form_ would dangle after the form is freed, and ApplicationWindow would
    // call into it.
    if (operation == TOperation::opRemove && component == main_form_)
        main_form_ = nullptr;
}

void TApplication::SetMainForm(TForm* form)
{
    if (main_form_ && main_form_ != form)
        RemoveFreeNotification(main_form_);
    main_form_ = form;
    if (form)
        FreeNotification(form);
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (!has_window_)
        throw core::EInvalidOperation(
            "A library's application object cannot start the user interface; the host program does");
    // When the host already runs Qt, its application is used as it is and the destructor leaves it
    // alone.
    if (!QCoreApplication::instance()) {
        qt_application = new GuardedQApplication(argc, argv);
        qt_application_maker = this;
    }
    substitute_song_faces();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags)
{
    if (!dynamic_cast<QApplication*>(QCoreApplication::instance()))
        throw core::EInvalidOperation(
            "A message box needs the application's user-interface (call Application->Initialize first)");
    // The box runs its own event loop, in which this window may be destroyed; the QPointer then
    // becomes null instead of dangling.
    QPointer<QWidget> active_before = QApplication::activeWindow();
    QWidget* parent = active_before ? active_before.data() : ApplicationWindow();

    BoxButtons spec = buttons_for(flags);
    QMessageBox box(icon_for(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    spec.buttons, parent);
    // Otherwise Qt guesses the format, and a message containing tags could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    // MB_YESNOCANCEL with MB_DEFBUTTON2 gives index 1, the No button. MB_OKCANCEL with
    // MB_DEFBUTTON3 gives index 2, which holds NoButton, so the default goes back to the first
    // button, Ok.
    int default_index = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    QMessageBox::StandardButton default_button = spec.order[default_index];
    if (default_button == QMessageBox::NoButton)
        default_button = spec.order[0];
    box.setDefaultButton(default_button);
    if (spec.escape != QMessageBox::NoButton)
        box.setEscapeButton(spec.escape);

    box.exec();
    auto* clicked = box.clickedButton();
    // With no clicked button the answer is the escape button; for abort, retry and ignore that is
    // NoButton, which result_id reports as IDCANCEL.
    QMessageBox::StandardButton answer = clicked ? box.standardButton(clicked) : spec.escape;
    // Offscreen (and some window managers) leave no window active after the box.
    ActivateWindow(active_before);
    return result_id(answer);
}

void TApplication::HandleException(core::TObject*)
{
    // Works only while an exception is being handled; called elsewhere it finds none and returns.
    // Rethrowing it here lets the catch clauses sort it by type.
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        core::Exception unknown("An unexpected error occurred (an error of an unknown kind)");
        ShowException(unknown);
    }
}

void TApplication::ShowException(const std::exception& error)
{
    // Without a widget application MessageBox would throw, so the text goes to stderr instead.
    if (!dynamic_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", error.what());
        return;
    }
    MessageBox(error.what(), Title(), MB_OK | MB_ICONERROR);
}

void TApplication::HandleMessage()
{
    if (!QCoreApplication::instance())
        throw core::EInvalidOperation("There is no message loop without the application's user-interface");
    // Blocks until an event arrives, whereas ProcessMessages handles what is pending and returns.
    // Handlers run inside both calls, so the caller's state may have changed afterwards.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::SetHint(const std::string& hint)
{
    if (hint == hint_)
        return;
    // Stored before the event, so OnHint sees the new text, and a handler that sets the same hint
    // again returns early instead of recursing.
    hint_ = hint;
    if (OnHint)
        OnHint(this);
}

QWidget* TApplication::ApplicationWindow() const
{
    if (!has_window_ || !main_form_)
        return nullptr;
    return main_form_->Widget();
}

} // namespace tevrin::forms
