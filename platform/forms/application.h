#pragma once
// The application object. Each module (a program, a library) has its own current
// application object, `Application`; a library's own one has no application window and
// never creates the process's Qt application. Everything here is virtual so that a host,
// or a test, can hand over its own object that records or answers.
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"

class QWidget;

namespace tevrin::forms {

class TForm;

// Message box flags and results, with the values the platform's callers expect.
enum : int {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class TApplication : public core::TComponent {
public:
    // `has_window`: a program's object has an application window; a library's has none.
    explicit TApplication(core::TComponent* owner, bool has_window = true);

    // Hosts only: creates the process's one Qt application (argc/argv must outlive it).
    virtual void Initialize(int& argc, char** argv);

    // Shows a modal message box; gives IDOK, IDCANCEL, IDYES, IDNO, ... The text is plain.
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags);
    // Reports the exception being handled (call from inside a catch block).
    virtual void HandleException(core::TObject* sender);
    // Shows the error's own message.
    virtual void ShowException(const std::exception& error);

    // Runs the events that are waiting, waiting for at least one (the modal loop's step).
    virtual void HandleMessage();
    virtual void ProcessMessages();

    virtual std::string Hint() const { return hint_; }
    virtual void SetHint(const std::string& hint);
    core::TNotifyEvent OnHint;

    virtual TForm* MainForm() const { return main_form_; }
    virtual void SetMainForm(TForm* form);
    virtual std::string Title() const { return title_; }
    virtual void SetTitle(const std::string& title) { title_ = title; }
    // The window that owns the application's windows: the main form's, or none.
    virtual QWidget* ApplicationWindow() const;
    bool HasWindow() const { return has_window_; }

protected:
    ~TApplication() override;
    void Notification(core::TComponent* component, TOperation operation) override;

private:
    std::string hint_;
    std::string title_;
    TForm* main_form_ = nullptr;
    bool has_window_;
};

// The module's current application object.
extern TApplication* Application;

// Runs a handler called from Qt: an exception goes to Application->HandleException and
// never into Qt's event loop.
template <class F>
void Guarded(core::TObject* sender, F&& body) noexcept
{
    try {
        body();
    } catch (...) {
        try {
            if (Application)
                Application->HandleException(sender);
        } catch (...) {
        }
    }
}

} // namespace tevrin::forms
