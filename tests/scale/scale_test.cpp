// The dictionary window under a 2x scale factor (QT_SCALE_FACTOR=2, offscreen): the same
// layout as at 1x, twice as large in device pixels, with nothing cut. A screenshot of the
// window is kept in the test's output folder.
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>

#include "tests/dictionary/window_fixture.h"

namespace tevrin::testing_support {
namespace {

using dictionary::TfmSysDict;

// Converts design pixels at 1x to device pixels. It has to match the QT_SCALE_FACTOR the test is
// started with, which SetUp checks.
constexpr double kScale = 2.0;

// A control's rectangle in device pixels, relative to `reference` (both widgets of one window).
QRect DeviceRect(const forms::TControl& control, const QWidget* reference)
{
    const QWidget* widget = control.Widget();
    // mapTo needs `reference` to be the widget itself or one of its ancestors.
    const QPoint at = widget->mapTo(reference, QPoint(0, 0));
    // Position and size are both multiplied before rounding: a control at (90, 377) of size 80 by
    // 23 gives (180, 754, 160, 46) at a ratio of 2.
    const qreal ratio = widget->devicePixelRatioF();
    return QRect(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(widget->width() * ratio),
                 qRound(widget->height() * ratio));
}

// Takes the 1x design rectangle and gives what DeviceRect should measure: (2, 377, 80, 23) becomes
// (4, 754, 160, 46).
QRect Twice(int left, int top, int width, int height)
{
    return QRect(qRound(left * kScale), qRound(top * kScale), qRound(width * kScale), qRound(height * kScale));
}

// What the button shows: its caption without the accelerator marks.
QString ShownText(const QPushButton& button)
{
    // Qt does not draw the mark as a character, so leaving it in would make the measured caption
    // wider than the painted one.
    QString text = button.text();
    return text.remove('&');
}

// The box around the caption's dark pixels in a picture of the button (empty if none).
QRect CaptionPixels(const QImage& image)
{
    // A null rectangle united with a pixel gives just that pixel, so the box starts at the first
    // dark pixel and stays empty when there is none.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as dark only when all three channels are below 80, so a saturated
            // colour or the pale edge of a smoothed glyph is left out.
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Opens the dictionary window on sample data for each test. A wrong scale factor fails an ASSERT
// in SetUp, and GoogleTest then skips the test body, so no size is compared at the wrong scale.
class ScaledWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.FillSample();
        form = &w.Open(0);
        ASSERT_DOUBLE_EQ(form->Widget()->devicePixelRatioF(), kScale)
            << "run with QT_SCALE_FACTOR=2 (the test's CTest environment sets it)";
    }

    WindowFixture w;
    TfmSysDict* form = nullptr;
};

TEST_F(ScaledWindow, ScreenshotIsTheWindowAtTwiceItsSize)
{
    QWidget* window = form->Widget();
    // grab() paints the window into a pixmap counted in device pixels, while width() and height()
    // of the widget stay in 1x units; hence the factor in the checks below.
    const QPixmap shot = window->grab();
    EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), kScale);
    EXPECT_EQ(shot.width(), qRound(window->width() * kScale));
    EXPECT_EQ(shot.height(), qRound(window->height() * kScale));
    EXPECT_EQ(window->width(), form->ClientWidth());
    EXPECT_EQ(window->height(), form->ClientHeight());

    const QString folder = QStringLiteral(TEVRIN_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists, so repeated runs simply replace the
    // picture.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/dictionary_window_2x.png";
    ASSERT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    // Reading the file back shows that the PNG on disk holds all device pixels and not a 1x copy.
    const QImage saved(file);
    EXPECT_EQ(saved.size(), shot.size());
}

TEST_F(ScaledWindow, ListGridAndButtonBarKeepTheirDesignProportions)
{
    const QWidget* panel = form->Panel4->Widget();
    struct Case {
        const char* name;
        const forms::TControl* control;
        QRect device;
    };
    // The parts fill the panel without gaps: 180 + 6 + 458 is its width of 644, and 367 + 41 its
    // height of 408. The buttons stand 10 px below the top of Panel6, so seen from Panel4 their
    // top is 367 + 10.
    const Case cases[] = {
        {"Panel4", form->Panel4, Twice(0, 0, 644, 408)},
        {"LVCatalog", form->LVCatalog, Twice(0, 0, 180, 367)},
        {"Splitter2", form->Splitter2, Twice(180, 0, 6, 367)},
        {"DBGrid1", form->DBGrid1, Twice(186, 0, 458, 367)},
        {"Panel6", form->Panel6, Twice(0, 367, 644, 41)},
        {"BtnAddType", form->BtnAddType, Twice(2, 367 + 10, 80, 23)},
        {"BtnDelType", form->BtnDelType, Twice(90, 367 + 10, 80, 23)},
        {"BtnAddRec", form->BtnAddRec, Twice(190, 367 + 10, 80, 23)},
        {"BtnDelRec", form->BtnDelRec, Twice(278, 367 + 10, 80, 23)},
        {"BtnSelect", form->BtnSelect, Twice(458, 367 + 10, 80, 23)},
        {"BtnClose", form->BtnClose, Twice(563, 367 + 10, 75, 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceRect(*c.control, panel), c.device);
        // The control paints at that size too.
        EXPECT_EQ(c.control->Widget()->grab().size(), c.device.size());
    }
    // The page fills the window's client area, twice as large.
    const QRect page = DeviceRect(*form->PageControl1, form->Widget());
    EXPECT_EQ(page, Twice(0, 0, 652, 435));
}

TEST_F(ScaledWindow, SixButtonsStandInOneRowWithNoCaptionCut)
{
    // The array lists the buttons from left to right, and the overlap check in the loop relies on
    // that order.
    const forms::TButton* buttons[] = {form->BtnAddType, form->BtnDelType, form->BtnAddRec,
                                       form->BtnDelRec,  form->BtnSelect,  form->BtnClose};
    const QWidget* bar = form->Panel6->Widget();
    // Starting at -1 lets a first button stand at position 0.
    int previous_right = -1;
    for (const forms::TButton* button : buttons) {
        auto* push = dynamic_cast<QPushButton*>(button->Widget());
        ASSERT_NE(push, nullptr) << button->Name();
        SCOPED_TRACE(ShownText(*push).toStdString());
        EXPECT_TRUE(push->isVisible());
        const QRect rect = DeviceRect(*button, bar);
        EXPECT_EQ(rect.top(), qRound(10 * kScale));
        EXPECT_GT(rect.left(), previous_right) << "buttons overlap";
        // QRect::right() is the last pixel inside, left + width - 1. The first button spans 4 to
        // 163, and the next one, starting at 180, passes.
        previous_right = rect.right();

        // The caption fits between the button's margins, by its font's metrics...
        const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
        // Text width, margin and button width are all in 1x units here, so no scale factor is
        // applied. The picture below is in device pixels, so its limits are scaled.
        const int text_width = push->fontMetrics().horizontalAdvance(ShownText(*push));
        EXPECT_LE(text_width + 2 * margin, push->width())
            << "caption " << text_width << " px plus margins " << 2 * margin << " px in a " << push->width()
            << " px button";
        EXPECT_EQ(push->font().pixelSize(), 12) << "the window's font, 12 px at 1x";
        // ...and in the picture: its dark pixels lie inside the button, clear of the frame.
        const QImage picture = push->grab().toImage();
        // For a button 160 device pixels wide, the caption has to lie between columns 4 and 155: 2
        // px at 1x are kept clear on either side.
        const QRect caption = CaptionPixels(picture);
        ASSERT_FALSE(caption.isEmpty()) << "no caption painted";
        EXPECT_GE(caption.left(), qRound(2 * kScale));
        EXPECT_LE(caption.right(), picture.width() - 1 - qRound(2 * kScale));
        EXPECT_GE(caption.top(), qRound(2 * kScale));
        EXPECT_LE(caption.bottom(), picture.height() - 1 - qRound(2 * kScale));
    }
}

TEST_F(ScaledWindow, TabAndCategoryCaptionsAreNotCut)
{
    // The tab bar is an inner child of the page control's Qt widget, so it is looked up there.
    const auto* tabs = form->PageControl1->Widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_GE(tabs->tabRect(0).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(0)));

    const auto* view = dynamic_cast<const QAbstractItemView*>(form->LVCatalog->Widget());
    ASSERT_NE(view, nullptr);
    const QRect viewport = view->viewport()->rect();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        const QString caption = index.data().toString();
        SCOPED_TRACE(caption.toStdString());
        // visualRect uses the viewport's coordinates, so an item scrolled or laid out beyond the
        // visible area fails the containment check.
        const QRect item = view->visualRect(index);
        EXPECT_TRUE(viewport.contains(item)) << "item outside the list";
        EXPECT_GE(item.width(), view->fontMetrics().horizontalAdvance(caption));
        EXPECT_GE(item.height(), 32 + view->fontMetrics().height()) << "room for the 32x32 icon and the caption";
    }
}

} // namespace
} // namespace tevrin::testing_support
