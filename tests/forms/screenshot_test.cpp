// A picture of the test window with its Chinese captions, saved as PNG and checked to
// show more than a blank surface.
#include <set>

#include <QImage>
#include <QPixmap>
#include <QtTest/QTest>

#include "test_form.h"
#include "tests/support/temp_dir.h"

namespace tevrin::forms_tests {
namespace {

TEST_F(FormTest, AScreenshotOfTheWindowShowsItsControlsAndCaptions)
{
    ShowForm();
    testing_support::TempDir dir;
    std::string path = dir.File("test_form.png");
    ASSERT_TRUE(form_->Widget()->grab().save(QString::fromStdString(path), "PNG"));

    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form_->Widget()->size() * form_->Widget()->devicePixelRatioF());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 5u) << "the picture is (nearly) one colour";

    // The button's caption draws dark text pixels inside the button.
    QRect button = form_->BtnOk->Widget()->geometry().translated(
        form_->BtnOk->Widget()->parentWidget()->mapTo(form_->Widget(), QPoint(0, 0)));
    int dark = 0;
    for (int y = button.top() + 4; y < button.bottom() - 4; ++y)
        for (int x = button.left() + 4; x < button.right() - 4; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 20) << "no caption text in the button";
}

} // namespace
} // namespace tevrin::forms_tests
