#pragma once
// Panels, buttons, the splitter and the page control.
#include <string>
#include <vector>

#include "controls.h"

namespace tevrin::forms {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(core::TComponent* owner);
    TBevelCut BevelOuter() const { return bevel_outer_; }
    void SetBevelOuter(TBevelCut bevel);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

private:
    TBevelCut bevel_outer_ = TBevelCut::bvRaised;
    std::string caption_;
};

class TButton : public TWinControl {
public:
    explicit TButton(core::TComponent* owner);
    const std::string& Caption() const { return caption_; }
    // "&" before a letter makes it the accelerator (Alt+letter).
    void SetCaption(const std::string& caption);
    int ModalResult() const { return modal_result_; }
    void SetModalResult(int result) { modal_result_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }

    // Presses the button: sets the form's modal result from ModalResult, then OnClick.
    virtual void Click();
    core::TNotifyEvent OnClick;

private:
    std::string caption_;
    int modal_result_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// Resizes the control aligned before it (at its left for alLeft) when dragged.
class TSplitter : public TControl {
public:
    explicit TSplitter(core::TComponent* owner);
    TResizeStyle ResizeStyle() const { return resize_style_; }
    void SetResizeStyle(TResizeStyle style) { resize_style_ = style; }
    int MinSize() const { return min_size_; }
    void SetMinSize(int size) { min_size_ = size; }
    bool AutoSnap() const { return auto_snap_; }
    void SetAutoSnap(bool value) { auto_snap_ = value; }

    // For the widget: the drag began, moved to x (in the parent's pixels), ended.
    void BeginDrag(int x);
    void DragTo(int x);
    void EndDrag(int x);
    // Where a drag would place the resized control's right edge (after the bounds rule).
    int DragPosition() const { return drag_x_; }

private:
    TControl* ResizedControl() const;
    int NewSize(int x) const;
    TResizeStyle resize_style_ = TResizeStyle::rsPattern;
    int min_size_ = 30;
    bool auto_snap_ = true;
    bool dragging_ = false;
    int drag_x_ = 0;
    int drag_offset_ = 0;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(core::TComponent* owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TPageControl* PageControl() const { return page_control_; }
    void SetPageControl(TPageControl* control);
    void SetParent(TWinControl* parent) override;

protected:
    ~TTabSheet() override;
    bool ShowsWidget() const override;

private:
    friend class TPageControl;
    void RefreshVisibility() { UpdateWidgetVisibility(); }
    std::string caption_;
    TPageControl* page_control_ = nullptr;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(core::TComponent* owner);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return active_page_; }
    void SetActivePage(TTabSheet* page);
    int ClientWidth() const override;
    int ClientHeight() const override;
    // The tab bar takes the focus, as the platform's page control does.
    QWidget* FocusWidget() const override;

protected:
    ~TPageControl() override;
    void ApplyWidgetGeometry() override;
    // The page area below the tabs.
    QWidget* ClientWidget() const override;

private:
    friend class TTabSheet;
    void TabChanged(int index);
    void AddPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_page_ = nullptr;
};

} // namespace tevrin::forms
