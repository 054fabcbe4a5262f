#include "controls.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "form.h"
#include "platform/core/exception.h"
#include "widget_registry.h"

namespace tevrin::forms {

struct TControl::WidgetRef {
    QPointer<QWidget> widget;  // Qt deletes child widgets with their parent
    const QWidget* registered; // the address the map knows, to forget it again
    bool enabled = true;
    int saved_focus_policy = -1; // before TabStop took the Tab key away
};

TControl::TControl(core::TComponent* owner, QWidget* widget)
    : core::TComponent(owner), widget_ref_(new WidgetRef{widget, widget})
{
    RegisterWidget(widget, this);
}

TControl::~TControl()
{
    DetachFromParent();
    UnregisterWidget(widget_ref_->registered, this);
    delete widget_ref_->widget.data();
    delete widget_ref_;
}

void TControl::BeforeDestruction()
{
    core::TComponent::BeforeDestruction();
    TForm* form = ParentForm();
    if (form && form != this)
        form->ControlDestroyed(this);
    DetachFromParent();
}

QWidget* TControl::Widget() const
{
    return widget_ref_->widget.data();
}

void TControl::DetachFromParent()
{
    TWinControl* parent = parent_;
    if (!parent)
        return;
    std::erase(parent->controls_, this);
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        std::erase(parent->tab_list_, self);
        parent->RenumberTabOrder();
    }
    parent_ = nullptr;
    TForm* form = parent->ParentForm();
    if (!parent->Destroying() && !(form && form->Destroying()))
        parent->AlignControls();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    for (TWinControl* p = parent; p; p = p->parent_)
        if (p == this)
            throw core::EInvalidOperation("A control cannot be placed inside itself or its own children");
    DetachFromParent();
    QWidget* widget = Widget();
    if (!parent) {
        if (widget) {
            widget->hide();
            widget->setParent(nullptr);
        }
        return;
    }
    parent_ = parent;
    parent->controls_.push_back(this);
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        parent->tab_list_.push_back(self);
        parent->RenumberTabOrder();
    }
    if (widget) {
        widget->setParent(parent->ClientWidget());
        ApplyWidgetGeometry();
        UpdateWidgetVisibility();
    }
    MeasureAnchors();
    parent->AlignControls();
    if (TForm* form = ParentForm())
        form->UpdateTabChain();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    bool moved = left != left_ || top != top_;
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (moved || resized)
        ApplyWidgetGeometry();
    MeasureAnchors();
    if (resized)
        if (auto* self = dynamic_cast<TWinControl*>(this))
            self->AlignControls();
    if (parent_ && !parent_->aligning_ && (moved || resized))
        parent_->AlignControls();
}

void TControl::PlaceAligned(int left, int top, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    bool resized = width != width_ || height != height_;
    if (!resized && left == left_ && top == top_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyWidgetGeometry();
    if (resized)
        if (auto* self = dynamic_cast<TWinControl*>(this))
            self->AlignControls();
}

void TControl::MeasureAnchors()
{
    if (!parent_)
        return;
    anchor_right_ = parent_->ClientWidth() - (left_ + width_);
    anchor_bottom_ = parent_->ClientHeight() - (top_ + height_);
}

void TControl::ApplyWidgetGeometry()
{
    if (QWidget* widget = Widget())
        widget->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
}

void TControl::UpdateWidgetVisibility()
{
    QWidget* widget = Widget();
    // A control without a parent has a top-level widget: it never shows by itself.
    if (widget && parent_)
        widget->setVisible(ShowsWidget());
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors)
{
    anchors_ = anchors;
    MeasureAnchors();
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    UpdateWidgetVisibility();
    if (parent_)
        parent_->AlignControls();
}

bool TControl::Enabled() const
{
    return widget_ref_->enabled;
}

void TControl::SetEnabled(bool enabled)
{
    widget_ref_->enabled = enabled;
    if (QWidget* widget = Widget())
        widget->setEnabled(enabled);
}

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    QWidget* widget = Widget();
    if (!widget)
        return;
    switch (cursor) {
    case TCursor::crDefault: widget->unsetCursor(); break;
    case TCursor::crHSplit: widget->setCursor(Qt::SplitHCursor); break;
    case TCursor::crVSplit: widget->setCursor(Qt::SplitVCursor); break;
    }
}

TForm* TControl::ParentForm() const
{
    const TControl* top = this;
    while (top->parent_)
        top = top->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

// ---------------------------------------------------------------------------------------

TWinControl::TWinControl(core::TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

TWinControl::~TWinControl()
{
    // Their widgets die with ours; the controls themselves belong to their owner.
    for (TControl* child : controls_)
        child->parent_ = nullptr;
    controls_.clear();
    tab_list_.clear();
}

QWidget* TWinControl::ClientWidget() const
{
    return Widget();
}

QWidget* TWinControl::FocusWidget() const
{
    return Widget();
}

int TWinControl::ClientWidth() const
{
    return Width();
}

int TWinControl::ClientHeight() const
{
    return Height();
}

void TWinControl::RenumberTabOrder()
{
    for (size_t i = 0; i < tab_list_.size(); ++i)
        tab_list_[i]->tab_order_ = static_cast<int>(i);
}

void TWinControl::SetTabOrder(int order)
{
    TWinControl* parent = Parent();
    if (!parent) {
        tab_order_ = order;
        return;
    }
    auto& list = parent->tab_list_;
    std::erase(list, this);
    // Like the platform: an order past the end (or negative) puts the control last.
    size_t position = order < 0 ? list.size() : std::min(static_cast<size_t>(order), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), this);
    parent->RenumberTabOrder();
    if (TForm* form = ParentForm())
        form->UpdateTabChain();
}

void TWinControl::SetTabStop(bool value)
{
    tab_stop_ = value;
    QWidget* focus = FocusWidget();
    if (!focus)
        return;
    // Qt's Tab key follows the focus policy: without TabFocus the chain skips the widget,
    // while a click still focuses it.
    if (!value && (focus->focusPolicy() & Qt::TabFocus)) {
        widget_ref_->saved_focus_policy = focus->focusPolicy();
        focus->setFocusPolicy(static_cast<Qt::FocusPolicy>(focus->focusPolicy() & ~Qt::TabFocus));
    } else if (value && widget_ref_->saved_focus_policy >= 0) {
        focus->setFocusPolicy(static_cast<Qt::FocusPolicy>(widget_ref_->saved_focus_policy));
        widget_ref_->saved_focus_policy = -1;
    }
    if (TForm* form = ParentForm())
        form->UpdateTabChain();
}

bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    QWidget* focus = FocusWidget();
    return focus && focus->focusPolicy() != Qt::NoFocus;
}

bool TWinControl::Focused() const
{
    // The focus is on this control's own widget or an inner part of it (a cell editor),
    // not on a control standing inside it.
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == FocusWidget() || ControlOf(focused) == this);
}

void TWinControl::SetFocus()
{
    if (QWidget* focus = FocusWidget())
        focus->setFocus(Qt::OtherFocusReason);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    std::vector<TWinControl*> list;
    for (TWinControl* child : tab_list_)
        if (child->TabStop())
            list.push_back(child);
    return list;
}

void TWinControl::CollectTabChain(std::vector<TWinControl*>& chain) const
{
    for (TWinControl* child : tab_list_) {
        if (child->TabStop())
            chain.push_back(child);
        child->CollectTabChain(chain);
    }
}

void TWinControl::AlignControls()
{
    if (aligning_)
        return;
    aligning_ = true;
    struct Rect {
        int left, top, right, bottom;
    } free{0, 0, ClientWidth(), ClientHeight()};

    auto claim = [&](TAlign kind, auto order_key) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->Visible() && c->Align() == kind)
                list.push_back(c);
        std::stable_sort(list.begin(), list.end(),
                         [&](TControl* a, TControl* b) { return order_key(a) < order_key(b); });
        for (TControl* c : list) {
            int w = free.right - free.left, h = free.bottom - free.top;
            switch (kind) {
            case TAlign::alTop:
                c->PlaceAligned(free.left, free.top, w, c->Height());
                free.top += c->Height();
                break;
            case TAlign::alBottom:
                c->PlaceAligned(free.left, free.bottom - c->Height(), w, c->Height());
                free.bottom -= c->Height();
                break;
            case TAlign::alLeft:
                c->PlaceAligned(free.left, free.top, c->Width(), h);
                free.left += c->Width();
                break;
            case TAlign::alRight:
                c->PlaceAligned(free.right - c->Width(), free.top, c->Width(), h);
                free.right -= c->Width();
                break;
            case TAlign::alClient:
                c->PlaceAligned(free.left, free.top, w, h);
                break;
            case TAlign::alNone:
                break;
            }
        }
    };
    claim(TAlign::alTop, [](TControl* c) { return c->Top(); });
    claim(TAlign::alBottom, [](TControl* c) { return -(c->Top() + c->Height()); });
    claim(TAlign::alLeft, [](TControl* c) { return c->Left(); });
    claim(TAlign::alRight, [](TControl* c) { return -(c->Left() + c->Width()); });
    claim(TAlign::alClient, [](TControl*) { return 0; });

    for (TControl* c : controls_) {
        if (c->Align() != TAlign::alNone)
            continue;
        TAnchors a = c->Anchors();
        int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
        if (a.akRight) {
            int right = ClientWidth() - c->anchor_right_;
            if (a.akLeft)
                width = right - left;
            else
                left = right - width;
        }
        if (a.akBottom) {
            int bottom = ClientHeight() - c->anchor_bottom_;
            if (a.akTop)
                height = bottom - top;
            else
                top = bottom - height;
        }
        c->PlaceAligned(left, top, width, height);
    }
    aligning_ = false;
}

} // namespace tevrin::forms
