#pragma once
// An application object for tests: a scripted user. Message boxes are answered from a
// queue and recorded; errors shown are recorded instead of opening a box; and every step
// of a modal loop first runs the waiting events, then the next scripted action. A modal
// run whose script has run out is closed after a while, and that counts as a failure
// (ScriptRanOut), so a test never hangs.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/application.h"

namespace tevrin::testing_support {

class ScriptedApplication : public forms::TApplication {
public:
    struct Box {
        std::string text;
        std::string caption;
        int flags = 0;
    };

    ScriptedApplication();

    std::deque<std::function<void()>> steps;
    std::deque<int> answers;
    std::vector<Box> boxes;
    std::vector<std::string> errors;
    std::vector<std::string> hints;
    bool script_ran_out = false;
    // Shows real message boxes (recorded all the same) for the test to answer itself.
    bool real_boxes = false;

    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    void ShowException(const std::exception& error) override;
    void HandleMessage() override;
    void SetHint(const std::string& hint) override;

    // Makes this the module's current application object for the object's life.
    void MakeCurrent();
    void Release();

protected:
    ~ScriptedApplication() override;

private:
    forms::TApplication* previous_ = nullptr;
    bool current_ = false;
    int idle_steps_ = 0;
};

// Keys and clicks as a user gives them: through the focused widget, so that the normal
// routing (the focused control first, then the form) applies.
void PressKey(int qt_key, int modifiers = 0);
void TypeText(const std::string& utf8);
// Lets queued events run (layout, focus, paint) without a modal loop.
void SpinEvents(int milliseconds = 20);

} // namespace tevrin::testing_support
