// Zoom, fit and the click zoom on an open document.

#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"
#include "viewer/SpreadLayout.h"

namespace {

// Builds a fresh two-page DjVu document with pages of the given pixel size. If the build fails,
// the test records the failure but the path is still returned, so the caller's OpenLocalFile
// assert fails next.
std::string SmallPagesDocument(int width, int height) {
    const std::string path = fixtures::FreshTestFolder("zoom-small") + "/small.djvu";
    fixtures::DjvuDocRecipe recipe;
    recipe.pages = 2;
    recipe.width = width;
    recipe.height = height;
    EXPECT_TRUE(fixtures::MakeDjvuDocument(path, recipe));
    return path;
}

// True while the view's display worker is running. The tests use it to show that a refused zoom
// step started no redraw.
bool DisplayRunning(CLumenpaneCtrlView* view) { return view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread); }

}  // namespace

// With no document open, three of the four commands show the message under the viewer's caption
// and ToggleZoomAt shows none, so exactly three texts are expected.
TEST(ViewZoom, CommandsWithoutDocumentSayItOrStaySilent) {
    platform::ScriptedDialogs dialogs;
    HostedView host;
    host.view->OnZoomIn();
    host.view->OnZoomOut();
    host.view->OnFitPage();
    host.view->ToggleZoomAt(10, 10);
    const auto texts = dialogs.MessageTexts();
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& text : texts) EXPECT_EQ(text, "Please Open Djvu file");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Djvu Lumenpane");
}

TEST(ViewZoom, StepsInOutAndBackToFit) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    CViewerState& s = view->m_state;
    // The fitted width is saved before any step, because OnFitPage must restore it later and the
    // first step in is computed from the effective zoom of this fitted width.
    const int fittedWidth = s.m_nDisplayWidth;
    const int effective = spread::EffectiveZoom(fittedWidth, s.m_nPageWidth100);

    view->OnZoomIn();
    EXPECT_EQ(s.m_nZoom, spread::ZoomInStep(effective).level);
    // The display worker may already have cut a width that is not zoomed to a multiple of 4.
    EXPECT_EQ(spread::CutToMultipleOf4(s.m_nDisplayWidth),
              spread::CutToMultipleOf4(spread::ZoomPageSize(s.m_nZoom, s.m_nPageWidth100, s.m_nPageHeight100).width));
    ASSERT_TRUE(WaitForPicture(view));
    // Once the zoomed picture is shown, the view must again accept input.
    EXPECT_EQ(view->m_bInputReady.load(), 1);
    view->OnZoomIn();
    ASSERT_TRUE(WaitForPicture(view));
    ASSERT_EQ(s.m_bZoomed.load(), 1);
    // Zoomed, the picture is the visible part of the spread, a multiple of 4 wide.
    RgbImage* shown = CopyShownImage(view);
    ASSERT_NE(shown, nullptr);
    const int vw = s.m_rcView.Width();
    // A zoomed spread is two pages wide, so the picture is the smaller of the view width and the
    // spread width, cut to a multiple of 4. For example, a 1003-pixel view over two 600-pixel
    // pages gives min(1003, 1200) = 1003, which is cut to 1000.
    EXPECT_EQ(shown->nWidth, spread::CutToMultipleOf4(std::min(vw, 2 * s.m_nDisplayWidth.load())));
    EXPECT_EQ(shown->nHeight, s.m_rcView.Height());
    EXPECT_LE(s.m_nScrollX.load(), s.m_nMaxScrollX);
    EXPECT_LE(s.m_nScrollY.load(), s.m_nMaxScrollY);
    FreeRgbImage(shown);

    const int zoomed = s.m_nZoom;
    view->OnZoomOut();
    EXPECT_EQ(s.m_nZoom, spread::ZoomOutStep(zoomed).level);
    ASSERT_TRUE(WaitForPicture(view));

    view->OnFitPage();
    ASSERT_TRUE(WaitForPicture(view));
    // Zoom level 0 means fit mode, with no horizontal scroll and the unzoomed picture path.
    EXPECT_EQ(s.m_nZoom, 0);
    EXPECT_EQ(s.m_nDisplayWidth, fittedWidth);
    EXPECT_EQ(s.m_nScrollX.load(), 0);
    EXPECT_EQ(s.m_bZoomed.load(), 0);
}

TEST(ViewZoom, CapAndFloorLeaveTheViewAsItIs) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    // Pages so small that the fitted spread is above 400 %.
    ASSERT_EQ(view->OpenLocalFile(SmallPagesDocument(64, 48)), 0);
    ASSERT_TRUE(WaitForPicture(view));
    CViewerState& s = view->m_state;
    // The fitted scale of these 64-pixel pages exceeds the 400 cap, so zooming in must leave the
    // level, the width and the display worker untouched.
    ASSERT_GT(spread::EffectiveZoom(s.m_nDisplayWidth, s.m_nPageWidth100), 400);
    const int fittedWidth = s.m_nDisplayWidth;
    view->OnZoomIn();
    EXPECT_EQ(s.m_nZoom, 0);
    EXPECT_EQ(s.m_nDisplayWidth, fittedWidth);
    EXPECT_FALSE(DisplayRunning(view));

    // Down to the floor, then once more.
    for (int i = 0; i < 12 && s.m_nZoom != 25; ++i) {
        view->OnZoomOut();
        ASSERT_TRUE(WaitForPicture(view));
    }
    ASSERT_EQ(s.m_nZoom, 25);
    const int floorWidth = s.m_nDisplayWidth;
    // At the floor of 25, another step out changes nothing and starts no redraw.
    view->OnZoomOut();
    EXPECT_EQ(s.m_nZoom, 25);
    EXPECT_EQ(s.m_nDisplayWidth, floorWidth);
    EXPECT_FALSE(DisplayRunning(view));
}

TEST(ViewZoom, ClickZoomFillsTheWidthAndClicksBack) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu2spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    CViewerState& s = view->m_state;
    const int fittedWidth = s.m_nDisplayWidth;
    const int vw = s.m_rcView.Width();

    // Top-right cell: the right page's right edge and the top stay in view.
    view->ToggleZoomAt(vw - 5, 5);
    // The click zoom sets the display width to the view width minus 10. A click near the right
    // edge scrolls fully right, and a click near the top keeps the vertical scroll at 0.
    EXPECT_EQ(s.m_nDisplayWidth, vw - 10);
    EXPECT_EQ(s.m_nScrollX.load(), s.m_nMaxScrollX);
    EXPECT_EQ(s.m_nScrollY.load(), 0);
    EXPECT_GT(s.m_nZoom, 0);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s.m_bZoomed.load(), 1) << s.m_nDisplayWidth << "x" << s.m_nDisplayHeight << " in " << vw << "x" << s.m_rcView.Height();

    // A second click, wherever it lands, returns to fit mode and the saved fitted width.
    view->ToggleZoomAt(5, 5);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s.m_nZoom, 0);
    EXPECT_EQ(s.m_nDisplayWidth, fittedWidth);
}

TEST(ViewZoom, TinyPagesAndWindowsNeverDivideByZero) {
    HostedView host(300, 200);
    CLumenpaneCtrlView* view = host.view;
    // Two pixels wide at 300 dpi: less than one pixel at 100 dpi.
    ASSERT_EQ(view->OpenLocalFile(SmallPagesDocument(2, 2)), 0);
    ASSERT_TRUE(WaitForPicture(view));
    // A page narrower than one pixel at 100 dpi still gets a width of at least 1, so zoom ratios
    // built on it have a nonzero divisor.
    EXPECT_GE(view->m_state.m_nPageWidth100, 1);
    view->ToggleZoomAt(3, 3);
    ASSERT_TRUE(WaitForPicture(view));
    view->OnZoomOut();
    ASSERT_TRUE(WaitForPicture(view));
    view->OnFitPage();
    ASSERT_TRUE(WaitForPicture(view));
    host.frame->resize(60, 40);
    Pump(20);
    // Layout, fit and scroll limits are recomputed for the 60x40 window before the last click and
    // step. These only need to finish with a picture.
    view->ComputeSpreadLayout();
    view->ApplyFitRule();
    view->UpdateScrollLimits();
    view->ToggleZoomAt(1, 1);
    ASSERT_TRUE(WaitForPicture(view));
    view->OnZoomIn();
    ASSERT_TRUE(WaitForPicture(view));
}
