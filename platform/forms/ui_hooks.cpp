// The module's hooks on the Qt application: the widget-to-control map, focus tracking
// (OnEnter/OnExit, ActiveControl) and the current hint.
#include <unordered_map>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include "application.h"
#include "controls.h"
#include "form.h"
#include "widget_registry.h"

namespace tevrin::forms {

namespace {

std::unordered_map<const QWidget*, TControl*>& widget_map()
{
    static std::unordered_map<const QWidget*, TControl*> map;
    return map;
}

TControl* exact_control(const QWidget* widget)
{
    auto& map = widget_map();
    auto it = map.find(widget);
    // A widget that Qt deleted with its parent may have left its address to a new one.
    if (it == map.end() || it->second->Widget() != widget)
        return nullptr;
    return it->second;
}

TWinControl* win_control_of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* control = dynamic_cast<TWinControl*>(exact_control(w)))
            return control;
    return nullptr;
}

class UiHooks : public QObject {
public:
    UiHooks()
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                leaving_ = widget;
            break;
        case QEvent::FocusIn:
            // Handled before the widget sees its focus: the control that loses the focus
            // finishes (OnExit) before the one that gains it reacts, as when a click on the
            // list must store the grid's pending row before the list reloads anything.
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                QWidget* old = leaving_.data();
                leaving_ = nullptr;
                FocusChanged(old, widget, static_cast<QFocusEvent*>(event)->reason());
            }
            break;
        case QEvent::Enter:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                HintFor(widget);
            break;
        case QEvent::Leave:
            // The pointer went back to the parent (which gets no Enter of its own) or out.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && exact_control(widget))
                HintFor(widget->parentWidget());
            break;
        default:
            break;
        }
        return false;
    }

private:
    void HintFor(QWidget* widget)
    {
        TControl* control = ControlOf(widget);
        if (!control || !Application)
            return;
        Guarded(control, [&] { Application->SetHint(control->Hint()); });
    }

    void FocusChanged(QWidget* old, QWidget* now, Qt::FocusReason reason)
    {
        if (!now)
            return;
        TWinControl* to = win_control_of(now);
        if (!to)
            return;
        TForm* form = to->ParentForm();
        if (!form)
            return;
        TWinControl* from = old ? win_control_of(old) : nullptr;
        bool moved_within_form = from && from != to && from->ParentForm() == form
            && old->window() == now->window() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason;
        if (moved_within_form)
            form->FocusMoved(from, to);
        else if (to != form)
            form->FocusEntered(to);
    }

    QPointer<QWidget> leaving_;
};

QPointer<UiHooks>& hooks()
{
    static QPointer<UiHooks> instance;
    return instance;
}

} // namespace

void RegisterWidget(QWidget* widget, TControl* control)
{
    if (widget)
        widget_map()[widget] = control;
}

void UnregisterWidget(const QWidget* widget, const TControl* control)
{
    auto& map = widget_map();
    auto it = map.find(widget);
    if (it != map.end() && it->second == control)
        map.erase(it);
}

TControl* ControlOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (TControl* control = exact_control(w))
            return control;
    return nullptr;
}

void ActivateWindow(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    if (QApplication::activeWindow() != window && QGuiApplication::focusWindow()
        && QGuiApplication::focusWindow() == window->windowHandle())
        QApplication::setActiveWindow(window);
}

void InstallUiHooks()
{
    if (!hooks() && qApp)
        hooks() = new UiHooks;
}

void RemoveUiHooks()
{
    delete hooks().data();
    hooks() = nullptr;
}

} // namespace tevrin::forms
