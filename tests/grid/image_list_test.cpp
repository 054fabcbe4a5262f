// The image list: images at the list's size with their transparency.
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include "grid_test_form.h"

namespace tevrin::grid_tests {

namespace {

// The list is made with owner as its owner and is never freed by itself; only owner is freed. Keep
// owner declared before images, since members are initialised in the order of their declaration.
struct ImageListHolder {
    core::TComponent* owner = new core::TComponent(nullptr);
    forms::TImageList* images = new forms::TImageList(owner);
    ~ImageListHolder() { core::TObject::Free(owner); }
};

// Opaque inside the 16x16 square in the middle, transparent around it.
void ExpectSquareShape(const QPixmap& pixmap, int scale)
{
    // Whatever format the pixmap has, ARGB32 gives each pixel an alpha byte that qAlpha can read.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Left of the square at half its height: at scale 1 the square covers 8 to 23, at scale 2 it
    // covers 16 to 47 and the point is (8, 32).
    EXPECT_EQ(qAlpha(image.pixel(4 * scale, 16 * scale)), 0);
    EXPECT_EQ(qAlpha(image.pixel(16 * scale, 16 * scale)), 255);
    EXPECT_EQ(image.pixelColor(16 * scale, 16 * scale), QColor("#3A6FC4"));
}

} // namespace

TEST_F(GridTest, TheLayoutsImageListHoldsItsIconAt32By32WithItsMask)
{
    forms::TImageList& images = *Form().ImageList1;
    // An assertion, because Image(0) on an empty list throws.
    ASSERT_EQ(images.Count(), 1);
    EXPECT_EQ(images.Width(), 32);
    EXPECT_EQ(images.Image(0).size(), QSize(32, 32));
    ExpectSquareShape(images.Image(0), 1);
}

TEST(ImageList, AnImageWithASeparateMaskIsTransparentWhereTheMaskIsWhite)
{
    ImageListHolder holder;
    holder.images->SetWidth(32);
    holder.images->SetHeight(32);
    // AddFromResource returns the index of the new image, so the two calls give 0 and 1.
    EXPECT_EQ(holder.images->AddFromResource(":/grid_tests/icons/item_plain.xpm", ":/grid_tests/icons/item_mask.xpm"), 0);
    ExpectSquareShape(holder.images->Image(0), 1);
    // Without the mask the white ground is opaque.
    EXPECT_EQ(holder.images->AddFromResource(":/grid_tests/icons/item_plain.xpm"), 1);
    EXPECT_EQ(qAlpha(holder.images->Image(1).toImage().pixel(0, 0)), 255);
}

TEST(ImageList, ImagesAreShownAtTheListsSizeWhateverTheOrderOfSettings)
{
    ImageListHolder holder;
    // Added before any size is set, so the list has to rescale an image it already holds: first
    // 16x16 by default, then 64x64.
    holder.images->AddFromResource(":/grid_tests/icons/item.xpm");
    EXPECT_EQ(holder.images->Image(0).size(), QSize(16, 16));
    holder.images->SetWidth(64);
    holder.images->SetHeight(64);
    EXPECT_EQ(holder.images->Image(0).size(), QSize(64, 64));
    ExpectSquareShape(holder.images->Image(0), 2);
}

TEST(ImageList, BadPathsAndIndexesAreClearErrors)
{
    ImageListHolder holder;
    try {
        holder.images->AddFromResource(":/grid_tests/icons/missing.png");
        // ADD_FAILURE does not leave the test, so the checks below still run.
        ADD_FAILURE() << "a missing image was accepted";
    } catch (const core::EInvalidOperation& error) {
        EXPECT_NE(std::string(error.what()).find(":/grid_tests/icons/missing.png"), std::string::npos);
    }
    EXPECT_THROW(holder.images->Image(0), core::EInvalidOperation);
    EXPECT_THROW(holder.images->SetWidth(0), core::EInvalidOperation);
    // The failed add has left no empty entry behind.
    EXPECT_EQ(holder.images->Count(), 0);
}

} // namespace tevrin::grid_tests
