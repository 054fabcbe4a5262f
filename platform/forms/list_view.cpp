/*
 * Implements a list control over Qt's QListView. The items live in TListItems, and the Qt model
 * reads them on demand, so a change to the container has to be framed by the model's begin and end
 * calls. Selection and focus are kept in Qt's selection model, not in the items. Changes made by
 * the user or by code meet in RaiseChange, which calls OnChange and stays silent while items are
 * being removed or the list is being destroyed. Caption edits travel from the Qt editor through
 * setData to EndCaptionEdit.
 */
#include "list_view.h"

#include <algorithm>

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qitemselectionmodel.h>
#include <QtGui/qevent.h>
#include <QtGui/qpixmap.h>
#include <QtWidgets/qlistview.h>
#include <QtWidgets/qstyleditemdelegate.h>

#include "application.h"
#include "image_list.h"
#include "layout.h"
#include "layout_values.h"
#include "platform/core/exception.h"
#include "registration.h"

namespace tevrin::forms {

// The items as Qt sees them: one row per TListItem, read straight from the list.
struct TListView::Model : QAbstractListModel {
    // Attached to its list once the list is whole (see the TListView constructor).
    TListView* list = nullptr;

    // The items' container tells the model of its changes.
    using QAbstractListModel::beginInsertRows;
    using QAbstractListModel::beginRemoveRows;
    using QAbstractListModel::beginResetModel;
    using QAbstractListModel::endInsertRows;
    using QAbstractListModel::endRemoveRows;
    using QAbstractListModel::endResetModel;

    // A valid parent has no rows because the list is flat. Without a list, before the constructor
    // has attached it or after the destructor has detached it, the model is empty.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !list ? 0 : list->items_->Count();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An index past the end yields an empty value instead of a read beyond the items.
        if (!list || !index.isValid() || index.row() >= list->items_->Count())
            return {};
        const TListItem& item = *list->items_->items_[static_cast<size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(item.caption_);
        case Qt::DecorationRole: {
            TImageList* images = list->large_images_;
            // An image index outside the image list, such as -1, draws the item without an icon.
            if (images && item.image_index_ >= 0 && item.image_index_ < images->Count())
                return images->Image(item.image_index_);
            return {};
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // read_only_ is read on each query, so SetReadOnly need not tell the model.
        if (list && !list->read_only_)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // The in-place editor's commit: the caption edit ended with a text.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!list || role != Qt::EditRole || !index.isValid())
            return false;
        // No dataChanged is emitted here: an accepted caption goes through SetCaption, which has
        // the row redrawn.
        return list->EndCaptionEdit(index.row(), value.toString().toStdString());
    }

    void RowChanged(int row) { emit dataChanged(index(row), index(row)); }
    void AllChanged()
    {
        // An empty list has no first or last index to report.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    }
};

namespace {

// Every item takes the same cell, so a caption wraps within the cell's width (and a long
// one is cut short) rather than the first item's text deciding every item's size.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A default QSize is invalid, so outside the icon style the usual size of the text and
        // icon applies.
        return cell.isValid() ? cell : QStyledItemDelegate::sizeHint(option, index);
    }
    QSize cell;
};

} // namespace

// The Qt widget behind a TListView. It reports back through its list pointer, which is null during
// construction and after the list's destructor, so the overrides test it.
struct TListView::View : QListView {
    View() : model(new Model), delegate(new CellDelegate(this))
    {
        model->setParent(this);
        setItemDelegate(delegate);
        // The model has no list yet and so counts no rows; Qt starts with an empty view.
        setModel(model);
        setSelectionMode(SingleSelection);
        // Lets Qt measure one item and use that size for the rest, which suits the fixed cell of
        // the delegate.
        setUniformItemSizes(true);
        setSpacing(0);
        setWordWrap(true);
        setTextElideMode(Qt::ElideRight);
        setDragEnabled(false);
        setAcceptDrops(false);
        setFocusPolicy(Qt::StrongFocus);
    }

    // state() is protected in Qt, so the list asks through this method.
    bool Editing() const { return state() == EditingState; }

    // Whatever the cause (a click, the keyboard, code), the list hears of every item whose
    // selection or focus changed once Qt has settled the new state.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QListView::selectionChanged(selected, deselected);
        // Plain row numbers are gathered before a handler runs, because a handler may change the
        // list and make Qt's indexes stale. Moving the selection from row 2 to row 5 reports 2
        // first, then 5.
        std::vector<int> rows;
        for (const QModelIndex& index : deselected.indexes())
            rows.push_back(index.row());
        for (const QModelIndex& index : selected.indexes())
            rows.push_back(index.row());
        if (list)
            for (int row : rows)
                list->RaiseChange(row, TItemChange::ctState);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QListView::currentChanged(current, previous);
        // -1 stands for no item. A click that moves both selection and focus reports the same item
        // here and in selectionChanged, so OnChange can come more than once for one click.
        const int rows[] = {previous.isValid() ? previous.row() : -1, current.isValid() ? current.row() : -1};
        for (int row : rows)
            if (row >= 0 && list)
                list->RaiseChange(row, TItemChange::ctState);
    }

    // A click on blank space beside the items leaves no item selected.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!indexAt(event->position().toPoint()).isValid() && selectionModel()->hasSelection())
            selectionModel()->clearSelection();
        QListView::mousePressEvent(event);
    }

    // An error the edit handler reports opens a message box, whose focus change would
    // commit the same edit again: one commit at a time.
    void commitData(QWidget* editor) override
    {
        if (committing)
            return;
        committing = true;
        QListView::commitData(editor);
        committing = false;
    }

    void changeEvent(QEvent* event) override
    {
        QListView::changeEvent(event);
        // The height of an icon cell depends on the font's line spacing, so a new font needs a new
        // layout.
        if (event->type() == QEvent::FontChange && list)
            list->ApplyStyle();
    }

    TListView* list = nullptr;
    Model* model;
    CellDelegate* delegate;
    bool committing = false;
};

// ---- TListItem ----

void TListItem::SetCaption(const std::string& caption)
{
    // The text is not compared with the old one: setting the same caption again still redraws and
    // raises a change.
    caption_ = caption;
    Changed(TItemChange::ctText);
}

void TListItem::SetImageIndex(int index)
{
    // The range is not checked here, so an index may be set before the image list is there; the
    // model shows no icon until it fits.
    image_index_ = index;
    Changed(TItemChange::ctImage);
}

// Redraws the item and tells the list's owner what changed.
void TListItem::Changed(TItemChange change)
{
    TListView* list = owner_->view_;
    const int row = Index();
    // An item that is no longer in its list keeps the new value, but nothing is drawn or reported.
    if (row < 0)
        return;
    if (TListView::View* view = list->Viewer())
        view->model->RowChanged(row);
    // Comes last because the handler may delete this item; nothing here touches the item
    // afterwards.
    list->RaiseChange(row, change);
}

int TListItem::Index() const
{
    return owner_->IndexOf(this);
}

bool TListItem::Selected() const
{
    TListView::View* view = owner_->view_->Viewer();
    const int row = Index();
    return view && row >= 0 && view->selectionModel()->isSelected(view->model->index(row));
}

void TListItem::SetSelected(bool selected)
{
    TListView::View* view = owner_->view_->Viewer();
    const int row = Index();
    // Setting the state it already has does nothing, so no change event follows.
    if (!view || row < 0 || selected == Selected())
        return;
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::Deselect;
    // Qt's selection model does not know the view's selection mode, so single selection has to be
    // enforced here. With row 1 selected, selecting row 4 leaves 1 and 4 with multi-select,
    // otherwise 4 alone.
    if (selected)
        command = owner_->view_->multi_select_ ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    view->selectionModel()->select(view->model->index(row), command);
}

bool TListItem::Focused() const
{
    TListView::View* view = owner_->view_->Viewer();
    const int row = Index();
    return view && row >= 0 && view->selectionModel()->currentIndex().row() == row;
}

void TListItem::SetFocused(bool focused)
{
    TListView::View* view = owner_->view_->Viewer();
    const int row = Index();
    if (!view || row < 0 || focused == Focused())
        return;
    // NoUpdate moves the focus without touching the selection. Taking the focus away leaves the
    // list without a current item.
    view->selectionModel()->setCurrentIndex(focused ? view->model->index(row) : QModelIndex(),
                                            QItemSelectionModel::NoUpdate);
}

// Removal frees the item, so a caller must not use its pointer after this call.
void TListItem::Delete()
{
    const int row = Index();
    if (row >= 0)
        owner_->Delete(row);
}

void TListItem::EditCaption()
{
    TListView* list = owner_->view_;
    TListView::View* view = list->Viewer();
    const int row = Index();
    if (!view || row < 0 || list->read_only_)
        return;
    // This opens the editor and returns; the text arrives later through the model's setData.
    view->edit(view->model->index(row));
}

// ---- TListItems ----

TListItem* TListItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw core::EInvalidOperation("List index " + std::to_string(index) + " is out of bounds (" +
                                      std::to_string(Count()) + " items)");
    return items_[static_cast<size_t>(index)].get();
}

int TListItems::IndexOf(const TListItem* item) const
{
    // Takes constant time by trusting index_ only if that slot really holds the item. The answer
    // is -1 for null, for an item of another list and for an item whose index_ is -1.
    if (!item || item->owner_ != this || item->index_ < 0 || item->index_ >= Count() ||
        items_[static_cast<size_t>(item->index_)].get() != item)
        return -1;
    return item->index_;
}

TListItem* TListItems::Add()
{
    const int row = Count();
    TListView::View* view = view_->Viewer();
    // Qt requires the announcement before the container changes and the matching end call after
    // it. Without a widget the item is simply added.
    if (view)
        view->model->beginInsertRows(QModelIndex(), row, row);
    items_.push_back(std::unique_ptr<TListItem>(new TListItem(this)));
    // Set before endInsertRows, since Qt may react to the new row at once and the item must
    // already know its place.
    items_.back()->index_ = row;
    if (view)
        view->model->endInsertRows();
    return items_.back().get();
}

void TListItems::Delete(int index)
{
    // Item throws on an index out of range, before a handler is called or anything changes.
    TListItem* item = Item(index);
    view_->RaiseDeletion(item);
    // The handler may have rearranged the list; remove the item wherever it is now.
    const int row = IndexOf(item);
    if (row < 0)
        return;
    TListView::View* view = view_->Viewer();
    // The old value is restored at the end instead of false, so a removal nested in another does
    // not end the outer one's silence.
    const bool was_removing = view_->removing_items_;
    // Clearing the focus and removing the row make Qt report changes; with this flag set
    // RaiseChange does not pass them on.
    view_->removing_items_ = true;
    if (view) {
        // Qt moves a removed current row's focus to a neighbour and, with single selection,
        // may select that neighbour too: an item nobody chose. The list is left with no
        // current item instead.
        QItemSelectionModel* selection = view->selectionModel();
        if (selection && selection->currentIndex().row() == row)
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        view->model->beginRemoveRows(QModelIndex(), row, row);
    }
    // Keeps the item alive until the function ends, after Qt has finished with the row.
    std::unique_ptr<TListItem> gone = std::move(items_[static_cast<size_t>(row)]);
    items_.erase(items_.begin() + row);
    gone->index_ = -1;
    // Later items move up by one: after row 1 of four is removed, the items of rows 2 and 3 get
    // index 1 and 2. IndexOf depends on this.
    for (size_t i = static_cast<size_t>(row); i < items_.size(); ++i)
        items_[i]->index_ = static_cast<int>(i);
    if (view)
        view->model->endRemoveRows();
    view_->removing_items_ = was_removing;
}

void TListItems::Clear()
{
    // Each item hears its deletion while the list still holds them all.
    for (size_t i = 0; i < items_.size(); ++i)
        view_->RaiseDeletion(items_[i].get());
    TListView::View* view = view_->Viewer();
    const bool was_removing = view_->removing_items_;
    view_->removing_items_ = true;
    // A single reset replaces a removal per row; Qt drops the selection and the current item with
    // it.
    if (view)
        view->model->beginResetModel();
    items_.clear();
    if (view)
        view->model->endResetModel();
    view_->removing_items_ = was_removing;
}

// ---- TListView ----

TListView::TListView(core::TComponent* owner)
    : TWinControl(owner, new View), items_(new TListItems(this))
{
    View* view = Viewer();
    // Attached here because items_ exists by now, and the model reads it as soon as it has a list.
    view->list = this;
    view->model->list = this;
    ApplyStyle();
    ApplyPalette();
    // Called for its effect on the widget: it replaces Qt's default edit triggers, which include a
    // double click.
    SetReadOnly(false);
}

TListView::~TListView()
{
    // BeforeDestruction has already let go of the images if it ran; this covers a list destroyed
    // without it.
    if (large_images_)
        large_images_->RemoveChangeListener(this);
    // The widget may outlive this object by a moment: it must not read freed items.
    if (View* view = Viewer()) {
        view->model->list = nullptr;
        view->list = nullptr;
    }
}

// Clears the items while the object is still whole, so OnDeletion can still be raised for them.
void TListView::BeforeDestruction()
{
    SetLargeImages(nullptr);
    if (!destroyed_items_) {
        // Set before Clear, so that OnChange stays silent from here on, and a second call does not
        // clear again. OnDeletion does not depend on this flag.
        destroyed_items_ = true;
        items_->Clear();
    }
    TWinControl::BeforeDestruction();
}

void TListView::Notification(core::TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The image list is on its way out, so the pointer is just dropped, without unregistering from
    // it. The icon size falls back to the default.
    if (operation == TOperation::opRemove && component == large_images_) {
        large_images_ = nullptr;
        ApplyStyle();
    }
}

TListView::View* TListView::Viewer() const
{
    // The constructor passes a View to the base class, which is what makes this cast valid.
    // Callers test the result for null.
    return static_cast<View*>(Widget());
}

void TListView::RaiseChange(int row, TItemChange change)
{
    // The row is checked afresh because one Qt notification can raise several changes, and an
    // earlier handler may have shortened the list.
    if (removing_items_ || destroyed_items_ || !OnChange || row < 0 || row >= items_->Count())
        return;
    TListItem* item = items_->items_[static_cast<size_t>(row)].get();
    Guarded(this, [&] { OnChange(this, item, change); });
}

void TListView::RaiseDeletion(TListItem* item)
{
    if (OnDeletion)
        Guarded(this, [&] { OnDeletion(this, item); });
}

bool TListView::EndCaptionEdit(int row, const std::string& text)
{
    if (read_only_ || row < 0 || row >= items_->Count())
        return false;
    TListItem* item = items_->items_[static_cast<size_t>(row)].get();
    // The handler works on a copy; whatever the copy holds afterwards becomes the caption.
    std::string edited = text;
    bool accepted = true;
    if (OnEdited) {
        // Becomes true again only if the handler returns normally, so an exception in it counts as
        // a refusal.
        accepted = false;
        Guarded(this, [&] {
            OnEdited(this, item, edited);
            accepted = true;
        });
    }
    // A handler that raised keeps the old caption; one that removed the item leaves nothing to set.
    if (!accepted || items_->IndexOf(item) < 0)
        return false;
    // Goes through the setter, so the row is redrawn and OnChange hears of a text change.
    item->SetCaption(edited);
    return true;
}

TListItem* TListView::Selected() const
{
    View* view = Viewer();
    if (!view)
        return nullptr;
    // Qt does not promise an order for the selected indexes, so the topmost is sought: with rows
    // 5, 2 and 7 selected, the item of row 2 is returned.
    int first = -1;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first >= 0 && first < items_->Count() ? items_->items_[static_cast<size_t>(first)].get() : nullptr;
}

void TListView::SetSelected(TListItem* item)
{
    // With multi-select the item joins the present selection. Null clears the selection.
    if (item) {
        item->SetSelected(true);
        return;
    }
    if (View* view = Viewer())
        view->selectionModel()->clearSelection();
}

TListItem* TListView::ItemFocused() const
{
    View* view = Viewer();
    if (!view)
        return nullptr;
    // The row of an invalid index is -1, so a list without a current item gives null.
    const int row = view->selectionModel()->currentIndex().row();
    return row >= 0 && row < items_->Count() ? items_->items_[static_cast<size_t>(row)].get() : nullptr;
}

void TListView::SetViewStyle(TViewStyle style)
{
    view_style_ = style;
    ApplyStyle();
}

void TListView::SetLargeImages(TImageList* images)
{
    // Setting the same list again must not register the listener a second time.
    if (large_images_ == images)
        return;
    if (large_images_) {
        large_images_->RemoveFreeNotification(this);
        large_images_->RemoveChangeListener(this);
    }
    large_images_ = images;
    if (large_images_) {
        // Two registrations with different ends: the free notification leads to Notification when
        // the image list goes away, the change listener lays the view out again when its images
        // change. Both are undone above when the list is replaced.
        large_images_->FreeNotification(this);
        large_images_->AddChangeListener(this, [this] { ApplyStyle(); });
    }
    ApplyStyle();
}

void TListView::SetMultiSelect(bool value)
{
    // Kept besides the widget's mode because TListItem::SetSelected chooses its command by it.
    multi_select_ = value;
    if (View* view = Viewer())
        view->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListView::SetSortType(TSortType type)
{
    // Any order but stNone is refused, since the position in the container is also the row shown.
    if (type != TSortType::stNone)
        throw core::EInvalidOperation("A list view keeps its items in the order they were added; it does not sort");
}

void TListView::SetHideSelection(bool value)
{
    hide_selection_ = value;
    ApplyPalette();
}

void TListView::SetReadOnly(bool value)
{
    read_only_ = value;
    // When editing is allowed, the platform's edit key or a click on an already selected item
    // opens the editor.
    if (View* view = Viewer())
        view->setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

bool TListView::IsEditing() const
{
    View* view = Viewer();
    return view && view->Editing();
}

bool TListView::WantsKey(int key) const
{
    // Claims these keys only while a caption is being edited, when they commit or cancel the edit.
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && IsEditing();
}

// Large icons: a fixed cell per item, the caption wrapped below its icon, filled from the
// top left, never rearranged by the user or by a resize.
void TListView::ApplyStyle()
{
    View* view = Viewer();
    if (!view)
        return;
    const bool large = view_style_ == TViewStyle::vsIcon;
    // Without an image list the cells are laid out as for icons of 32 by 32.
    const int icon_width = large_images_ ? large_images_->Width() : 32;
    const int icon_height = large_images_ ? large_images_->Height() : 32;
    // The mode is set first because in Qt it brings its own defaults for movement, flow and
    // wrapping and affects dragging; the calls below then settle these.
    view->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Fixed);
    view->setDragEnabled(false);
    view->setLayoutMode(QListView::SinglePass);
    if (large) {
        view->setFlow(QListView::LeftToRight);
        view->setWrapping(true);
        view->setIconSize(QSize(icon_width, icon_height));
        const int line = view->fontMetrics().lineSpacing();
        // Leaves room for the icon and two caption lines. With 32 by 32 icons and a line spacing
        // of 16 the grid is max(72, 75) = 75 wide and 32 + 32 + 12 = 76 high; icons 48 wide give a
        // width of 88.
        const QSize grid(std::max(icon_width + 40, 75), icon_height + 2 * line + 12);
        view->setGridSize(grid);
        // Slightly smaller than the grid, which keeps neighbouring items apart: a grid of 75 by 76
        // gives a cell of 71 by 72.
        view->delegate->cell = grid - QSize(4, 4);
    } else {
        view->setFlow(QListView::TopToBottom);
        // The list and small icon styles continue in a further column when the height is used up;
        // the report style stays in one column.
        view->setWrapping(view_style_ == TViewStyle::vsList || view_style_ == TViewStyle::vsSmallIcon);
        view->setIconSize(QSize(16, 16));
        // An empty size switches Qt's grid off, and the invalid cell below returns the delegate to
        // its own measuring.
        view->setGridSize(QSize());
        view->delegate->cell = QSize();
    }
    // Icons and cell sizes may both have changed, so the contents are reported as new before the
    // positions are computed again.
    view->model->AllChanged();
    view->doItemsLayout();
}

// With HideSelection off the selected item keeps its highlight while the list has no focus.
void TListView::ApplyPalette()
{
    View* view = Viewer();
    if (!view)
        return;
    QPalette palette = view->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        // Hiding paints the selection in the plain background and text colours while the list
        // lacks focus; the items stay selected.
        if (hide_selection_) {
            const QPalette::ColorRole plain = role == QPalette::Highlight ? QPalette::Base : QPalette::Text;
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, plain));
        } else {
            // The active colours are read but not written, so switching HideSelection back and
            // forth restores the highlight.
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
        }
    }
    view->setPalette(palette);
}

// ---- the layout's class ----

void RegisterListView(ClassRegistry& registry)
{
    using namespace layout_values;
    ComponentClass cls;
    cls.name = "TListView";
    // Properties and events not listed below are looked up in this parent class.
    cls.parent_class = "TWinControl";
    cls.create = [](core::TComponent* owner) -> core::TComponent* { return new TListView(owner); };
    cls.properties["ViewStyle"] = Enum(&TListView::SetViewStyle, EnumNames<TViewStyle>{
                                                                     {"vsIcon", TViewStyle::vsIcon},
                                                                     {"vsSmallIcon", TViewStyle::vsSmallIcon},
                                                                     {"vsList", TViewStyle::vsList},
                                                                     {"vsReport", TViewStyle::vsReport},
                                                                 });
    // The unsupported orders are listed too, so that "stData" in a layout fails with the setter's
    // explanation and not as an unknown name.
    cls.properties["SortType"] = Enum(&TListView::SetSortType, EnumNames<TSortType>{
                                                                   {"stNone", TSortType::stNone},
                                                                   {"stData", TSortType::stData},
                                                                   {"stText", TSortType::stText},
                                                                   {"stBoth", TSortType::stBoth},
                                                               });
    // The layout gives the image list by name; an empty name sets none.
    cls.properties["LargeImages"] = Reference(&TListView::SetLargeImages);
    cls.properties["MultiSelect"] = Bool(&TListView::SetMultiSelect);
    cls.properties["HideSelection"] = Bool(&TListView::SetHideSelection);
    cls.properties["ReadOnly"] = Bool(&TListView::SetReadOnly);
    // Binding works on the member's exact type, so a handler with other arguments is refused at
    // load time.
    cls.events["OnChange"] = Bind(&TListView::OnChange);
    cls.events["OnDeletion"] = Bind(&TListView::OnDeletion);
    cls.events["OnEdited"] = Bind(&TListView::OnEdited);
    // Has to come last, because cls is moved into the registry.
    registry.Register(std::move(cls));
}

} // namespace tevrin::forms
