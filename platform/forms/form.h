#pragma once
// Forms: top-level windows built from a layout resource. A form class publishes its
// component fields and its handlers in a table (see layout.h); its constructor loads the
// layout, which creates every component, sets its properties and binds the events.
#include <string>

#include "controls.h"
#include "published.h"

namespace tevrin::forms {

class TButton;

enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum class TFontCharset { DEFAULT_CHARSET, ANSI_CHARSET, GB2312_CHARSET };

struct TFont {
    std::string Name = "Tahoma";
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    int Height = -11; // negative: character height in pixels
};

class TForm : public TWinControl {
public:
    // Refuses (EInvalidOperation) on a thread other than the Qt application's, and when
    // there is no Qt application: no widget is made there.
    explicit TForm(core::TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    std::string Color() const { return color_; }
    void SetColor(const std::string& color) { color_ = color; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool value) { scaled_ = value; }

    int ModalResult() const { return modal_result_; }
    void SetModalResult(int result) { modal_result_ = result; }
    // Shows the form modally and runs the current application object's loop until
    // ModalResult is set; then hides the form (it is not freed). Gives the modal result.
    int ShowModal();
    bool Modal() const { return modal_; }
    void Show();
    void Hide();
    // A modal form: sets ModalResult to 2. Otherwise hides the form.
    void Close();

    TWinControl* ActiveControl() const { return active_control_; }
    void SetActiveControl(TWinControl* control);
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    int ClientWidth() const override;
    int ClientHeight() const override;

    // Focus tracking: raises OnExit on the old control and OnEnter on the new one.
    void FocusMoved(TWinControl* from, TWinControl* to);
    // The focus reached `control` from outside the form's controls (the window became
    // active, a message box closed): ActiveControl follows it, no event is raised.
    void FocusEntered(TWinControl* control);
    void SetVisible(bool visible) override;

    // Loads the form's layout resource (":/layouts/<LayoutResource()>.json"): creates the
    // components, sets their properties, assigns the published fields and binds the
    // handlers. Called once, by CreateForm.
    void Load();

protected:
    ~TForm() override;
    void ApplyWidgetGeometry() override;
    // The name of the layout resource; empty (the default) for a form without one.
    virtual std::string LayoutResource() const { return {}; }
    // The form's published fields and handlers, for the loader.
    virtual const PublishedTable& Published() const;
    friend class LayoutLoader;

private:
    friend class TControl;
    friend class TWinControl;
    friend class FormWidget;
    void PlaceAtFirstShow();
    void ControlDestroyed(TControl* control);
    // Applies the depth-first tab order of the controls to Qt's focus chain.
    void UpdateTabChain();
    TWinControl* FirstFocusable() const;
    // Enter and Esc that no control took; true when the form used the key.
    bool RouteKey(int key, int modifiers);
    void WidgetGeometryChanged();
    bool syncing_from_widget_ = false;
    std::string caption_;
    TPosition position_ = TPosition::poDesigned;
    TFont font_;
    std::string color_ = "clBtnFace";
    bool scaled_ = true;
    int modal_result_ = 0;
    bool modal_ = false;
    bool shown_once_ = false;
    TWinControl* active_control_ = nullptr;
};

// Makes a form of class F and loads its layout; a failure while loading frees the
// half-made form before the exception passes on.
template <class F>
F* CreateForm(core::TComponent* owner)
{
    F* form = new F(owner);
    try {
        form->Load();
    } catch (...) {
        core::TObject::Free(form);
        throw;
    }
    return form;
}

} // namespace tevrin::forms
