/*
 * Panels, buttons, a draggable splitter and a tabbed page control, each a control class driving a
 * Qt widget that it creates in its constructor. Setters store the value in the control first and
 * then push it to the widget if there is one, so the control's fields hold the state. User input
 * travels the other way: a click, mouse drag or tab change enters through Guarded and calls a
 * method of the control. The page control and its sheets point at each other, so attaching,
 * detaching and destroying must update both sides in a fixed order.
 */
#include "std_controls.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabBar>

#include "application.h"
#include "form.h"
#include "platform/core/exception.h"

namespace tevrin::forms {

// ---- TPanel ---------------------------------------------------------------------------

namespace {

class PanelWidget : public QFrame {
public:
    PanelWidget()
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        caption = new QLabel(this);
        // Plain text keeps Qt from reading a caption such as "<b>" as markup.
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignCenter);
        // The label lies over the panel, so without this it would take the mouse events meant for
        // the panel.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption->hide();
        layout->addWidget(caption);
    }
    QLabel* caption;
};

} // namespace

TPanel::TPanel(core::TComponent* owner) : TWinControl(owner, new PanelWidget)
{
    SetTabStop(false);
    // The default bevel so far exists only in the field; this call puts it on the widget.
    SetBevelOuter(bevel_outer_);
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevel_outer_ = bevel;
    auto* frame = static_cast<PanelWidget*>(Widget());
    if (!frame)
        return;
    switch (bevel) {
    case TBevelCut::bvNone: frame->setFrameStyle(QFrame::NoFrame); break;
    case TBevelCut::bvLowered: frame->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case TBevelCut::bvRaised: frame->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
    frame->setLineWidth(1);
}

void TPanel::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (auto* panel = static_cast<PanelWidget*>(Widget())) {
        panel->caption->setText(QString::fromStdString(caption));
        // An empty caption hides the label instead of leaving an empty one in the layout.
        panel->caption->setVisible(!caption.empty());
    }
}

// ---- TButton --------------------------------------------------------------------------

namespace {

class ButtonWidget : public QPushButton {
protected:
    bool event(QEvent* event) override
    {
        // An accelerator clicks at once and leaves the focus where it is (Qt would animate
        // the click and press it only after a delay).
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            // A disabled button still consumes its accelerator. An ambiguous one, shared by
            // several widgets, goes on to Qt's own handling below.
            if (isEnabled())
                click();
            return true;
        }
        return QPushButton::event(event);
    }
};

} // namespace

TButton::TButton(core::TComponent* owner) : TWinControl(owner, new ButtonWidget)
{
    auto* button = static_cast<QPushButton*>(Widget());
    // Otherwise Qt would make the button an auto-default one inside a dialog, and Enter could
    // press it.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Guarded(this, [this] { Click(); }); });
    SetBounds(0, 0, 75, 25);
}

void TButton::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (auto* button = static_cast<QPushButton*>(Widget()))
        button->setText(QString::fromStdString(caption));
}

void TButton::Click()
{
    // The result is set before OnClick runs, so a handler that sets the form's modal result itself
    // has the last word. A result of 0 leaves the form's value alone.
    if (modal_result_ != 0)
        if (TForm* form = ParentForm())
            form->SetModalResult(modal_result_);
    if (OnClick)
        OnClick(this);
}

// ---- TSplitter ------------------------------------------------------------------------

namespace {

// The line that follows the mouse while a pattern-style drag runs.
class PatternLine : public QWidget {
public:
    explicit PatternLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

class SplitterWidget : public QWidget {
public:
    explicit SplitterWidget(TSplitter* owner) : splitter(owner) {}
    TSplitter* splitter;
    // The parent widget owns the line. The QPointer turns null whenever the line is deleted, by
    // EndDrag or along with its parent.
    QPointer<PatternLine> line;

protected:
    // Positions are taken in the parent's coordinates because the splitter itself can move during
    // a drag, which would shift its local ones.
    int ParentX(QMouseEvent* event) const { return mapToParent(event->position().toPoint()).x(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Guarded(splitter, [&] { splitter->BeginDrag(ParentX(event)); });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event reports no button of its own, so the set of buttons held down is tested
        // here.
        if (event->buttons() & Qt::LeftButton)
            Guarded(splitter, [&] { splitter->DragTo(ParentX(event)); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Guarded(splitter, [&] { splitter->EndDrag(ParentX(event)); });
    }
};

} // namespace

TSplitter::TSplitter(core::TComponent* owner) : TControl(owner, new SplitterWidget(this))
{
    SetBounds(0, 0, 3, 100);
    SetAlign(TAlign::alLeft);
    SetCursor(TCursor::crHSplit);
}

// Finds the neighbour by exact contact: the first visible control of the same alignment whose edge
// meets the splitter's. With alLeft, a control at 0 of width 100 matches a splitter at 100; with
// alRight, a splitter at 197 of width 3 matches a control at 200. Without a match there is nothing
// to resize, and callers must handle nullptr.
TControl* TSplitter::ResizedControl() const
{
    TWinControl* parent = Parent();
    if (!parent || (Align() != TAlign::alLeft && Align() != TAlign::alRight))
        return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align())
            continue;
        if (Align() == TAlign::alLeft && c->Left() + c->Width() == Left())
            return c;
        if (Align() == TAlign::alRight && c->Left() == Left() + Width())
            return c;
    }
    return nullptr;
}

// The resized control's width for a mouse at x: at least MinSize, at most what leaves the
// rest of the client area MinSize; with AutoSnap, a drag to MinSize or less collapses it.
int TSplitter::NewSize(int x) const
{
    TControl* control = ResizedControl();
    TWinControl* parent = Parent();
    if (!control || !parent)
        return 0;
    // The size is measured from the control's outer edge, away from the splitter. Take a control
    // at 0, a splitter 3 wide grabbed 1 pixel in, and the mouse at 151: the left edge falls at
    // 150, so 150 is wanted. With alRight and the control spanning 300 to 400, the mouse at 248
    // gives 400 - (247 + 3) = 150.
    int splitter_left = x - drag_offset_;
    int wanted = Align() == TAlign::alLeft ? splitter_left - control->Left()
                                           : control->Left() + control->Width() - (splitter_left + Width());
    // Other side-aligned controls, further splitters included, take their share of the client
    // width first.
    int others = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c != this && c != control && c->Visible()
            && (c->Align() == TAlign::alLeft || c->Align() == TAlign::alRight))
            others += c->Width();
    }
    int max_size = parent->ClientWidth() - others - Width() - min_size_;
    if (wanted <= min_size_ && auto_snap_)
        return 0;
    // The upper limit wins over MinSize when both cannot hold, and the result is never negative.
    // With a client width of 400, a splitter of 3, MinSize 30 and no others, the limit is 367, so
    // a wanted 499 becomes 367. A wanted 20 becomes 30 here, reached only without AutoSnap.
    return std::max(0, std::min(std::max(wanted, min_size_), max_size));
}

void TSplitter::BeginDrag(int x)
{
    TControl* control = ResizedControl();
    if (!control)
        return;
    dragging_ = true;
    // Remembers where inside the splitter it was grabbed, so that it does not jump to put its left
    // edge under the mouse.
    drag_offset_ = x - Left();
    DragTo(x);
}

void TSplitter::DragTo(int x)
{
    if (!dragging_)
        return;
    TControl* control = ResizedControl();
    if (!control)
        return;
    // For alLeft, a control at 0 and size 150 put the splitter at 150. For alRight, a control
    // spanning 300 to 400 with the same size and a splitter 3 wide put it at 400 - 150 - 3 = 247.
    int size = NewSize(x);
    // The splitter's new left edge.
    drag_x_ = Align() == TAlign::alLeft ? control->Left() + size : control->Left() + control->Width() - size - Width();
    if (resize_style_ == TResizeStyle::rsUpdate) {
        control->SetWidth(size);
        return;
    }
    // With rsNone only the drag position is kept up; nothing is drawn, and the resize waits for
    // EndDrag.
    if (resize_style_ != TResizeStyle::rsPattern && resize_style_ != TResizeStyle::rsLine)
        return;
    auto* widget = static_cast<SplitterWidget*>(Widget());
    if (!widget || !widget->parentWidget())
        return;
    // One line serves the whole drag. It is a child of the splitter's parent, so it can be drawn
    // outside the splitter's own narrow area.
    if (!widget->line)
        widget->line = new PatternLine(widget->parentWidget());
    widget->line->setGeometry(drag_x_, Top(), Width(), Height());
    widget->line->raise();
    widget->line->show();
}

void TSplitter::EndDrag(int x)
{
    if (!dragging_)
        return;
    DragTo(x);
    dragging_ = false;
    if (auto* widget = static_cast<SplitterWidget*>(Widget()); widget && widget->line)
        delete widget->line.data();
    TControl* control = ResizedControl();
    // The final width is set here for every style; for rsUpdate this repeats what the last DragTo
    // did.
    if (control)
        control->SetWidth(NewSize(x));
}

// ---- TPageControl and TTabSheet -------------------------------------------------------

namespace {

constexpr int kTabHeight = 23;
constexpr int kPageBorder = 4;

class PageControlWidget : public QWidget {
public:
    PageControlWidget()
    {
        frame = new QFrame(this);
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        tabs = new QTabBar(this);
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
        tabs->setFocusPolicy(Qt::StrongFocus);
        pages = new QWidget(this);
    }
    // At 289 by 193 the page area lies at (4, 23) and measures 281 by 166, the same numbers
    // ClientWidth and ClientHeight compute; change them together. The frame starts 2 pixels above
    // the bottom of the tabs, which are raised so that they cover its edge.
    void Arrange(int width, int height)
    {
        tabs->setGeometry(2, 0, std::max(0, width - 4), kTabHeight);
        frame->setGeometry(0, kTabHeight - 2, width, std::max(0, height - kTabHeight + 2));
        pages->setGeometry(kPageBorder, kTabHeight, std::max(0, width - 2 * kPageBorder),
                           std::max(0, height - kTabHeight - kPageBorder));
        tabs->raise();
    }
    QFrame* frame;
    QTabBar* tabs;
    QWidget* pages;
};

PageControlWidget* page_widget(const TPageControl* control)
{
    return static_cast<PageControlWidget*>(control->Widget());
}

} // namespace

TPageControl::TPageControl(core::TComponent* owner) : TWinControl(owner, new PageControlWidget)
{
    QObject::connect(page_widget(this)->tabs, &QTabBar::currentChanged, page_widget(this)->tabs,
                     [this](int index) { Guarded(this, [&] { TabChanged(index); }); });
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // Sheets may outlive the control; with the pointer cleared, their destructors do not call
    // RemovePage on it.
    for (TTabSheet* page : pages_)
        page->page_control_ = nullptr;
    // The tab bar can still signal while the widget is torn down, and the connected lambda holds a
    // pointer to this control.
    if (auto* widget = page_widget(this))
        QObject::disconnect(widget->tabs, nullptr, nullptr, nullptr);
}

int TPageControl::ClientWidth() const
{
    return std::max(0, Width() - 2 * kPageBorder);
}

int TPageControl::ClientHeight() const
{
    return std::max(0, Height() - kTabHeight - kPageBorder);
}

QWidget* TPageControl::FocusWidget() const
{
    auto* widget = page_widget(this);
    return widget ? widget->tabs : nullptr;
}

QWidget* TPageControl::ClientWidget() const
{
    auto* widget = page_widget(this);
    return widget ? widget->pages : nullptr;
}

void TPageControl::ApplyWidgetGeometry()
{
    TWinControl::ApplyWidgetGeometry();
    if (auto* widget = page_widget(this))
        widget->Arrange(std::max(0, Width()), std::max(0, Height()));
}

void TPageControl::TabChanged(int index)
{
    // The index is -1 when no tab is current. The comparison with the active page ends the loop in
    // which SetActivePage moves the tab bar and the tab bar signals back here.
    if (index >= 0 && index < PageCount() && pages_[static_cast<size_t>(index)] != active_page_)
        SetActivePage(pages_[static_cast<size_t>(index)]);
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->PageControl() != this)
        throw core::EInvalidOperation("The tab sheet " + page->Name() + " is not a page of " + Name());
    // Must be set before the tab bar is moved, because TabChanged compares against it. A null page
    // is allowed and leaves no page active.
    active_page_ = page;
    if (auto* widget = page_widget(this)) {
        auto it = std::find(pages_.begin(), pages_.end(), page);
        int index = it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
        if (widget->tabs->currentIndex() != index)
            widget->tabs->setCurrentIndex(index);
    }
    // A sheet's visibility depends on which page is active, so both the old and the new one must
    // be refreshed.
    for (TTabSheet* p : pages_)
        p->RefreshVisibility();
}

void TPageControl::AddPage(TTabSheet* page)
{
    // The page goes in before its tab: adding the first tab makes it current at once, and
    // TabChanged then looks up index 0 in pages_. That call may already have activated the page by
    // the time of the check below.
    pages_.push_back(page);
    if (auto* widget = page_widget(this))
        widget->tabs->addTab(QString::fromStdString(page->Caption()));
    if (!active_page_)
        SetActivePage(page);
    else
        page->RefreshVisibility();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    int index = static_cast<int>(it - pages_.begin());
    // Erased before the tab is removed, so that indexes signalled by the tab bar match pages_ and
    // the leaving sheet is no longer refreshed.
    pages_.erase(it);
    if (active_page_ == page)
        active_page_ = nullptr;
    if (auto* widget = page_widget(this))
        widget->tabs->removeTab(index);
    // The page that moved into the gap takes over, or the new last one. Of three pages, removing
    // active index 0 activates the former second; removing active index 2 gives min(2, 1) = 1.
    if (!active_page_ && !pages_.empty())
        SetActivePage(pages_[static_cast<size_t>(std::min(index, PageCount() - 1))]);
}

TTabSheet::TTabSheet(core::TComponent* owner) : TWinControl(owner, new QWidget)
{
    SetTabStop(false);
    SetAlign(TAlign::alClient);
}

TTabSheet::~TTabSheet()
{
    if (page_control_)
        page_control_->RemovePage(this);
}

bool TTabSheet::ShowsWidget() const
{
    return Visible() && page_control_ && page_control_->ActivePage() == this;
}

void TTabSheet::SetCaption(const std::string& caption)
{
    caption_ = caption;
    // Without a page control only the field changes; AddPage reads the caption when it creates the
    // tab.
    if (!page_control_)
        return;
    auto& pages = page_control_->pages_;
    auto it = std::find(pages.begin(), pages.end(), this);
    if (auto* widget = page_widget(page_control_); widget && it != pages.end())
        widget->tabs->setTabText(static_cast<int>(it - pages.begin()), QString::fromStdString(caption));
}

void TTabSheet::SetPageControl(TPageControl* control)
{
    if (control == page_control_)
        return;
    if (page_control_)
        page_control_->RemovePage(this);
    // The order matters. The link is null while the parent changes, so ShowsWidget reports false
    // in between. The base SetParent is called by its qualified name because the override would
    // lead back here. The link is set before AddPage, since SetActivePage throws for a sheet that
    // does not point to its control.
    page_control_ = nullptr;
    TWinControl::SetParent(control);
    page_control_ = control;
    if (control)
        control->AddPage(this);
}

void TTabSheet::SetParent(TWinControl* parent)
{
    // A null parent passes the check and detaches the sheet.
    if (parent && !dynamic_cast<TPageControl*>(parent))
        throw core::EInvalidOperation("The tab sheet " + Name() + " can only stand on a page control");
    SetPageControl(static_cast<TPageControl*>(parent));
}

} // namespace tevrin::forms
