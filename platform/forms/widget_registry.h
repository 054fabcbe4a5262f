#pragma once
// Internal to the class library: which control a widget belongs to, and the hooks on the
// Qt application that turn Qt's focus, hover and key traffic into the controls' events.
// The map is this module's own (each module links its own copy of the library), so a
// module only ever sees its own controls.
class QWidget;

namespace tevrin::forms {

class TControl;

void RegisterWidget(QWidget* widget, TControl* control);
// Forgets the widget if it still stands for `control`.
void UnregisterWidget(const QWidget* widget, const TControl* control);
// The control whose widget is `widget` or its nearest ancestor; nullptr when none.
TControl* ControlOf(QWidget* widget);

// Activates a shown top-level window. Qt keeps a hidden window as the platform's focus
// window, so asking again for a window shown anew does nothing; then the widget layer
// is told directly.
void ActivateWindow(QWidget* window);

// Installs this module's focus and hint hooks on the Qt application (once; needs one).
void InstallUiHooks();
// Removes them again (at the module's shut-down, before its code may be unloaded).
void RemoveUiHooks();

} // namespace tevrin::forms
