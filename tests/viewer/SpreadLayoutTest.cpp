// The page view's arithmetic, from the worked examples of its rules.

#include <gtest/gtest.h>

#include "viewer/SpreadLayout.h"

using namespace spread;

TEST(SpreadLayout, ViewRectKeepsAnEvenWidth) {
    struct Case {
        int clientWidth, left, right;
    } cases[] = {{800, 0, 800}, {801, 0, 800}, {802, -1, 801}, {803, -1, 801}};
    for (const Case& c : cases) {
        const PixelRect view = ViewRectFromClient(PixelRect{0, 0, c.clientWidth, 600});
        EXPECT_EQ(view.left, c.left) << c.clientWidth;
        EXPECT_EQ(view.right, c.right) << c.clientWidth;
        EXPECT_EQ(view.Width() % 2, 0) << c.clientWidth;
        EXPECT_EQ(view.Height(), 600);
    }
}

TEST(SpreadLayout, FitLetsTheTighterSideBind) {
    struct Case {
        int areaW, areaH, w100, h100, pw, ph;
    } cases[] = {
        {800, 600, 850, 1100, 400, 517},   // the width binds
        {1200, 600, 850, 1100, 463, 600},  // the height binds
        {1000, 700, 850, 1100, 500, 647},
        {1000, 600, 850, 1100, 463, 600},
        {1000, 500, 500, 500, 500, 500},   // a tie: the height binds
        {1000, 500, 0, 500, 0, 0},         // no page size, no division
        {-10, 30, 850, 1100, 0, 0},        // a window smaller than its margins
    };
    for (const Case& c : cases) {
        const PageSize size = FitPageSize(c.areaW, c.areaH, c.w100, c.h100);
        EXPECT_EQ(size.width, c.pw) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(size.height, c.ph) << c.areaW << "x" << c.areaH;
    }
}

TEST(SpreadLayout, ZoomSizeAndEffectiveZoom) {
    EXPECT_EQ(ZoomPageSize(150, 850, 1100).width, 1275);
    EXPECT_EQ(ZoomPageSize(150, 850, 1100).height, 1650);
    EXPECT_EQ(ZoomPageSize(33, 333, 100).width, 109);  // 10989 * 0.01, truncated
    EXPECT_EQ(EffectiveZoom(400, 850), 47);
    EXPECT_EQ(EffectiveZoom(850, 850), 100);
    EXPECT_EQ(EffectiveZoom(400, 0), 0);
}

TEST(SpreadLayout, ZoomStepsFollowTheLevels) {
    struct Case {
        int z;
        int in;
        bool inChanges;
        int out;
        bool outChanges;
    } cases[] = {
        {20, 50, true, 25, false},   {25, 50, true, 25, false},   {37, 50, true, 25, true},
        {50, 75, true, 25, true},    {60, 75, true, 50, true},    {75, 100, true, 50, true},
        {90, 100, true, 75, true},   {100, 150, true, 75, true},  {120, 150, true, 100, true},
        {150, 200, true, 100, true}, {170, 200, true, 150, true}, {200, 400, true, 150, true},
        {300, 400, true, 200, true}, {400, 400, false, 200, true}, {480, 400, false, 400, true},
        {700, 400, false, 600, true}, {900, 400, false, 800, true}, {1100, 400, false, 1000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInStep(c.z).level, c.in) << c.z;
        EXPECT_EQ(ZoomInStep(c.z).changes, c.inChanges) << c.z;
        EXPECT_EQ(ZoomOutStep(c.z).level, c.out) << c.z;
        EXPECT_EQ(ZoomOutStep(c.z).changes, c.outChanges) << c.z;
    }
}

TEST(SpreadLayout, ScrollKeepsTheAnchoredPoint) {
    // Twice the size: the anchored point (view centre, no scroll) moves to the view centre again.
    const SavedView saved{800, 600, 0, 0};
    const PixelPoint kept = ScrollKeepingAnchor(saved, PixelPoint{400, 300}, 800, 1200, 800, 600);
    EXPECT_EQ(kept.x, 400);
    EXPECT_EQ(kept.y, 300);
    // A smaller spread never scrolls to negative values.
    const PixelPoint small = ScrollKeepingAnchor(SavedView{1600, 1200, 100, 100}, PixelPoint{400, 300}, 200, 300,
                                                 800, 600);
    EXPECT_EQ(small.x, 0);
    EXPECT_EQ(small.y, 0);
    // No saved size: that axis does not scroll.
    EXPECT_EQ(ScrollKeepingAnchor(SavedView{0, 0, 50, 50}, PixelPoint{400, 300}, 800, 1200, 800, 600).x, 0);
}

TEST(SpreadLayout, ZoomingInStaysInsideTheSpread) {
    // The anchor at the right edge of a doubled spread would scroll past it.
    const PixelPoint edge = ScrollZoomingIn(SavedView{800, 600, 0, 0}, PixelPoint{800, 600}, 800, 1200, 800, 600);
    EXPECT_EQ(edge.x, 800);  // 2 * 800 - 800
    EXPECT_EQ(edge.y, 600);  // 1200 - 600
    // A spread narrower than the view takes the saved scroll alone.
    const PixelPoint narrow = ScrollZoomingIn(SavedView{400, 300, 0, 0}, PixelPoint{400, 300}, 300, 900, 800, 600);
    EXPECT_EQ(narrow.x, 0);
    EXPECT_EQ(narrow.y, 0);
}

TEST(SpreadLayout, ClickZoomFillsTheViewWidth) {
    const ClickZoom zoom = ClickZoomSize(1000, 850, 1100);
    EXPECT_EQ(zoom.page.width, 990);
    EXPECT_EQ(zoom.page.height, 1281);  // 1100 * 990 / 850
    EXPECT_EQ(zoom.zoom, 116);          // 990 / 850 * 100, in floating point
    // A page as wide as the view, or a tiny window: a real zoom, no division by zero.
    EXPECT_GE(ClickZoomSize(4, 850, 1100).zoom, 1);
    EXPECT_EQ(ClickZoomSize(1000, 0, 1100).zoom, 0);
}

TEST(SpreadLayout, ClickZoomAnchorTakesTheNearestEdge) {
    const PixelRect view{-1, 0, 801, 600};  // vw 802, vh 600: columns split at 401, rows at 200 and 400
    struct Case {
        int x, y, ax, ay;
    } cases[] = {
        {10, 10, -1, 0},     {500, 10, 802, 0},    {10, 250, -1, 200},
        {500, 250, 802, 200}, {10, 500, -1, 600},  {500, 500, 802, 600},
        {401, 199, 802, 0},  {400, 200, -1, 200},  {900, 900, 900, 900},  // outside every cell
    };
    for (const Case& c : cases) {
        const PixelPoint anchor = ClickZoomAnchor(PixelPoint{c.x, c.y}, view);
        EXPECT_EQ(anchor.x, c.ax) << c.x << "," << c.y;
        EXPECT_EQ(anchor.y, c.ay) << c.x << "," << c.y;
    }
}

TEST(SpreadLayout, GutterSplitsSpreadRectangles) {
    // pw 1000 with a view 800 wide, as the zoomed display renders it.
    struct Case {
        int xa;
        std::vector<PagePart> parts;
    } cases[] = {
        {100, {{4, 100, 800}}},
        {600, {{4, 600, 400}, {5, 0, 400}}},
        {200, {{4, 200, 800}}},  // ends exactly at the gutter
        {1100, {{5, 100, 800}}},
    };
    for (const Case& c : cases) {
        const auto parts = SplitAtGutter(4, 1000, c.xa, c.xa + 800);
        ASSERT_EQ(parts.size(), c.parts.size()) << c.xa;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].page, c.parts[i].page) << c.xa;
            EXPECT_EQ(parts[i].x, c.parts[i].x) << c.xa;
            EXPECT_EQ(parts[i].width, c.parts[i].width) << c.xa;
        }
    }
}

TEST(SpreadLayout, PanUncoversABandAndAStrip) {
    struct Case {
        int dx, dy;
        SpreadRect band, strip;
    } cases[] = {
        {70, 0, {}, {100, 50, 70, 600}},
        {-70, 30, {100, 50, 800, 30}, {830, 80, 70, 570}},
        {70, -30, {100, 620, 800, 30}, {100, 50, 70, 570}},
        {0, 40, {100, 50, 800, 40}, {}},
        {0, -40, {100, 610, 800, 40}, {}},
    };
    for (const Case& c : cases) {
        SpreadRect band, strip;
        PanUncovered(100, 50, 800, 600, c.dx, c.dy, &band, &strip);
        EXPECT_EQ(band.x, c.band.x) << c.dx << "," << c.dy;
        EXPECT_EQ(band.y, c.band.y) << c.dx << "," << c.dy;
        EXPECT_EQ(band.width, c.band.width) << c.dx << "," << c.dy;
        EXPECT_EQ(band.height, c.band.height) << c.dx << "," << c.dy;
        EXPECT_EQ(strip.x, c.strip.x) << c.dx << "," << c.dy;
        EXPECT_EQ(strip.y, c.strip.y) << c.dx << "," << c.dy;
        EXPECT_EQ(strip.width, c.strip.width) << c.dx << "," << c.dy;
        EXPECT_EQ(strip.height, c.strip.height) << c.dx << "," << c.dy;
    }
}

TEST(SpreadLayout, DecodeOrderIsTheSpreadThenItsNeighbours) {
    struct Case {
        int left, n;
        std::vector<int> order;
    } cases[] = {
        {5, 20, {5, 6, 3, 4, 7, 8}}, {0, 20, {1, 2, 3}},       {20, 20, {20, 18, 19}},
        {19, 20, {19, 20, 17, 18}},  {0, 1, {1}},              {1, 1, {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeOrder(c.left, c.n), c.order) << c.left << " of " << c.n;
    EXPECT_FALSE(OutsideDecodeWindow(3, 5, 20));
    EXPECT_FALSE(OutsideDecodeWindow(8, 5, 20));
    EXPECT_TRUE(OutsideDecodeWindow(2, 5, 20));
    EXPECT_TRUE(OutsideDecodeWindow(9, 5, 20));
}

TEST(SpreadLayout, PaintingPlacesTheImage) {
    struct Case {
        PixelRect view;
        bool zoomed;
        int w, h, sx, sy, x, y;
    } cases[] = {
        {{0, 0, 1000, 700}, false, 800, 600, 0, 0, 100, 50},
        {{-1, 0, 801, 600}, false, 500, 400, 0, 0, 151, 100},     // centred by the width alone
        {{0, 0, 1000, 700}, false, 1200, 600, 150, 0, -150, 50},  // wider than the view: scrolled
        {{0, 0, 1000, 700}, true, 1000, 700, 40, 40, 0, 0},
        {{0, 0, 1000, 700}, true, 600, 700, 0, 0, 200, 0},
    };
    for (const Case& c : cases) {
        const PixelPoint p = ShownImageOrigin(c.view, c.zoomed, c.w, c.h, c.sx, c.sy);
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(SpreadLayout, MarkerSitsOverTheSelectedPage) {
    const PixelRect view{0, 0, 1000, 700};
    const PixelPoint origin{100, 50};
    struct Case {
        int left, count, selected;
        MarkerAction action;
        int centre;
    } cases[] = {
        {4, 10, 4, MarkerAction::Draw, 300},   // left page of a full spread
        {4, 10, 5, MarkerAction::Draw, 700},   // its right page
        {0, 10, 1, MarkerAction::Draw, 700},   // page 1 beside the blank page
        {10, 10, 10, MarkerAction::Draw, 300}, // the last page beside the blank page
        {4, 10, 7, MarkerAction::Clear, 0},
    };
    for (const Case& c : cases) {
        const Marker marker = BookmarkMarker(view, origin, 800, 600, c.left, c.count, c.selected);
        EXPECT_EQ(marker.action, c.action) << c.left << "/" << c.selected;
        if (c.action != MarkerAction::Draw) continue;
        EXPECT_EQ(marker.rect.left, c.centre - 10);
        EXPECT_EQ(marker.rect.right, c.centre + 10);
        EXPECT_EQ(marker.rect.top, 40);
        EXPECT_EQ(marker.rect.bottom, 55);
    }
    // An image edge on the view's edge: no marker, and the selection stays.
    EXPECT_EQ(BookmarkMarker(view, PixelPoint{0, 0}, 1000, 700, 4, 10, 4).action, MarkerAction::Keep);
}
