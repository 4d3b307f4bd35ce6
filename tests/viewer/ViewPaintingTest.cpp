// The painted view, grabbed from the offscreen widget.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <mutex>
#include <QPixmap>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"
#include "viewer/SpreadLayout.h"

namespace {

QImage Grab(CLumenpaneCtrlView* view) { return view->grab().toImage().convertToFormat(QImage::Format_RGB888); }

bool IsColour(const QImage& image, int x, int y, int r, int g, int b) {
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) == r && qGreen(pixel) == g && qBlue(pixel) == b;
}

// Whether the painted area at `origin` holds the shown image pixel for pixel.
bool PaintedExactly(const QImage& painted, const RgbImage* shown, PixelPoint origin) {
    for (int row = 0; row < shown->nHeight; ++row) {
        const unsigned char* p = shown->pData + 3 * static_cast<size_t>(shown->nHeight - 1 - row) * shown->nWidth;
        for (int column = 0; column < shown->nWidth; ++column, p += 3)
            if (!IsColour(painted, origin.x + column, origin.y + row, p[2], p[1], p[0])) return false;
    }
    return true;
}

}  // namespace

TEST(ViewPainting, WithoutDocumentTheViewIsBackground) {
    HostedView host;
    const QImage painted = Grab(host.view);
    ASSERT_FALSE(painted.isNull());
    for (int y = 0; y < painted.height(); y += 37)
        for (int x = 0; x < painted.width(); x += 41) ASSERT_TRUE(IsColour(painted, x, y, 128, 128, 128));
}

// The first spread of a two-page sample, painted; `shown` is a copy of its picture.
class ViewPaintingSample : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("lizard2007.djvu")), 0);
        ASSERT_TRUE(WaitForPicture(view));
        shown = CopyShownImage(view);
        ASSERT_NE(shown, nullptr);
        R = view->m_state.m_rcView.Load();
        origin = spread::ShownImageOrigin(R, false, shown->nWidth, shown->nHeight, 0, 0);
    }
    void TearDown() override { FreeRgbImage(shown); }

    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    RgbImage* shown = nullptr;
    PixelRect R;
    PixelPoint origin;
};

TEST_F(ViewPaintingSample, SpreadMarginsAndBookmarkMarker) {

    host.tree->m_nSelectedPage = 1;
    QImage painted = Grab(view);
    EXPECT_EQ(painted.width(), view->width());
    // The image where the layout puts it; grey margins on every side.
    ASSERT_GT(origin.x, 0);
    ASSERT_GT(origin.y, 0);
    const spread::Marker marker =
        spread::BookmarkMarker(R, origin, shown->nWidth, shown->nHeight, 0, 2, 1);
    ASSERT_EQ(marker.action, spread::MarkerAction::Draw);
    EXPECT_TRUE(IsColour(painted, origin.x - 1, origin.y + 5, 128, 128, 128));
    EXPECT_TRUE(IsColour(painted, origin.x + shown->nWidth, origin.y + 5, 128, 128, 128));
    EXPECT_TRUE(IsColour(painted, origin.x + 5, origin.y + shown->nHeight, 128, 128, 128));
    EXPECT_TRUE(IsColour(painted, 0, 0, 128, 128, 128));
    EXPECT_TRUE(IsColour(painted, painted.width() - 1, painted.height() - 1, 128, 128, 128));
    // The yellow marker across the top edge of page 1, the right half.
    EXPECT_EQ((marker.rect.left + marker.rect.right) / 2, origin.x + 3 * shown->nWidth / 4);
    for (int y = marker.rect.top; y < marker.rect.bottom; ++y)
        for (int x = marker.rect.left; x < marker.rect.right; ++x) ASSERT_TRUE(IsColour(painted, x, y, 255, 255, 0));
    EXPECT_TRUE(IsColour(painted, marker.rect.left - 1, marker.rect.top, 128, 128, 128));
    EXPECT_EQ(host.tree->m_nSelectedPage, 1);

    // Below the marker the picture is the shown image, pixel for pixel.
    RgbImage* below = CopyRgbImage(shown);
    const int markerRows = marker.rect.bottom - origin.y;
    below->nHeight -= markerRows;  // drop the top rows, which are stored last
    EXPECT_TRUE(PaintedExactly(painted, below, PixelPoint{origin.x, origin.y + markerRows}));
    FreeRgbImage(below);

    // A selection off the spread (blank, 1) is dropped and no marker is painted.
    host.tree->m_nSelectedPage = 2;
    painted = Grab(view);
    EXPECT_EQ(host.tree->m_nSelectedPage, -1);
    EXPECT_TRUE(IsColour(painted, marker.rect.left + 2, marker.rect.top + 2, 128, 128, 128));
    EXPECT_TRUE(PaintedExactly(painted, shown, origin));
}

// A picture that a worker puts in place without its paint image is still
// painted from its own rows, the bottom row at the bottom.
TEST_F(ViewPaintingSample, PictureWithoutPaintImageIsPaintedFromItsRows) {
    // Rows of distinct colours, so that an upside-down picture shows.
    for (int row = 0; row < shown->nHeight; ++row)
        std::fill_n(shown->pData + 3 * static_cast<size_t>(row) * shown->nWidth, 3 * shown->nWidth,
                    static_cast<unsigned char>(row % 251));
    RgbImage* placed = CopyRgbImage(shown);
    {
        std::lock_guard<std::mutex> lock(view->m_state.m_shownLock);
        FreeRgbImage(view->m_state.m_pShownImage);
        view->m_state.m_pShownImage = placed;
    }
    EXPECT_TRUE(PaintedExactly(Grab(view), shown, origin));
}

// After a page move the render workers put each page straight into the
// spread's picture and its paint image; both must be the two pages side by
// side, left page on the left, as joining them would give.
TEST(ViewPainting, SpreadsFilledByTheRenderWorkersAreTheirPagesSideBySide) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    view->m_turn.m_bAnimate = 0;
    for (int move = 0; move < 3; ++move) {
        SCOPED_TRACE("move " + std::to_string(move + 1));
        view->OnNextPage();
        ASSERT_TRUE(WaitForPicture(view));
        RgbImage* shown = CopyShownImage(view);
        ASSERT_NE(shown, nullptr);
        RgbImage* joined = JoinImages(view->m_state.m_pLeftImage, view->m_state.m_pRightImage);
        ASSERT_NE(joined, nullptr);
        ASSERT_EQ(shown->nWidth, joined->nWidth);
        ASSERT_EQ(shown->nHeight, joined->nHeight);
        EXPECT_TRUE(std::equal(shown->pData, shown->pData + 3 * shown->nWidth * shown->nHeight, joined->pData));
        const PixelPoint origin =
            spread::ShownImageOrigin(view->m_state.m_rcView.Load(), false, shown->nWidth, shown->nHeight, 0, 0);
        EXPECT_TRUE(PaintedExactly(Grab(view), shown, origin));
        FreeRgbImage(joined);
        FreeRgbImage(shown);
    }
}
