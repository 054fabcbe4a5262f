#include "form.h"

#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "application.h"
#include "layout.h"
#include "platform/core/exception.h"
#include "std_controls.h"
#include "widget_registry.h"

namespace tevrin::forms {

namespace {

// The design sizes are outer sizes; the client is smaller by this frame, whatever the
// window manager draws, so that layouts hold to the pixel.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;

QWidget* make_form_widget();

// A control that can take part in key routing: shown and enabled up to the form.
bool usable(const TControl* control)
{
    for (const TControl* c = control; c && c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return control != nullptr;
}

} // namespace

// The form's top-level widget. Not a QDialog: the form routes Enter and Esc itself.
class FormWidget : public QWidget {
public:
    FormWidget() : QWidget(nullptr, Qt::Window) {}
    TForm* form = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        bool used = false;
        if (form)
            Guarded(form, [&] { used = form->RouteKey(event->key(), static_cast<int>(event->modifiers())); });
        if (used)
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The close box closes the form as Close() does: a modal form ends with result 2.
        event->ignore();
        if (form)
            Guarded(form, [&] { form->Close(); });
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (form)
            Guarded(form, [&] { form->WidgetGeometryChanged(); });
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (form)
            Guarded(form, [&] { form->WidgetGeometryChanged(); });
    }
};

namespace {

QWidget* make_form_widget()
{
    if (!dynamic_cast<QApplication*>(QCoreApplication::instance()))
        throw core::EInvalidOperation(
            "windows need the application's user-interface (call Application->Initialize first)");
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        throw core::EInvalidOperation("windows can only be made on the user-interface thread");
    return new FormWidget;
}

} // namespace

TForm::TForm(core::TComponent* owner) : TWinControl(owner, make_form_widget())
{
    InstallUiHooks();
    static_cast<FormWidget*>(Widget())->form = this;
    TControl::SetVisible(false);
    SetTabStop(false);
    SetFont(font_);
}

TForm::~TForm()
{
    if (auto* widget = static_cast<FormWidget*>(Widget()))
        widget->form = nullptr;
}

const PublishedTable& TForm::Published() const
{
    static const PublishedTable empty;
    return empty;
}

void TForm::Load()
{
    std::string resource = LayoutResource();
    if (!resource.empty())
        LayoutLoader::LoadResource(*this, resource);
}

void TForm::SetCaption(const std::string& caption)
{
    caption_ = caption;
    // "[*]" is Qt's modified-marker placeholder; doubled, it shows as typed.
    QString title = QString::fromStdString(caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    Widget()->setWindowTitle(title);
}

void TForm::SetFont(const TFont& font)
{
    font_ = font;
    QFont qfont(QString::fromStdString(font.Name));
    int pixels = std::abs(font.Height);
    if (pixels > 0)
        qfont.setPixelSize(pixels);
    Widget()->setFont(qfont);
}

int TForm::ClientWidth() const
{
    return std::max(0, Width() - kFrameWidth);
}

int TForm::ClientHeight() const
{
    return std::max(0, Height() - kFrameHeight);
}

void TForm::ApplyWidgetGeometry()
{
    if (syncing_from_widget_)
        return;
    QWidget* widget = Widget();
    widget->move(Left(), Top());
    widget->resize(ClientWidth(), ClientHeight());
}

// The user (or the window manager) moved or resized the window: the bounds follow.
void TForm::WidgetGeometryChanged()
{
    QSize size = Widget()->size();
    QPoint position = Widget()->pos();
    if (size.width() == ClientWidth() && size.height() == ClientHeight() && position.x() == Left()
        && position.y() == Top())
        return;
    syncing_from_widget_ = true;
    try {
        SetBounds(position.x(), position.y(), size.width() + kFrameWidth, size.height() + kFrameHeight);
    } catch (...) {
        syncing_from_widget_ = false;
        throw;
    }
    syncing_from_widget_ = false;
}

void TForm::PlaceAtFirstShow()
{
    if (shown_once_)
        return;
    shown_once_ = true;
    QRect over;
    switch (position_) {
    case TPosition::poDesigned:
    case TPosition::poDefault:
        return;
    case TPosition::poOwnerFormCenter:
        // The owner may be a form of another module: only virtual calls and Qt on it.
        if (auto* owner_form = dynamic_cast<TForm*>(Owner()); owner_form && owner_form->Widget())
            over = owner_form->Widget()->frameGeometry();
        [[fallthrough]];
    case TPosition::poMainFormCenter:
        if (over.isNull() && Application && Application->MainForm() && Application->MainForm() != this
            && Application->MainForm()->Widget())
            over = Application->MainForm()->Widget()->frameGeometry();
        [[fallthrough]];
    case TPosition::poScreenCenter:
        if (over.isNull())
            if (QScreen* screen = QGuiApplication::primaryScreen())
                over = screen->availableGeometry();
        break;
    }
    if (over.isNull())
        return;
    int left = std::max(0, over.x() + (over.width() - Width()) / 2);
    int top = std::max(0, over.y() + (over.height() - Height()) / 2);
    SetBounds(left, top, Width(), Height());
}

void TForm::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void TForm::Show()
{
    PlaceAtFirstShow();
    TControl::SetVisible(true);
    Widget()->show();
    ActivateWindow(Widget());
}

void TForm::Hide()
{
    TControl::SetVisible(false);
    Widget()->hide();
}

void TForm::Close()
{
    if (modal_)
        modal_result_ = 2;
    else
        Hide();
}

int TForm::ShowModal()
{
    if (modal_ || Widget()->isVisible())
        throw core::EInvalidOperation("Cannot make a visible window modal");
    QWidget* widget = Widget();
    QPointer<QWidget> active_before = QApplication::activeWindow();
    QWidget* owner_window = nullptr;
    if (auto* owner_form = dynamic_cast<TForm*>(Owner()); owner_form && owner_form->Widget())
        owner_window = owner_form->Widget()->window();
    else if (Application)
        owner_window = Application->ApplicationWindow();

    modal_result_ = 0;
    modal_ = true;
    widget->setWindowModality(Qt::ApplicationModal);
    if (owner_window && owner_window != widget && owner_window->windowHandle()) {
        widget->winId();
        widget->windowHandle()->setTransientParent(owner_window->windowHandle());
    }

    // Whatever ends the run, an exception included, the window must not stay shown and modal.
    struct EndOfRun {
        TForm* form;
        QPointer<QWidget> widget;
        QPointer<QWidget> active_before;
        ~EndOfRun()
        {
            form->modal_ = false;
            if (widget) {
                form->Hide();
                widget->setWindowModality(Qt::NonModal);
            }
            ActivateWindow(active_before);
        }
    } end_of_run{this, widget, active_before};

    // Chosen before the window shows: its activation moves the focus by itself.
    TWinControl* wanted = active_control_;
    Show();
    if (TWinControl* first = wanted ? wanted : FirstFocusable(); first && first->CanFocus())
        first->SetFocus();
    while (modal_result_ == 0) {
        if (Application)
            Application->HandleMessage();
        else
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return modal_result_;
}

void TForm::SetActiveControl(TWinControl* control)
{
    active_control_ = control;
    if (control && Visible() && control->CanFocus())
        control->SetFocus();
}

TButton* TForm::DefaultButton() const
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(Components(i)); button && button->Default())
            return button;
    return nullptr;
}

TButton* TForm::CancelButton() const
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(Components(i)); button && button->Cancel())
            return button;
    return nullptr;
}

void TForm::FocusMoved(TWinControl* from, TWinControl* to)
{
    if (from)
        Guarded(from, [&] { from->DoExit(); });
    active_control_ = to;
    if (to)
        Guarded(to, [&] { to->DoEnter(); });
}

void TForm::FocusEntered(TWinControl* control)
{
    active_control_ = control;
}

void TForm::ControlDestroyed(TControl* control)
{
    if (active_control_ == control)
        active_control_ = nullptr;
}

void TForm::UpdateTabChain()
{
    std::vector<TWinControl*> chain;
    CollectTabChain(chain);
    QWidget* previous = nullptr;
    for (TWinControl* control : chain) {
        QWidget* focus = control->FocusWidget();
        if (!focus || !(focus->focusPolicy() & Qt::TabFocus) || focus == previous)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, focus);
        previous = focus;
    }
}

TWinControl* TForm::FirstFocusable() const
{
    std::vector<TWinControl*> chain;
    CollectTabChain(chain);
    for (TWinControl* control : chain)
        if (control->CanFocus())
            return control;
    return nullptr;
}

bool TForm::RouteKey(int key, int modifiers)
{
    bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool escape = key == Qt::Key_Escape;
    if (!enter && !escape)
        return false;
    // Keypad Enter counts as Enter; any of Shift, Ctrl, Alt (or Meta) does not.
    if ((modifiers & ~static_cast<int>(Qt::KeypadModifier)) != 0)
        return false;

    TControl* focused = nullptr;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == Widget())
        focused = ControlOf(focus);
    if (enter) {
        if (auto* button = dynamic_cast<TButton*>(focused)) {
            if (usable(button))
                Guarded(button, [&] { button->Click(); });
            return true;
        }
    }
    if (focused && focused->WantsKey(key))
        return false;
    TButton* target = enter ? DefaultButton() : CancelButton();
    if (!target || !usable(target))
        return false;
    Guarded(target, [&] { target->Click(); });
    return true;
}

} // namespace tevrin::forms
