// The frame painters on a real picture: where the frame goes, the margins,
// a missing composite, frame -1, and the paint-done event.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "TurnTestSupport.h"
#include "pageturn/TurnPlacement.h"

using turntest::PagePicture;

namespace {

// Magenta fill put in the view before painting, so any pixel still this colour was never touched
// by the painter under test.
const QRgb kUnpainted = qRgb(255, 0, 255);
// Grey the tests expect in the margins around the spread, and over the whole client when
// PaintRolling has no composite.
const QRgb kGrey = qRgb(128, 128, 128);

// A page-picture pixel as the view shows it.
QRgb Shown(int page, int column) { return qRgb(column / 256, column % 256, page); }

// A turn caught mid-run: 60 frames, an 800 x 600 composite of the outer pages 10 and 13, and a
// 1000 x 700 view and client. The paint-done event is open, so each paint is expected to set it.
struct Painted {
    CPageTurn turn;
    QImage view{1000, 700, QImage::Format_RGB32};
    TurnCanvas canvas;

    // Pages 400 x 600: slot i shows page 10 + i.
    explicit Painted(int frame) {
        // Slots 1 and 2 are the leaf faces, pages 11 and 12. The composite joins only slots 0 and
        // 3, which gives the 800 columns recorded in m_nCompositeWidth.
        for (int i = 0; i < 4; ++i) turn.m_apPage[i] = PagePicture(10 + i, 400, 600);
        turn.m_pComposite = JoinImages(turn.m_apPage[0], turn.m_apPage[3]);
        turn.m_nCompositeWidth = 800;
        turn.m_nCompositeHeight = 600;
        turn.m_nFrameCount = 60;
        turn.m_bTurning = 1;
        turn.m_nFrame = frame;
        turn.m_bPaintDoneOpen = 1;
        canvas.view = PixelRect{0, 0, 1000, 700};
        canvas.client = PixelRect{0, 0, 1000, 700};
        view.fill(kUnpainted);
    }
    // FreeImages releases the slot pictures and the composite built in the constructor.
    ~Painted() { turn.FreeImages(); }

    // Takes a member pointer so one helper can drive PaintSmooth, PaintRolling or PaintNatural.
    // The QPainter is destroyed when Paint returns, so painting is finished before At reads
    // pixels.
    void Paint(void (CPageTurn::*paint)(QPainter&, const TurnCanvas&)) {
        QPainter painter(&view);
        (turn.*paint)(painter, canvas);
    }
    QRgb At(int x, int y) const { return view.pixel(x, y); }
    // Whether the event was set, and by then set just once.
    bool SetOnce() { return turn.m_paintDone.TryTake() && !turn.m_paintDone.TryTake(); }
};

TEST(TurnPainters, TheFrameGoesWhereTheSpreadIsShownAndTheMarginsAreBackground) {
    Painted p(21);
    p.Paint(&CPageTurn::PaintRolling);
    // An 800 x 600 spread in a 1000 x 700 view sits at (100, 50).
    EXPECT_EQ(p.At(100, 50), Shown(10, 0));
    // Frame 21 of the rolling leaf starts band A at composite x 182 with page 11 column 218.
    // Shifted by the spread's origin that is view x 282, and the bottom row is 50 + 599 = 649.
    EXPECT_EQ(p.At(100 + 182, 649), Shown(11, 218)) << "band A of frame 21, bottom row";
    EXPECT_EQ(p.At(100 + 364, 50), Shown(12, 364)) << "band B of frame 21";
    EXPECT_EQ(p.At(899, 50), Shown(13, 399));
    // Each point lies outside the spread's box: x 0..99 or 900..999, or y 0..49 or 650..699.
    for (const QPoint margin : {QPoint(0, 0), QPoint(99, 300), QPoint(900, 300), QPoint(500, 49), QPoint(500, 650),
                                QPoint(999, 699)})
        EXPECT_EQ(p.At(margin.x(), margin.y()), kGrey) << margin.x() << "," << margin.y();
    EXPECT_TRUE(p.SetOnce());

    // Smooth frame 2 shows page 11 from composite x 400 and page 13 from x 780 at column 380,
    // offset by 100 in the view.
    Painted smooth(2);
    smooth.Paint(&CPageTurn::PaintSmooth);
    EXPECT_EQ(smooth.At(100 + 400, 50), Shown(11, 0));
    EXPECT_EQ(smooth.At(100 + 780, 50), Shown(13, 380));
    EXPECT_TRUE(smooth.SetOnce());
}

// With no composite, each painter fills the whole client with its own colour: white for smooth and
// natural, grey for rolling. It still sets the paint-done event exactly once.
TEST(TurnPainters, WithoutACompositeTheClientIsFilledAndTheEventSet) {
    struct Case {
        void (CPageTurn::*painter)(QPainter&, const TurnCanvas&);
        QRgb fill;
    };
    const Case cases[] = {{&CPageTurn::PaintSmooth, qRgb(255, 255, 255)},
                          {&CPageTurn::PaintRolling, kGrey},
                          {&CPageTurn::PaintNatural, qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        Painted p(0);
        // The pointer takes FreeRgbImage's result, which these cases rely on being null, so the
        // painter finds no composite.
        p.turn.m_pComposite = FreeRgbImage(p.turn.m_pComposite);
        p.Paint(c.painter);
        EXPECT_EQ(p.At(0, 0), c.fill);
        EXPECT_EQ(p.At(999, 699), c.fill);
        EXPECT_TRUE(p.SetOnce());
    }
    // Natural also needs its frame buffers.
    Painted natural(0);
    // Here the composite is present but the natural frame buffers were never made, and the client
    // is still filled white.
    natural.Paint(&CPageTurn::PaintNatural);
    EXPECT_EQ(natural.At(500, 300), qRgb(255, 255, 255));
    EXPECT_TRUE(natural.SetOnce());
}

// Frame -1 leaves every pixel as kUnpainted and sets no event, for both rolling and natural.
TEST(TurnPainters, FrameMinusOnePaintsNothingAndTheEventIsSetOnlyWhileARunHasIt) {
    Painted none(-1);
    none.Paint(&CPageTurn::PaintRolling);
    none.Paint(&CPageTurn::PaintNatural);
    EXPECT_EQ(none.At(500, 300), kUnpainted);
    EXPECT_FALSE(none.turn.m_paintDone.TryTake());

    // After a run has ended a late paint still paints but signals nothing.
    Painted late(5);
    // Closing the event models a run that has ended: the frame is still drawn, but m_paintDone
    // stays unset.
    late.turn.m_bPaintDoneOpen = 0;
    late.Paint(&CPageTurn::PaintSmooth);
    EXPECT_EQ(late.At(100, 50), Shown(10, 0));
    EXPECT_FALSE(late.turn.m_paintDone.TryTake());
}

// A dirty rectangle of -1 means no generated frame yet. View x 550 is composite column 450, which
// is page 13 column 50.
TEST(TurnPainters, NaturalBeforeItsFirstFramePaintsTheCompositeAlone) {
    Painted p(0);
    p.turn.ppFlipMaskSubImage[0] = CreateSolidImage(400, 600, 255, 255, 255);
    p.turn.ppFlipSubImage[0] = CreateSolidImage(400, 600, 0, 0, 0);
    p.turn.m_rcDirty[0] = PixelRect{-1, -1, -1, -1};
    p.Paint(&CPageTurn::PaintNatural);
    EXPECT_EQ(p.At(100 + 450, 300), Shown(13, 50));
    EXPECT_TRUE(p.SetOnce());

    // With a frame, its leaf (black here) covers the dirty rectangle.
    Painted framed(0);
    framed.turn.ppFlipMaskSubImage[0] = CreateSolidImage(400, 600, 255, 255, 255);
    framed.turn.ppFlipSubImage[0] = CreateSolidImage(400, 600, 0, 0, 0);
    // The leaf covers composite columns 400..439: view x 520 is black. Column 440 is the composite
    // again (page 13 column 40), so the right edge is exclusive.
    framed.turn.m_rcDirty[0] = PixelRect{400, 0, 440, 600};
    framed.Paint(&CPageTurn::PaintNatural);
    EXPECT_EQ(framed.At(100 + 420, 300), qRgb(0, 0, 0));
    EXPECT_EQ(framed.At(100 + 440, 300), Shown(13, 40));
}

// Unfitted cases centre within the view's width and height: (1000 - 800) / 2 = 100 and (700 - 600)
// / 2 = 50, then subtract the scroll (100 - 10 = 90). A view from -1 to 801 is 802 wide, and (802
// - 500) / 2 = 151. A spread larger than the view starts at the view edge less the scroll: -1 - 30
// = -31.
TEST(TurnPlacement, FramesLandWhereTheSpreadIsShown) {
    struct Case {
        const char* name;
        PixelRect view;
        bool zoomed;
        int scrollX, scrollY, cw, ch;
        PixelPoint at;
    };
    const Case cases[] = {
        {"fitted and centred", {0, 0, 1000, 700}, false, 0, 0, 800, 600, {100, 50}},
        {"centred from 0, not from a view edge of -1", {-1, 0, 801, 700}, false, 0, 0, 500, 600, {151, 50}},
        {"exactly as wide as the view", {0, 0, 800, 700}, false, 0, 0, 800, 600, {0, 50}},
        {"wider and taller than the view", {-1, 0, 801, 500}, false, 30, 20, 1200, 900, {-31, -20}},
        {"centred less the scroll", {0, 0, 1000, 700}, false, 10, 4, 800, 600, {90, 46}},
        {"zoomed and as wide", {0, 0, 800, 600}, true, 30, 20, 800, 900, {0, 0}},
        {"zoomed and narrower", {0, 10, 1000, 710}, true, 30, 20, 800, 900, {100, -90}},
    };
    for (const Case& c : cases) {
        TurnCanvas canvas;
        canvas.view = c.view;
        canvas.zoomed = c.zoomed;
        canvas.scrollX = c.scrollX;
        canvas.scrollY = c.scrollY;
        const PixelPoint at = PlaceTurnFrame(canvas, c.cw, c.ch);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

}  // namespace
