#include "db_grid.h"

#include <algorithm>

#include <QtCore/qpointer.h>
#include <QtGui/qevent.h>

#include "application.h"
#include "db_grid_keys.h"
#include "db_grid_widgets.h"
#include "platform/core/exception.h"
#include "platform/data/data_source.h"
#include "platform/data/field.h"

namespace tevrin::forms {

using data::TDataSetState;
using grid_widgets::GridView;
using grid_widgets::RowMark;

// The grid's behaviour. The rows it shows are the dataset's display rows, read on demand;
// every move, insert, delete and post goes through the dataset, whose own rules settle a
// pending row (post it when changed, drop it otherwise) before it moves.
struct TDBGrid::Impl : grid_widgets::GridHost {
    // Hears the dataset through the data source.
    struct Link : data::TDataLink {
        explicit Link(Impl& impl) : impl(impl) {}
        void ActiveChanged() override { impl.Refresh(Refreshing::Reopened); }
        void DataSetChanged() override { impl.Refresh(Refreshing::RowsChanged); }
        void DataSetScrolled(int) override { impl.Refresh(Refreshing::Scrolled); }
        void RecordChanged(data::TField*) override { impl.Refresh(Refreshing::RowEdited); }
        void EditingChanged() override { impl.Refresh(Refreshing::RowEdited); }
        void UpdateData() override { impl.HandOverEditorText(); }
        Impl& impl;
    };

    enum class Refreshing { Reopened, RowsChanged, Scrolled, RowEdited };

    TDBGrid* grid = nullptr;
    Link link{*this};
    std::vector<std::unique_ptr<TColumn>> columns; // in the order they were added (Qt's logical order)
    std::vector<int> field_indexes;                 // per column: the dataset's field, or -1
    int current_column = 0;                         // logical
    int shown_rows = 0;                             // the row count the view was last told
    QPointer<grid_widgets::CellEditor> editor;
    bool editor_open = false;
    bool editor_typed = false; // the editor holds typing not yet handed to the field
    int editor_row = -1;

    GridView* View() const { return grid ? static_cast<GridView*>(grid->Widget()) : nullptr; }
    data::TDataSet* DataSet() const { return link.Active() ? link.DataSet() : nullptr; }
    bool Active() const { return link.Active(); }
    bool CanModify() const
    {
        return Active() && !grid->read_only_ && grid->options_.dgEditing;
    }
    int VisualOf(int logical) const { return View() ? View()->horizontalHeader()->visualIndex(logical) : logical; }
    int LogicalOf(int visual) const { return View() ? View()->horizontalHeader()->logicalIndex(visual) : visual; }
    int CurrentRow() const { return Active() ? DataSet()->CurrentDisplayRow() : -1; }
    data::TField* CurrentField() const
    {
        if (!Active() || current_column < 0 || current_column >= static_cast<int>(columns.size()))
            return nullptr;
        return columns[static_cast<size_t>(current_column)]->Field();
    }

    // ---- what the widgets read ----

    int ShownRowCount() const override { return shown_rows; }
    int ColumnCount() const override { return static_cast<int>(columns.size()); }

    QString CellText(int row, int column) const override
    {
        data::TDataSet* dataset = DataSet();
        if (!dataset || column < 0 || column >= static_cast<int>(field_indexes.size()))
            return {};
        const int field = field_indexes[static_cast<size_t>(column)];
        if (field < 0 || row >= dataset->DisplayRowCount())
            return {};
        return QString::fromStdString(dataset->DisplayText(row, field));
    }

    QString Title(int column) const override
    {
        if (column < 0 || column >= ColumnCount())
            return {};
        const TColumn& c = *columns[static_cast<size_t>(column)];
        return QString::fromStdString(c.title_.empty() ? c.field_name_ : c.title_);
    }

    RowMark Mark(int row) const override
    {
        data::TDataSet* dataset = DataSet();
        if (!dataset || row != dataset->CurrentDisplayRow())
            return RowMark::None;
        switch (dataset->State()) {
        case TDataSetState::dsInsert: return RowMark::Inserting;
        case TDataSetState::dsEdit: return RowMark::Editing;
        default: return RowMark::Current;
        }
    }

    // ---- keeping the view in step with the dataset ----

    void RefreshFields()
    {
        field_indexes.assign(columns.size(), -1);
        if (data::TDataSet* dataset = DataSet())
            for (size_t i = 0; i < columns.size(); ++i)
                if (data::TField* field = dataset->FindField(columns[i]->field_name_))
                    field_indexes[i] = field->Index();
    }

    // Tells the view the new row count as rows added or removed at the end (the cells are
    // then all repainted), so that Qt keeps the column order and widths a reset would lose.
    void SyncRowCount(GridView& view)
    {
        const int wanted = Active() ? DataSet()->DisplayRowCount() : 0;
        if (wanted > shown_rows) {
            view.Model()->beginInsertRows(QModelIndex(), shown_rows, wanted - 1);
            shown_rows = wanted;
            view.Model()->endInsertRows();
        } else if (wanted < shown_rows) {
            view.Model()->beginRemoveRows(QModelIndex(), wanted, shown_rows - 1);
            shown_rows = wanted;
            view.Model()->endRemoveRows();
        }
    }

    void SyncCurrentCell(GridView& view, bool scroll)
    {
        const int row = CurrentRow();
        QItemSelectionModel* selection = view.selectionModel();
        if (row < 0 || row >= shown_rows || current_column < 0 || current_column >= ColumnCount()) {
            selection->clear();
            return;
        }
        const QModelIndex index = view.Model()->index(row, current_column);
        if (selection->currentIndex() != index)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else if (!selection->isSelected(index))
            selection->select(index, QItemSelectionModel::ClearAndSelect);
        if (scroll)
            view.scrollTo(index);
    }

    void Refresh(Refreshing what)
    {
        GridView* view = View();
        if (what == Refreshing::Reopened || what == Refreshing::RowsChanged)
            RefreshFields();
        if (editor_open) {
            const bool gone = !Active() || what == Refreshing::Reopened || what == Refreshing::RowsChanged ||
                              CurrentRow() != editor_row;
            if (gone)
                CloseEditor();
            else if (!editor_typed && editor)
                ShowFieldInEditor();
        }
        if (!view)
            return;
        SyncRowCount(*view);
        if (what != Refreshing::RowEdited)
            view->Model()->CellsChanged();
        else if (const int row = CurrentRow(); row >= 0 && row < shown_rows && ColumnCount() > 0)
            emit view->Model()->dataChanged(view->Model()->index(row, 0), view->Model()->index(row, ColumnCount() - 1));
        SyncCurrentCell(*view, what != Refreshing::RowEdited);
        view->Indicator()->viewport()->update();
    }

    // ---- the cell editor ----

    void ShowFieldInEditor()
    {
        data::TField* field = CurrentField();
        editor->setText(field ? QString::fromStdString(field->Text()) : QString());
    }

    void OpenEditor(const QString& typed)
    {
        GridView* view = View();
        const int row = CurrentRow();
        if (!view || !editor || !CanModify() || row < 0 || !CurrentField())
            return;
        editor_row = row;
        editor_open = true;
        if (typed.isEmpty()) {
            ShowFieldInEditor();
            editor->selectAll();
        } else {
            editor->setText(typed);
            editor->end(false);
        }
        editor_typed = !typed.isEmpty();
        PlaceEditor();
        editor->show();
        editor->raise();
        editor->setFocus(Qt::OtherFocusReason);
    }

    void CloseEditor()
    {
        if (!editor_open)
            return;
        editor_open = false;
        editor_typed = false;
        editor_row = -1;
        if (!editor)
            return;
        // The grid keeps the focus it had through its editor; hiding a focused widget would
        // send the focus on to the window's next control.
        if (editor->hasFocus())
            if (GridView* view = View())
                view->setFocus(Qt::OtherFocusReason);
        editor->hide();
    }

    // Typing reaches the field only when handed over: Enter, leaving the cell or the row,
    // leaving the grid, or a post made elsewhere (the dataset asks through the link).
    void HandOverEditorText()
    {
        if (!editor_open || !editor_typed || !editor)
            return;
        data::TField* field = CurrentField();
        if (!field)
            return;
        field->SetAsString(editor->text().toStdString());
        editor_typed = false;
    }

    void PlaceEditor() override
    {
        GridView* view = View();
        if (!editor_open || !view || !editor || editor_row < 0 || editor_row >= shown_rows)
            return;
        editor->setGeometry(view->visualRect(view->Model()->index(editor_row, current_column)));
    }

    // The row goes into editing at the first typed character (on an empty dataset the
    // dataset starts a new row instead).
    bool StartEditing()
    {
        if (link.Editing())
            return true;
        if (!CanModify())
            return false;
        return link.Edit();
    }

    void EditorEdited() override
    {
        editor_typed = true;
        bool editing = false;
        Guarded(grid, [&] { editing = StartEditing(); });
        if (!editing && editor_open && editor) {
            editor_typed = false;
            ShowFieldInEditor();
        }
    }

    void EscapeInEditor()
    {
        if (editor_typed) {
            editor_typed = false;
            ShowFieldInEditor();
        } else if (link.Editing()) {
            DataSet()->Cancel();
        }
        CloseEditor();
    }

    // ---- moving ----

    // Makes the display row current. A pending new row is settled first, so that the
    // target is found again whether the new row was stored (rows stay where they are) or
    // dropped (the rows after it move up by one).
    void MoveToRow(int target)
    {
        data::TDataSet* dataset = DataSet();
        const int count = dataset->DisplayRowCount();
        if (count == 0)
            return;
        target = std::clamp(target, 0, count - 1);
        const int current = dataset->CurrentDisplayRow();
        if (target == current)
            return;
        if (dataset->State() == TDataSetState::dsInsert) {
            const int rows_before = dataset->RecordCount();
            dataset->CheckBrowseMode();
            const bool stored = dataset->RecordCount() == rows_before;
            const int stored_row = stored || target < current ? target : target - 1;
            dataset->SetRecNo(stored_row + 1);
        } else {
            dataset->SetRecNo(target + 1);
        }
    }

    // Up, PgUp, PgDn: a move that finds no row to go to still settles the pending row.
    void MoveRows(int distance)
    {
        data::TDataSet* dataset = DataSet();
        const int count = dataset->DisplayRowCount();
        if (count == 0)
            return;
        const int current = dataset->CurrentDisplayRow();
        const int target = std::clamp(current + distance, 0, count - 1);
        if (target == current)
            dataset->CheckBrowseMode();
        else
            MoveToRow(target);
    }

    // Down past the last row appends a new one; on a new row at the end it does nothing.
    void MoveDown()
    {
        data::TDataSet* dataset = DataSet();
        const int count = dataset->DisplayRowCount();
        const int current = dataset->CurrentDisplayRow();
        if (count > 0 && current < count - 1) {
            MoveToRow(current + 1);
            return;
        }
        if (count > 0 && dataset->DisplayRowIsNew(current))
            return;
        if (CanModify())
            dataset->Append();
    }

    int PageRows() const
    {
        GridView* view = View();
        const int row_height = view ? std::max(1, view->verticalHeader()->defaultSectionSize()) : 1;
        return view ? std::max(1, view->viewport()->height() / row_height) : 1;
    }

    void SetColumn(int logical)
    {
        if (logical < 0 || logical >= ColumnCount() || logical == current_column)
            return;
        HandOverEditorText();
        CloseEditor();
        current_column = logical;
        if (GridView* view = View())
            SyncCurrentCell(*view, true);
    }

    void TabForward()
    {
        const int count = ColumnCount();
        if (count == 0)
            return;
        const int visual = VisualOf(current_column);
        if (visual < count - 1) {
            SetColumn(LogicalOf(visual + 1));
            return;
        }
        data::TDataSet* dataset = DataSet();
        const int rows = dataset->DisplayRowCount();
        const int current = dataset->CurrentDisplayRow();
        if (rows == 0 || current == rows - 1) {
            if (!CanModify())
                return;
            dataset->Append();
        } else {
            MoveToRow(current + 1);
        }
        SetColumn(LogicalOf(0));
    }

    void TabBack()
    {
        const int count = ColumnCount();
        if (count == 0)
            return;
        const int visual = VisualOf(current_column);
        if (visual > 0) {
            SetColumn(LogicalOf(visual - 1));
            return;
        }
        const int current = DataSet()->CurrentDisplayRow();
        if (current <= 0)
            return;
        MoveToRow(current - 1);
        SetColumn(LogicalOf(count - 1));
    }

    void DeleteRow()
    {
        data::TDataSet* dataset = DataSet();
        if (dataset->DisplayRowCount() == 0)
            return;
        if (grid->options_.dgConfirmDelete &&
            (!Application ||
             Application->MessageBox("Delete record?", "Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDOK))
            return;
        // The box may have run events: look at the dataset again.
        dataset = DataSet();
        if (!dataset || dataset->DisplayRowCount() == 0)
            return;
        editor_typed = false;
        CloseEditor();
        dataset->Delete();
    }

    void Type(const QString& text)
    {
        if (!CanModify() || !CurrentFieldOrEmpty() || !StartEditing())
            return;
        OpenEditor(text);
    }

    // Typing needs a field to go to; in an empty dataset it starts the row first.
    bool CurrentFieldOrEmpty() const { return CurrentField() || DataSet()->DisplayRowCount() == 0; }

    // ---- keys ----

    // The grid's own handling of a key, after OnKeyDown. Gives whether the key was taken;
    // one not taken goes on to the window (Esc presses the window's cancel button).
    bool ProcessKey(std::uint16_t key, TShiftState shift, const QString& text)
    {
        const TDBGridOptions& options = grid->options_;
        if (key == VK_ESCAPE) {
            if (!editor_open)
                return false;
            EscapeInEditor();
            return true;
        }
        if (key == VK_RETURN) {
            if (editor_open) {
                HandOverEditorText();
                CloseEditor();
            } else if (Active() && DataSet()->DisplayRowCount() > 0) {
                OpenEditor({});
            }
            return true;
        }
        if (key == VK_TAB) {
            if (!options.dgTabs || shift.Ctrl || shift.Alt)
                return false;
            if (Active())
                shift.Shift ? TabBack() : TabForward();
            return true;
        }
        if (!Active())
            return false;
        data::TDataSet* dataset = DataSet();
        switch (key) {
        case VK_UP: MoveRows(-1); return true;
        case VK_DOWN: MoveDown(); return true;
        case VK_PRIOR: MoveRows(-PageRows()); return true;
        case VK_NEXT: MoveRows(PageRows()); return true;
        case VK_LEFT:
            SetColumn(LogicalOf(std::max(0, VisualOf(current_column) - 1)));
            return true;
        case VK_RIGHT:
            SetColumn(LogicalOf(std::min(ColumnCount() - 1, VisualOf(current_column) + 1)));
            return true;
        case VK_HOME:
            shift.Ctrl ? MoveToRow(0) : SetColumn(LogicalOf(0));
            return true;
        case VK_END:
            shift.Ctrl ? MoveToRow(dataset->DisplayRowCount() - 1) : SetColumn(LogicalOf(ColumnCount() - 1));
            return true;
        case VK_F2:
            if (!editor_open && dataset->DisplayRowCount() > 0)
                OpenEditor({});
            return true;
        case VK_INSERT:
            if (!shift.Shift && !shift.Ctrl && !shift.Alt && CanModify())
                dataset->Insert();
            return true;
        case VK_DELETE:
            if (shift.Ctrl && CanModify())
                DeleteRow();
            return true;
        default:
            break;
        }
        if (!text.isEmpty() && text.at(0).isPrint() && !shift.Ctrl && !shift.Alt) {
            Type(text);
            return true;
        }
        return false;
    }

    // Raises OnKeyDown; false when the handler made the key no key (or failed).
    bool RaiseKeyDown(std::uint16_t& key, TShiftState shift)
    {
        if (key == 0 || !grid->OnKeyDown)
            return true;
        bool completed = false;
        Guarded(grid, [&] {
            grid->OnKeyDown(grid, key, shift);
            completed = true;
        });
        return completed && key != 0;
    }

    bool GridKey(const QKeyEvent& event) override
    {
        const std::uint16_t pressed = grid_keys::VirtualKeyOf(event);
        const TShiftState shift = grid_keys::ShiftStateOf(event);
        std::uint16_t key = pressed;
        if (!RaiseKeyDown(key, shift))
            return true;
        bool taken = true;
        // A handler that changed the key means another key: the typed text goes with the old one.
        Guarded(grid, [&] { taken = ProcessKey(key, shift, key == pressed ? event.text() : QString()); });
        return taken;
    }

    bool EditorKey(const QKeyEvent& event) override
    {
        const std::uint16_t pressed = grid_keys::VirtualKeyOf(event);
        const TShiftState shift = grid_keys::ShiftStateOf(event);
        // Row moves, Tab, Esc, Insert and Ctrl+Delete are the grid's even while editing.
        const bool grids = pressed == VK_UP || pressed == VK_DOWN || pressed == VK_PRIOR || pressed == VK_NEXT ||
                           (pressed == VK_TAB && grid->options_.dgTabs) || pressed == VK_ESCAPE ||
                           pressed == VK_INSERT || (pressed == VK_DELETE && shift.Ctrl);
        if (grids) {
            GridKey(event);
            return true;
        }
        std::uint16_t key = pressed;
        if (!RaiseKeyDown(key, shift))
            return true;
        if (key != pressed) {
            Guarded(grid, [&] { ProcessKey(key, shift, QString()); });
            return true;
        }
        if (key == VK_RETURN) {
            Guarded(grid, [&] { ProcessKey(key, shift, QString()); });
            return true;
        }
        return false; // the editor's own: typing, the caret, selecting, copying and pasting
    }

    void TextCommitted(const QString& text) override
    {
        Guarded(grid, [&] {
            if (Active())
                Type(text);
        });
    }

    // ---- the mouse ----

    void CellPressed(int row, int column) override
    {
        Guarded(grid, [&] {
            if (!Active())
                return;
            if (row != CurrentRow())
                MoveToRow(row);
            SetColumn(column);
        });
    }

    void DoubleClicked() override
    {
        if (grid->OnDblClick)
            Guarded(grid, [&] { grid->OnDblClick(grid); });
    }

    void ColumnResized(int column, int width) override
    {
        if (column >= 0 && column < ColumnCount())
            columns[static_cast<size_t>(column)]->width_ = width;
    }

    // ---- leaving the grid ----

    void OwnExit()
    {
        data::TDataSet* dataset = DataSet();
        if (!dataset)
            return;
        const bool untouched_new_row = dataset->State() == TDataSetState::dsInsert && !dataset->Modified() &&
                                       !(editor_open && editor_typed);
        if (grid->options_.dgCancelOnExit && untouched_new_row)
            dataset->Cancel();
        else
            HandOverEditorText();
    }

    void ApplyOptions()
    {
        GridView* view = View();
        if (!view)
            return;
        const TDBGridOptions& o = grid->options_;
        view->horizontalHeader()->setVisible(o.dgTitles);
        view->verticalHeader()->setVisible(o.dgIndicator);
        view->setShowGrid(o.dgColLines || o.dgRowLines);
        view->horizontalHeader()->setSectionsMovable(o.dgColumnResize);
        view->horizontalHeader()->setSectionResizeMode(o.dgColumnResize ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
        view->setSelectionBehavior(o.dgRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        if (!o.dgEditing)
            CloseEditor();
    }

    void ApplyRowHeight()
    {
        if (GridView* view = View())
            view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    }

    void FontChanged() override
    {
        ApplyRowHeight();
        PlaceEditor();
    }
};

// ---- TColumn ----

void TColumn::SetFieldName(const std::string& name)
{
    field_name_ = name;
    grid_->impl_->RefreshFields();
    if (GridView* view = grid_->impl_->View()) {
        view->Model()->TitlesChanged();
        view->Model()->CellsChanged();
    }
}

void TColumn::SetTitle(const std::string& title)
{
    title_ = title;
    if (GridView* view = grid_->impl_->View())
        view->Model()->TitlesChanged();
}

void TColumn::SetWidth(int width)
{
    width_ = std::max(0, width);
    GridView* view = grid_->impl_->View();
    const auto& columns = grid_->impl_->columns;
    for (size_t i = 0; view && i < columns.size(); ++i)
        if (columns[i].get() == this)
            view->horizontalHeader()->resizeSection(static_cast<int>(i), width_);
}

data::TField* TColumn::Field() const
{
    data::TDataSet* dataset = grid_->impl_->DataSet();
    return dataset ? dataset->FindField(field_name_) : nullptr;
}

int TColumn::Index() const
{
    const auto& columns = grid_->impl_->columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].get() == this)
            return grid_->impl_->VisualOf(static_cast<int>(i));
    return -1;
}

// ---- TDBGrid ----

TDBGrid::TDBGrid(core::TComponent* owner) : TDBGrid(owner, std::make_unique<Impl>()) {}

TDBGrid::TDBGrid(core::TComponent* owner, std::unique_ptr<Impl> impl)
    : TWinControl(owner, new GridView(*impl)), impl_(std::move(impl))
{
    impl_->grid = this;
    GridView* view = impl_->View();
    impl_->editor = new grid_widgets::CellEditor(*impl_, view->viewport());
    impl_->ApplyOptions();
    impl_->ApplyRowHeight();
}

TDBGrid::~TDBGrid()
{
    impl_->link.SetDataSource(nullptr);
    // The widgets ask the grid's state while they die: they go before it does.
    delete Widget();
}

void TDBGrid::BeforeDestruction()
{
    // No dataset news may reach a grid that is being taken apart.
    impl_->link.SetDataSource(nullptr);
    TWinControl::BeforeDestruction();
}

void TDBGrid::Notification(core::TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == DataSource())
        impl_->link.SetDataSource(nullptr);
}

data::TDataSource* TDBGrid::DataSource() const
{
    return impl_->link.DataSource();
}

void TDBGrid::SetDataSource(data::TDataSource* source)
{
    if (source == DataSource())
        return;
    if (DataSource())
        DataSource()->RemoveFreeNotification(this);
    impl_->CloseEditor();
    impl_->link.SetDataSource(source);
    if (source)
        source->FreeNotification(this);
}

int TDBGrid::ColumnCount() const
{
    return impl_->ColumnCount();
}

TColumn* TDBGrid::Columns(int index) const
{
    if (index < 0 || index >= ColumnCount())
        throw core::EInvalidOperation("Grid column index " + std::to_string(index) + " is out of bounds (" +
                                      std::to_string(ColumnCount()) + " columns)");
    return impl_->columns[static_cast<size_t>(impl_->LogicalOf(index))].get();
}

TColumn* TDBGrid::AddColumn()
{
    const int position = ColumnCount();
    GridView* view = impl_->View();
    if (view)
        view->Model()->beginInsertColumns(QModelIndex(), position, position);
    impl_->columns.push_back(std::unique_ptr<TColumn>(new TColumn(this)));
    impl_->field_indexes.push_back(-1);
    if (view) {
        view->Model()->endInsertColumns();
        view->horizontalHeader()->resizeSection(position, impl_->columns.back()->width_);
        impl_->SyncCurrentCell(*view, false);
    }
    return impl_->columns.back().get();
}

void TDBGrid::SetReadOnly(bool value)
{
    read_only_ = value;
    if (value)
        impl_->CloseEditor();
}

void TDBGrid::SetOptions(const TDBGridOptions& options)
{
    options_ = options;
    impl_->ApplyOptions();
}

int TDBGrid::SelectedIndex() const
{
    return ColumnCount() == 0 ? -1 : impl_->VisualOf(impl_->current_column);
}

void TDBGrid::SetSelectedIndex(int index)
{
    if (index < 0 || index >= ColumnCount())
        throw core::EInvalidOperation("Grid column index " + std::to_string(index) + " is out of bounds (" +
                                      std::to_string(ColumnCount()) + " columns)");
    impl_->SetColumn(impl_->LogicalOf(index));
}

data::TField* TDBGrid::SelectedField() const
{
    return impl_->CurrentField();
}

bool TDBGrid::EditorMode() const
{
    return impl_->editor_open;
}

void TDBGrid::SetEditorMode(bool open)
{
    if (open == impl_->editor_open)
        return;
    if (open) {
        impl_->OpenEditor({});
    } else {
        impl_->HandOverEditorText();
        impl_->CloseEditor();
    }
}

std::string TDBGrid::EditorText() const
{
    return impl_->editor_open && impl_->editor ? impl_->editor->text().toStdString() : std::string();
}

bool TDBGrid::WantsKey(int key) const
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (key == Qt::Key_Escape)
        return impl_->editor_open;
    return false;
}

void TDBGrid::DoExit()
{
    Guarded(this, [&] { impl_->OwnExit(); });
    Guarded(this, [&] { TWinControl::DoExit(); });
    impl_->CloseEditor();
}

} // namespace tevrin::forms
