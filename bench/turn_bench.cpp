// Page turns on the offscreen view of a 1000 x 700 window with a real
// document: for each style the frames shown and the time from the first
// frame to the new spread, beside the nominal length of that style, in the
// same run and interleaved; and one Natural frame at a page of 600 x 800
// (MakeFrame plus painting) beside a memcpy of the frame's bytes.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSplitter>

#include <DjVuMessage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "app/QuillfernDoc.h"
#include "bookmarks/LeftView.h"
#include "pageturn/MakeFlipFrames.h"
#include "pageturn/PageTurn.h"
#include "pageturn/TurnPlacement.h"
#include "platform/TextCodec.h"
#include "resources/CommandIds.h"
#include "support/FramePaints.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

// The sample folder is fixed when the program is built, through the QF_SAMPLE_DOC_DIR definition.
const std::string kDocs = QF_SAMPLE_DOC_DIR;
// Measured rounds; each loop runs kRounds + 1 times and drops round 0 as a warm-up.
constexpr int kRounds = 5;

// Takes its values by copy so that sorting leaves the caller's order alone. It needs at least one
// value and returns index size / 2: the third of five values, and for an even count the upper of
// the two middle ones.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One turn style with the frame count and length in ms that its measurements are printed beside.
struct Nominal {
    int style;
    const char* name;
    int frames;
    double ms;
};
// Positions 0 to 2 also index ms[] and frames[] below. The command for a style is ID_TURN_SMOOTH
// offset by the style's value.
const Nominal kStyles[] = {{TURN_STYLE_SMOOTH, "Smooth", 15, 750},
                           {TURN_STYLE_ROLLING, "Rolling", 55, 1100},
                           {TURN_STYLE_NATURAL, "Natural", 11, 1650}};

// Members are built in declaration order, so document and frame exist before view is read from the
// frame, and the document outlives the frame.
struct Host {
    CQuillfernDoc document;
    CMainFrame frame;
    CLumenpaneCtrlView* view;
    Host() : view(frame.GetPageView()) {
        frame.GetLeftView()->m_pDocument = &document;
        frame.resize(1000, 700);
        // Shown and given one event pass so that the window has its 1000 x 700 size before a file
        // opens.
        frame.show();
        QApplication::processEvents();
    }
};

// Runs the event loop in slices of at most 1 ms while any worker is active, then one more pass for
// the events those workers posted.
void Idle(CLumenpaneCtrlView* view) {
    while (view->m_threads.CountActive() > 0) QApplication::processEvents(QEventLoop::AllEvents, 1);
    QApplication::processEvents();
}

struct Turned {
    int frames = 0;
    double ms = 0;
};


// One next-page turn: frames painted while it runs, and the time from its
// first frame to the new spread.
Turned TurnOnce(Host& host) {
    CLumenpaneCtrlView* view = host.view;
    Turned t;
    QElapsedTimer timer;
    bool started = false;
    // Counting starts here, before the command, so that no paint of the turn is missed.
    FramePaints paints(view);
    host.frame.OnCommand(ID_VIEW_NEXT_PAGE);
    // The loop also waits for the display worker, so the count includes the paint of the new
    // spread.
    while (view->m_turn.m_bTurning == 1 || view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread)) {
        // The timer starts at the first pass that sees frame 0 or later; if no frame is ever seen,
        // ms stays 0.
        if (!started && view->m_turn.m_bTurning == 1 && view->m_turn.m_nFrame >= 0) {
            timer.start();
            started = true;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (started) t.ms = timer.nsecsElapsed() / 1e6;
    t.frames = paints.count;
    // The next turn then starts with no worker running.
    Idle(view);
    return t;
}

void TurnsAgainstNominal() {
    Host host;
    const std::string doc = kDocs + "/djvulibre-book-en.djvu";
    if (host.view->OpenLocalFile(doc) != 0) {
        std::printf("open failed: %s\n", doc.c_str());
        return;
    }
    Idle(host.view);
    std::vector<double> ms[3];
    std::vector<int> frames[3];
    // Each round turns all three styles one after the other, so a slow stretch of the machine
    // affects every style alike.
    for (int round = 0; round <= kRounds; ++round) {
        for (int s = 0; s < 3; ++s) {
            host.frame.OnCommand(ID_TURN_SMOOTH + kStyles[s].style);
            const int before = host.view->m_state.m_nLeftPage;
            // Goes back to the first page near the end, so that every turn has a next spread. With
            // 48 pages and left page 45, 45 + 3 >= 48 rewinds.
            if (before + 3 >= host.view->m_state.m_nPageCount) {
                host.frame.OnCommand(ID_VIEW_FIRST_PAGE);
                Idle(host.view);
            }
            const Turned t = TurnOnce(host);
            if (round == 0) continue;  // warm-up
            ms[s].push_back(t.ms);
            frames[s].push_back(t.frames);
        }
    }
    // The page size printed is the one the view has after the last turn.
    std::printf("page turns, %s, 1000 x 700 window, page %d x %d, median of %d interleaved turns\n",
                "djvulibre-book-en.djvu", host.view->m_state.m_nDisplayWidth.load(),
                host.view->m_state.m_nDisplayHeight.load(), kRounds);
    for (int s = 0; s < 3; ++s) {
        // Frame counts become doubles so that Median serves both.
        std::vector<double> f(frames[s].begin(), frames[s].end());
        const double measured = Median(ms[s]);
        // A Smooth turn measured at 800 ms against 750 ms gives 1.07, which is within 1.1.
        std::printf("  %-8s frames %4.0f (nominal %2d)  turn %7.1f ms (nominal %6.0f ms)  measured / nominal %.2f %s\n",
                    kStyles[s].name, Median(f), kStyles[s].frames, measured, kStyles[s].ms,
                    measured / kStyles[s].ms, measured / kStyles[s].ms <= 1.1 ? "(within 1.1)" : "(over 1.1)");
    }
}

// Fills every RGB byte (three per pixel) from a linear congruential sequence, taking the top byte
// of each new state; each seed gives a different page.
RgbImage* NoisyPage(int w, int h, unsigned seed) {
    RgbImage* image = CreateSolidImage(w, h, 0, 0, 0);
    for (size_t i = 0; i < 3 * size_t(w) * h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        image->pData[i] = static_cast<unsigned char>(seed >> 24);
    }
    return image;
}

void NaturalFrameAgainstMemcpy() {
    constexpr int w = 600, h = 800;
    CPageTurn turn;
    for (int i = 0; i < 4; ++i) turn.m_apPage[i] = NoisyPage(w, h, 11u + i);
    // The composite is pages 0 and 3 side by side, 2w wide.
    turn.m_pComposite = JoinImages(turn.m_apPage[0], turn.m_apPage[3]);
    turn.m_nCompositeWidth = 2 * w;
    turn.m_nCompositeHeight = h;
    turn.m_fScale = 1.0f;
    turn.m_anWidth[1] = turn.m_anWidth[2] = w;
    turn.m_anHeight[1] = turn.m_anHeight[2] = h;
    // Only the leaf's two pages, 1 and 2, go to the generator; slots 0 and 3 stay null.
    unsigned char* pixels[4] = {nullptr, turn.m_apPage[1]->pData, turn.m_apPage[2]->pData, nullptr};
    if (PutPageImg(2, turn.m_anWidth, turn.m_anHeight, pixels) != 0) {
        std::printf("natural frame: the generator refused the leaf\n");
        return;
    }
    turn.ppFlipMaskSubImage[0] = CreateSolidImage(FlipFrameBufferWidth(w), h, 0, 0, 0);
    turn.ppFlipSubImage[0] = CreateSolidImage(FlipFrameBufferWidth(w), h, 0, 0, 0);
    turn.m_bTurning = 1;
    turn.m_nFrame = 0;
    QImage screen(1300, 900, QImage::Format_RGB32);
    TurnCanvas canvas;
    canvas.view = PixelRect{0, 0, 1300, 900};
    canvas.client = canvas.view;

    // The composite's RGB size: 3 x 1200 x 800 = 2,880,000 bytes.
    const size_t bytes = 3 * size_t(2 * w) * h;
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    std::vector<double> frameMs, makeMs, copyMs;
    for (int round = 0; round <= kRounds; ++round) {
        // Every odd frame: 1, 3, 5 and so on, up to the last frame below the count.
        for (int f = 1; f < GetFlipFrameCount(); f += 2) {
            QElapsedTimer timer;
            timer.start();
            // made covers MakeFrame alone; the timer keeps running, so a below covers MakeFrame
            // and the painting together.
            MakeFrame(f, 1, turn.ppFlipMaskSubImage[0]->pData, turn.ppFlipSubImage[0]->pData, &turn.m_rcDirty[0]);
            const double made = timer.nsecsElapsed() / 1e6;
            {
                QPainter painter(&screen);
                turn.PaintNatural(painter, canvas);
            }
            const double a = timer.nsecsElapsed() / 1e6;
            // Restarted so that b covers the memcpy only.
            timer.restart();
            std::memcpy(to.data(), from.data(), bytes);
            const double b = timer.nsecsElapsed() / 1e6;
            from[f] = to[bytes - 1 - f];  // keeps the copy from being dropped
            if (round == 0) continue;
            frameMs.push_back(a);
            makeMs.push_back(made);
            copyMs.push_back(b);
        }
    }
    // a / b is how many memcpys of the composite one frame costs.
    const double a = Median(frameMs), b = Median(copyMs);
    std::printf("natural frame, page %d x %d: MakeFrame + painting %.2f ms (MakeFrame %.2f ms)  memcpy of the %zu "
                "frame bytes %.3f ms  ratio %.1f  (budget per frame 150 ms)\n",
                w, h, a, Median(makeMs), bytes, b, a / b);
    turn.FreeImages();
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::InitLocale();
    DJVU::DjVuMessage::use_language();
    QApplication application(argc, argv);
    // The page turns run first, with the window; the frame benchmark then needs no window.
    TurnsAgainstNominal();
    NaturalFrameAgainstMemcpy();
    return 0;
}
