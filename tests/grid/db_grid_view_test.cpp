// What the grid shows, double clicks anywhere in it, and columns in a dragged order.
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "grid_test_form.h"

namespace tevrin::grid_tests {

using testing_support::PressKey;
using testing_support::SpinEvents;
using testing_support::TypeText;
using Cells = std::vector<std::vector<std::string>>;

TEST_F(GridTest, ShowsTheStoredColumnsOnlyWithTitlesAndTheFirstRowCurrent)
{
    QTableView* view = View();
    // The query selects all fields, SQLID and ParentID among them, so a count of 2 shows that the
    // grid did not make a column per field. The header checks below need both columns, hence the
    // assert.
    ASSERT_EQ(Grid().ColumnCount(), 2);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "字典值一");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "字典值二");
    EXPECT_EQ(view->horizontalHeader()->sectionSize(0), 160);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 170);
    EXPECT_TRUE(view->horizontalHeader()->isVisible());
    EXPECT_TRUE(view->verticalHeader()->isVisible());
    EXPECT_TRUE(view->showGrid());
    EXPECT_EQ(Shown(), (Cells{{"男", "M"}, {"女", "F"}, {"未知", "U"}}));
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(CurrentFieldName(), "HG");
    EXPECT_EQ(view->currentIndex().row(), 0);

    // A reload shows the new rows with the first one current again.
    PressKey(Qt::Key_Down);
    // Together with the Down before it, this puts the current cell at row 1, column 1. After the
    // reload, a row of 0 and a column of 1 then show that only the row was reset.
    PressKey(Qt::Key_Tab);
    // The row goes straight into the database, past the open query, so it appears only after
    // OpenValues has closed and reopened it. SQLID 14 sorts after 13, which makes it display row
    // 3.
    Db().Insert(14, 1, "<b>粗</b>", "B");
    OpenValues();
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Shown()[3][0], "<b>粗</b>"); // plain text, never markup
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->currentIndex().column(), 1);
}

TEST_F(GridTest, FollowsTheDatasetWhenCodeMovesOrChangesIt)
{
    Query().Last();
    EXPECT_EQ(View()->currentIndex().row(), 2);
    Query().Append();
    // The appended row counts before it is posted: three stored rows plus the pending one. Cancel
    // then takes it away again, so nothing reaches the table.
    EXPECT_EQ(View()->model()->rowCount(), 4);
    EXPECT_EQ(View()->currentIndex().row(), 3);
    Query().FieldByName("HG")->SetAsString("码");
    EXPECT_EQ(Shown()[3][0], "码");
    Query().Cancel();
    EXPECT_EQ(View()->model()->rowCount(), 3);
    Query().Close();
    EXPECT_EQ(View()->model()->rowCount(), 0);
}

// Where a double click lands, and where the current cell is afterwards.
struct DoubleClickCase {
    // Picks the branch in the test that works out target and point, and forms the first part of
    // the generated test name, so it has to stay alphanumeric.
    const char* place;
    Qt::MouseButton button;
    // How often the grid's handler must have run: a count, so that an event raised twice for one
    // double click fails too.
    int clicks;
    int row;
    const char* field;
};

class GridDoubleClickTest : public GridTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(GridDoubleClickTest, RaisesOnDblClickForTheLeftButtonAnywhere)
{
    const DoubleClickCase& c = GetParam();
    QTableView* view = View();
    const std::string place = c.place;
    QWidget* target = view->viewport();
    QPoint at;
    if (place == "cell") {
        at = CellCenter(2, 1);
    } else if (place == "title") {
        target = view->horizontalHeader()->viewport();
        // Twenty pixels into the second title keeps the point off the section's edge, where a
        // header takes a press as the start of a resize.
        at = QPoint(view->horizontalHeader()->sectionViewportPosition(1) + 20, view->horizontalHeader()->height() / 2);
    } else if (place == "indicator") {
        target = view->verticalHeader()->viewport();
        // This is the indicator of row 2 while row 0 is current, so the expected row 0 shows that
        // a double click here leaves the current row alone.
        at = QPoint(view->verticalHeader()->width() / 2, view->verticalHeader()->sectionViewportPosition(2) + 3);
    } else if (place == "blank") {
        at = QPoint(20, view->verticalHeader()->sectionViewportPosition(2) + 80);
    } else if (place == "editor") {
        PressKey(Qt::Key_F2);
        // F2 opens the editor and gives it the focus. The assert below matters because otherwise
        // the click would go to whatever else had the focus, perhaps the grid itself, and the case
        // would prove nothing about the editor.
        target = QApplication::focusWidget();
        ASSERT_NE(dynamic_cast<QLineEdit*>(target), nullptr);
        at = target->rect().center();
    }
    if (place == "cell" || place == "blank") {
        // Checks the pixel arithmetic: a "cell" point must hit a cell, and a "blank" point, 80
        // pixels below the top of the last row, must hit none.
        ASSERT_EQ(view->indexAt(at).isValid(), place == "cell");
    }
    // Through the window, as the system delivers a double click: press, release, press, release.
    QWindow* window = Form().Widget()->windowHandle();
    // The point is relative to the target, so mapTo turns it into the form's coordinates. Sending
    // it to the window leaves it to Qt to find the widget underneath.
    QTest::mouseDClick(window, c.button, Qt::NoModifier, target->mapTo(Form().Widget(), at));
    SpinEvents(5);
    EXPECT_EQ(Form().double_clicks, c.clicks);
    EXPECT_EQ(CurrentRow(), c.row);
    EXPECT_EQ(CurrentFieldName(), c.field);
}

INSTANTIATE_TEST_SUITE_P(Places, GridDoubleClickTest,
                         ::testing::Values(DoubleClickCase{"cell", Qt::LeftButton, 1, 2, "BHG"},
                                           DoubleClickCase{"title", Qt::LeftButton, 1, 0, "HG"},
                                           DoubleClickCase{"indicator", Qt::LeftButton, 1, 0, "HG"},
                                           DoubleClickCase{"blank", Qt::LeftButton, 1, 0, "HG"},
                                           DoubleClickCase{"editor", Qt::LeftButton, 1, 0, "HG"},
                                           DoubleClickCase{"cell", Qt::RightButton, 0, 0, "HG"}),
                         [](const auto& info) {
                             // GoogleTest needs distinct names within a suite. The button suffix
                             // separates the two cell cases, as "cellLeft" and "cellRight".
                             return std::string(info.param.place) +
                                    (info.param.button == Qt::LeftButton ? "Left" : "Right");
                         });

TEST_F(GridTest, AClickOnATitleNeitherSortsNorMoves)
{
    // Starting from row 1 makes a jump back to the first row visible. The click lands on the BHG
    // title, so sorting would show up as F, M, U in place of M, F, U, and a move as a change of
    // field.
    PressKey(Qt::Key_Down);
    QHeaderView* titles = View()->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(titles->sectionViewportPosition(1) + 20, titles->height() / 2));
    SpinEvents(5);
    EXPECT_EQ(Shown(), (Cells{{"男", "M"}, {"女", "F"}, {"未知", "U"}}));
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(CurrentFieldName(), "HG");
}

TEST_F(GridTest, ColumnsDraggedIntoTheOtherOrderKeepTheSelectedFieldRight)
{
    QHeaderView* titles = View()->horizontalHeader();
    QWidget* bar = titles->viewport();
    const int y = titles->height() / 2;
    const QPoint from(titles->sectionViewportPosition(0) + 40, y);
    // The drop point lies well past the middle of the second title. With widths of 160 and 170 and
    // no scrolling, the drag runs from x = 40 to x = 160 + 170 - 10 = 320.
    const QPoint to(titles->sectionViewportPosition(1) + titles->sectionSize(1) - 10, y);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    // A header starts to drag only once the pressed mouse has moved some distance, so the way is
    // split into ten moves, here of 28 pixels each.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(bar, from + (to - from) * step / 10);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    SpinEvents(5);

    // Columns are numbered by their shown position, so the drag itself renumbers them. The checks
    // below build on the swap, hence the assert.
    ASSERT_EQ(Grid().Columns(0)->FieldName(), "BHG");
    EXPECT_EQ(Grid().Columns(1)->FieldName(), "HG");
    EXPECT_EQ(Grid().Columns(1)->Index(), 1);
    EXPECT_EQ(Shown()[0], (std::vector<std::string>{"M", "男"}));
    // The current cell stayed in the HG column, which now stands second.
    EXPECT_EQ(Grid().SelectedIndex(), 1);
    EXPECT_EQ(CurrentFieldName(), "HG");
    // ClickCell takes a shown position as well, so column 0 is BHG now.
    ClickCell(1, 0);
    EXPECT_EQ(CurrentFieldName(), "BHG");
    EXPECT_EQ(Grid().SelectedIndex(), 0);
    PressKey(Qt::Key_Tab); // Tab follows the shown order
    EXPECT_EQ(CurrentFieldName(), "HG");
    EXPECT_EQ(CurrentRow(), 1);
    Grid().SetSelectedIndex(0);
    EXPECT_EQ(CurrentFieldName(), "BHG");
}

TEST_F(GridTest, ColumnWidthsFollowTheUser)
{
    // Widths travel both ways: a resize in the header reaches the column object, and SetWidth on a
    // column reaches the header.
    View()->horizontalHeader()->resizeSection(0, 90);
    EXPECT_EQ(Grid().Columns(0)->Width(), 90);
    Grid().Columns(1)->SetWidth(120);
    EXPECT_EQ(View()->horizontalHeader()->sectionSize(1), 120);
}

TEST_F(GridTest, TheCellEditorStandsOverTheCurrentCell)
{
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Tab);
    // Typing opens the editor without F2, at row 1, column 1, where Down and Tab have put the
    // current cell.
    TypeText("位");
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(dynamic_cast<QLineEdit*>(editor), nullptr);
    // visualRect is in viewport coordinates and geometry is relative to the editor's parent, so
    // the two match only if both share the same origin.
    const QRect cell = View()->visualRect(View()->model()->index(1, 1));
    EXPECT_EQ(editor->geometry(), cell);
    // Narrowing the first column from 160 to 100 shifts the cell 60 pixels to the left, and the
    // open editor has to move with it.
    View()->horizontalHeader()->resizeSection(0, 100);
    EXPECT_EQ(editor->geometry(), View()->visualRect(View()->model()->index(1, 1)));
}

TEST_F(GridTest, ALargeQueryShowsItsRowsWithoutAWidgetPerRow)
{
    // Adds SQLIDs 100 to 100099, clear of the fixture's own ids. These 100000 rows and the three
    // stored ones give 100003, with the last at index 100002.
    Db().Exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 100099) "
              "INSERT INTO S_SysDict (SQLID, ParentID, HG, BHG) SELECT i, 1, 'v' || i, 'w' || i FROM n");
    OpenValues();
    EXPECT_EQ(View()->model()->rowCount(), 100003);
    PressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(), 100002);
    EXPECT_EQ(Shown().back(), (std::vector<std::string>{"v100099", "w100099"}));
    // Moving to the last row must also scroll it into view, since the current row alone says
    // nothing about what is visible.
    EXPECT_TRUE(View()->viewport()->rect().intersects(View()->visualRect(View()->currentIndex())));
    // The limit only has to be far below the row count: it leaves room for the view's own headers
    // and scroll bars, while a widget for each row would exceed it at once.
    EXPECT_LT(View()->findChildren<QWidget*>().size(), 40);
}

} // namespace tevrin::grid_tests
