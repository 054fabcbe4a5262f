/*
 * Connects Qt's table view, headers and line edit to a grid host, which supplies the row count,
 * cell texts, titles and row marks on request. Keys come first as ShortcutOverride events, where
 * the view and the cell editor claim them from the window's shortcuts, and then as key presses,
 * which go to the host's GridKey or EditorKey. Mouse presses, double clicks, committed text and
 * column resizes are also reported to the host. Qt's own cell editing and mouse selection are
 * bypassed, so the host decides which cell is current and where the editor sits.
 */
#include "db_grid_widgets.h"

#include <QtCore/qpointer.h>
#include <QtGui/qevent.h>
#include <QtGui/qpainter.h>
#include <QtGui/qpolygon.h>
#include <QtWidgets/qabstractbutton.h>
#include <QtWidgets/qscrollbar.h>

namespace tevrin::forms::grid_widgets {

// Tells whether a key should reach the grid even if the window has a shortcut on it. The listed
// keys count with any modifier, so Ctrl+Delete is taken too. Other keys count only when they type
// a printable character without Ctrl, Alt or Meta: Shift+A is taken, while Ctrl+A and F5 stay
// available as shortcuts.
bool GridTakesShortcut(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_F2:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !command && !event.text().isEmpty() && event.text().at(0).isPrint();
}

namespace {

// Shift is allowed because Qt reports Shift+Tab as Key_Backtab. Ctrl+Tab and Alt+Tab are left to
// the base class.
bool IsPlainTab(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// ---- GridModel ----

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells in a table have no children, so only the root reports
    // rows.
    return parent.isValid() ? 0 : host_.ShownRowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : host_.ColumnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return host_.CellText(index.row(), index.column());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical sections get no text, which keeps Qt's default row numbers out of the indicator
    // column.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return host_.Title(section);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::CellsChanged()
{
    // Reports the whole table as changed: 3 rows and 2 columns give the range (0, 0) to (2, 1).
    // With no rows or columns the last index would be invalid, so nothing is emitted. The signal
    // announces new contents only, not a different number of rows or columns.
    const int rows = rowCount(), columns = columnCount();
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1), {Qt::DisplayRole});
}

void GridModel::TitlesChanged()
{
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// ---- IndicatorHeader ----

IndicatorHeader::IndicatorHeader(GridHost& host, QWidget* parent) : QHeaderView(Qt::Vertical, parent), host_(host)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setFixedWidth(12);
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const
{
    // The style may leave its label clip behind, which a section this narrow leaves empty.
    painter->save();
    QHeaderView::paintSection(painter, rect, logical_index);
    painter->restore();
    const RowMark mark = host_.Mark(logical_index);
    if (mark == RowMark::None)
        return;
    // The early return above comes before this save, and each case below leaves by break, so the
    // restore at the end always matches it. The clip keeps a mark inside its own section when the
    // row is low.
    painter->save();
    painter->setClipRect(rect);
    const QColor ink = palette().color(QPalette::WindowText);
    const QPoint c = rect.center();
    switch (mark) {
    case RowMark::Current: {
        // A triangle pointing right. In a 12 by 20 section at (0, 0) the centre is (5, 9), which
        // gives the corners (3, 5), (7, 9) and (3, 13).
        const QPolygon triangle({QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()), QPoint(c.x() - 2, c.y() + 4)});
        painter->setPen(ink);
        painter->setBrush(ink);
        painter->drawPolygon(triangle);
        break;
    }
    case RowMark::Editing:
        painter->setPen(ink);
        painter->drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
        painter->drawLine(c.x() - 2, c.y() - 5, c.x() + 2, c.y() - 5);
        painter->drawLine(c.x() - 2, c.y() + 5, c.x() + 2, c.y() + 5);
        break;
    case RowMark::Inserting: // an asterisk of four strokes
        painter->setPen(ink);
        painter->drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
        painter->drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
        painter->drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
        painter->drawLine(c.x() - 2, c.y() + 2, c.x() + 2, c.y() - 2);
        break;
    case RowMark::None:
        break;
    }
    painter->restore();
}

// ---- CellEditor ----

CellEditor::CellEditor(GridHost& host, QWidget* parent) : QLineEdit(parent), host_(host)
{
    setFrame(false);
    hide();
    // textEdited fires for the user's changes but not for setText, so filling the editor from code
    // does not count as typing.
    connect(this, &QLineEdit::textEdited, this, [this] { host_.EditorEdited(); });
}

bool CellEditor::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as a normal key press instead of
        // triggering a shortcut. Escape is claimed here but not by GridView, so a window shortcut
        // on Escape works while the view itself has the focus.
        if (GridTakesShortcut(*key) || key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && IsPlainTab(*static_cast<QKeyEvent*>(event))) {
        // Tab belongs to the grid, not to the window's focus chain.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent* event)
{
    if (!host_.EditorKey(*event))
        QLineEdit::keyPressEvent(event);
    // Whatever the editor leaves must not reach the grid (it would see the key twice) or
    // the window (Enter and Esc are the editor's while it is open).
    event->accept();
}

void CellEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The host's double-click handling may end up destroying this editor. The guarded pointer then
    // turns null and the base class is not called on a deleted object.
    QPointer<CellEditor> alive(this);
    if (event->button() == Qt::LeftButton)
        host_.DoubleClicked();
    if (alive)
        QLineEdit::mouseDoubleClickEvent(event);
}

// ---- GridView ----

GridView::GridView(GridHost& host)
    : host_(host), model_(new GridModel(host, this)), indicator_(new IndicatorHeader(host, this))
{
    setVerticalHeader(indicator_);
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    // Lets an input method send its text to the view itself, where inputMethodEvent picks it up
    // without a cell editor.
    setAttribute(Qt::WA_InputMethodEnabled);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The style's default minimum would otherwise stop a column from becoming this narrow.
    horizontalHeader()->setMinimumSectionSize(1);
    // Mouse events on a header arrive at its viewport, so a filter on the header itself would not
    // see the double clicks.
    horizontalHeader()->viewport()->installEventFilter(this);
    indicator_->viewport()->installEventFilter(this);
    // The signal also fires when code resizes a section, so the host hears of its own changes too.
    // It learns the new width before it is asked to place the editor. The logical number stays
    // with a column when the user drags it elsewhere.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        host_.ColumnResized(logical, size);
        host_.PlaceEditor();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { host_.PlaceEditor(); });
}

bool GridView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (GridTakesShortcut(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && IsPlainTab(*static_cast<QKeyEvent*>(event))) {
        // Tab moves between cells; only a key the grid leaves goes on to the focus chain.
        event->ignore();
        keyPressEvent(static_cast<QKeyEvent*>(event));
        if (event->isAccepted())
            return true;
    }
    return QTableView::event(event);
}

// Double clicks on the title row and the indicator column count as on the grid.
bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the header. A double click on the border between two
    // titles therefore does not fit the column to its contents, as QTableView would do.
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        host_.DoubleClicked();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so Qt's arrow-key navigation and keyboard search never run. A
    // key the host declines is left ignored and passes on to the parent widget.
    event->setAccepted(host_.GridKey(*event));
}

void GridView::inputMethodEvent(QInputMethodEvent* event)
{
    // While text is still being composed the commit string is empty, so the host receives only
    // finished text.
    if (!event->commitString().isEmpty())
        host_.TextCommitted(event->commitString());
    event->accept();
}

// Clicks move the current cell through the grid, never through Qt's own selection.
void GridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press below the last row or right of the last column yields an invalid index and leaves
    // the current cell where it is.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        host_.CellPressed(index.row(), index.column());
}

// The base version would extend the selection while the mouse is dragged.
void GridView::mouseMoveEvent(QMouseEvent*) {}

void GridView::mouseReleaseEvent(QMouseEvent*) {}

// As in Qt's own default, the double click's press counts as a press too: the current cell
// moves to the clicked one (if the first click has not done so) before the event.
void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    // A double click on empty space is still reported, although the press has moved nothing. Other
    // buttons do neither.
    if (event->button() == Qt::LeftButton)
        host_.DoubleClicked();
}

void GridView::updateEditorGeometries()
{
    // Qt repositions only editors it opened itself, so the host has to move the grid's cell
    // editor.
    QTableView::updateEditorGeometries();
    host_.PlaceEditor();
}

void GridView::changeEvent(QEvent* event)
{
    // The base class goes first, so the view has already adjusted to the new font when the host is
    // told.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        host_.FontChanged();
}

bool GridView::edit(const QModelIndex&, EditTrigger, QEvent*)
{
    // Requests to edit a cell through Qt pass through here, including direct calls that edit
    // triggers do not cover. Returning false means no delegate editor opens beside CellEditor.
    return false;
}

} // namespace tevrin::forms::grid_widgets
