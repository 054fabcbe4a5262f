#pragma once
// Visual controls: a control wraps one Qt widget that it owns. Positions and sizes are
// design pixels; our own align step (alTop, alBottom, alLeft, alRight, alClient claimed in
// that order, then anchors) places the children of a container, so design sizes hold to
// the pixel. Handlers never see Qt types; the Widget() accessors are for the class library.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"

class QWidget;

namespace tevrin::forms {

class TWinControl;
class TForm;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
struct TAnchors {
    bool akLeft = true, akTop = true, akRight = false, akBottom = false;
};
enum class TCursor { crDefault, crHSplit, crVSplit };

class TControl : public core::TComponent {
public:
    TControl(core::TComponent* owner, QWidget* widget);

    QWidget* Widget() const;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // The form this control stands on, or nullptr.
    TForm* ParentForm() const;

    // Whether the control handles the key itself (Enter, Esc): the form routes the keys it
    // does not to its default and cancel buttons. `key` is a Qt key code.
    virtual bool WantsKey(int key) const { (void)key; return false; }

protected:
    ~TControl() override;
    void BeforeDestruction() override;
    // Called after the loader has set every property.
    virtual void Loaded() {}
    friend class LayoutLoader;
    // Puts the widget where the bounds say (a form adds its frame allowance).
    virtual void ApplyWidgetGeometry();
    // Whether the widget is shown while the control is (a tab sheet: only the active page).
    virtual bool ShowsWidget() const { return visible_; }
    void UpdateWidgetVisibility();

private:
    // The align step's placement: no anchor measuring, no realign of the parent.
    void PlaceAligned(int left, int top, int width, int height);
    void MeasureAnchors();
    void DetachFromParent();
    struct WidgetRef;
    WidgetRef* widget_ref_;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::alNone;
    TAnchors anchors_;
    bool visible_ = true;
    std::string hint_;
    TCursor cursor_ = TCursor::crDefault;
    // Distances to the parent's right and bottom edges, for right/bottom anchors.
    int anchor_right_ = 0, anchor_bottom_ = 0;
    friend class TWinControl;
};

class TWinControl : public TControl {
public:
    TWinControl(core::TComponent* owner, QWidget* widget);

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

    // 0-based position in the parent's tab order.
    int TabOrder() const { return tab_order_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool value);
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    core::TNotifyEvent OnEnter;
    core::TNotifyEvent OnExit;

    // Lays out the children by their Align and Anchors within the client area.
    void AlignControls();
    // The client area in design pixels (a page control's page, a panel's inside).
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;

    // Raised by the form when the focus moves between its controls.
    virtual void DoEnter();
    virtual void DoExit();

    // The children that take the focus, in tab order (for the form's tab chain).
    std::vector<TWinControl*> TabList() const;
    // The widget that takes the keyboard focus for the control (a page control's tab bar).
    virtual QWidget* FocusWidget() const;

protected:
    ~TWinControl() override;
    // Where child widgets go (a tab sheet's page, the widget itself by default).
    virtual QWidget* ClientWidget() const;

private:
    friend class TControl;
    friend class TForm;
    // Appends this control and, walking through, its children: the form's tab chain.
    void CollectTabChain(std::vector<TWinControl*>& chain) const;
    void RenumberTabOrder();
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tab_list_; // the TWinControl children in tab order
    int tab_order_ = -1;
    bool tab_stop_ = true;
    bool aligning_ = false;
};

} // namespace tevrin::forms
