/*
 * Stands in for the user of a windowed program. Each pass of HandleMessage runs the waiting Qt
 * events and then at most one queued step, while message boxes raised on the way take their
 * answers from a second queue. Boxes, errors and changed hints are recorded for the test to look
 * at afterwards. MakeCurrent and Release swap the global application pointer, and the free
 * functions send keys to the focused widget or let events run.
 */
#include "scripted_application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace tevrin::testing_support {

ScriptedApplication::ScriptedApplication() : forms::TApplication(nullptr, true) {}

ScriptedApplication::~ScriptedApplication()
{
    Release();
}

void ScriptedApplication::MakeCurrent()
{
    // A second call would store this object as its own predecessor, and Release could then no
    // longer bring back the earlier one.
    if (current_)
        return;
    previous_ = forms::Application;
    forms::Application = this;
    current_ = true;
}

void ScriptedApplication::Release()
{
    if (!current_)
        return;
    forms::Application = previous_;
    current_ = false;
}

int ScriptedApplication::MessageBox(const std::string& text, const std::string& caption, int flags)
{
    boxes.push_back({text, caption, flags});
    if (real_boxes)
        return forms::TApplication::MessageBox(text, caption, flags);
    // With no answer queued the test fails, but the calling code still gets a cancel and runs on
    // instead of waiting.
    if (answers.empty()) {
        ADD_FAILURE() << "a message box nobody expected: \"" << text << "\"";
        return forms::IDCANCEL;
    }
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedApplication::ShowException(const std::exception& error)
{
    errors.emplace_back(error.what());
}

void ScriptedApplication::SetHint(const std::string& hint)
{
    // Compared before the base class takes the new hint, so setting the same hint again is not
    // recorded.
    if (hint != Hint())
        hints.push_back(hint);
    forms::TApplication::SetHint(hint);
}

void ScriptedApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!steps.empty()) {
        idle_steps_ = 0;
        // Taken off the queue before it runs: a step that opens a modal window re-enters this
        // method, which must find the next step and not this one again.
        auto step = std::move(steps.front());
        steps.pop_front();
        // A step stands for the user: what it raises is a test failure, never an error
        // that unwinds through the window's modal loop.
        try {
            step();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a scripted step raised: " << e.what();
        }
        return;
    }
    QThread::msleep(1);
    // Each idle pass sleeps at least 1 ms, so the window gets at least three seconds. The count
    // starts again after a close, which gives an outer modal window its own wait.
    if (++idle_steps_ > 3000) {
        // The script is done but the window is still open: close it so the test ends.
        script_ran_out = true;
        idle_steps_ = 0;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }
}

void PressKey(int qt_key, int modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target) {
        ADD_FAILURE() << "no widget has the focus for a key press";
        return;
    }
    QTest::keyClick(target, static_cast<Qt::Key>(qt_key), Qt::KeyboardModifiers(modifiers));
}

void TypeText(const std::string& utf8)
{
    for (QChar ch : QString::fromStdString(utf8)) {
        // Looked up for each character, since a key may move the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "no widget has the focus for typing";
            return;
        }
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
        } else {
            // Text a keyboard layout or input method gives: the character without a key code.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
        }
    }
}

void SpinEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The events are run at least once, even for 0 milliseconds.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
}

} // namespace tevrin::testing_support
