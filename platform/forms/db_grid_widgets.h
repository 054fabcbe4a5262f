#pragma once
// Internal to the class library: the Qt side of the data-aware grid. The widgets only
// draw and pass the user's input on; what a key or a click does is the grid's (GridHost).
#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qstring.h>
#include <QtWidgets/qheaderview.h>
#include <QtWidgets/qlineedit.h>
#include <QtWidgets/qtableview.h>

class QKeyEvent;

namespace tevrin::forms::grid_widgets {

// What the indicator column shows beside a row.
enum class RowMark { None, Current, Editing, Inserting };

class GridHost {
public:
    virtual int ShownRowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    virtual QString Title(int column) const = 0;
    virtual RowMark Mark(int row) const = 0;
    // A key that reached the grid (or that the cell editor handed on): whether it was taken.
    virtual bool GridKey(const QKeyEvent& event) = 0;
    // A key in the cell editor: true when the grid dealt with it, false to let the editor.
    virtual bool EditorKey(const QKeyEvent& event) = 0;
    // The editor's text changed by the user's typing or pasting.
    virtual void EditorEdited() = 0;
    // Text from an input method committed while the grid itself has the focus.
    virtual void TextCommitted(const QString& text) = 0;
    virtual void CellPressed(int row, int column) = 0;
    virtual void DoubleClicked() = 0;
    virtual void PlaceEditor() = 0;
    virtual void ColumnResized(int column, int width) = 0;
    // The grid's font changed (the window's font reaches it after it is made).
    virtual void FontChanged() = 0;

protected:
    ~GridHost() = default;
};

// Rows and columns as the grid last announced them; cells are read on demand.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(GridHost& host, QObject* parent) : QAbstractTableModel(parent), host_(host) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    void CellsChanged();
    void TitlesChanged();

private:
    GridHost& host_;
};

// The indicator column: a mark beside the current row.
class IndicatorHeader : public QHeaderView {
public:
    IndicatorHeader(GridHost& host, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

private:
    GridHost& host_;
};

// The cell editor: a plain line editor over the current cell.
class CellEditor : public QLineEdit {
public:
    CellEditor(GridHost& host, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    GridHost& host_;
};

class GridView : public QTableView {
public:
    explicit GridView(GridHost& host);
    GridModel* Model() const { return model_; }
    IndicatorHeader* Indicator() const { return indicator_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateEditorGeometries() override;
    void changeEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    GridHost& host_;
    GridModel* model_;
    IndicatorHeader* indicator_;
};

// Keys that must come to the grid as key presses rather than serve a window's shortcut.
bool GridTakesShortcut(const QKeyEvent& event);

} // namespace tevrin::forms::grid_widgets
