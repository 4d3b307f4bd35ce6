/*
 * Hosts a main frame around the page view and its tree for tests, and drives it the way a user
 * would. Pump and WaitForPicture run the Qt event loop so that the workers of the view's m_threads
 * registry can post their results. FillRegistry and EmptyRegistry occupy or release the registry's
 * free slots. The picture helpers compare the shown image, copied under m_shownLock, with
 * renderings made by ddjvu. The input helpers send synthesized mouse, key and wheel events
 * straight to a widget.
 */
#include "ViewHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QSplitter>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/WorkerThread.h"
#include "support/DjvuFixtures.h"

// The tree pane gets 205 pixels and the page view gets the rest; Pump(20) lets layout and the
// first paint run before a test looks at the view.
HostedView::HostedView(int width, int height) : frame(std::make_unique<CMainFrame>(&document)) {
    view = frame->GetPageView();
    tree = frame->GetLeftView();
    frame->resize(width, height);
    frame->show();
    frame->m_wndSplitter->setSizes({205, width - 205});
    Pump(20);
}

// Resetting the frame in the body destroys it before any member is destroyed, including the
// document whose address it was given.
HostedView::~HostedView() { frame.reset(); }

// Events are handled in rounds of at most 5 ms until ms have passed; the do-while runs at least
// one round even when ms is 0.
void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (timer.elapsed() < ms);
}

namespace {

// Occupies one registry entry until RequestStop sets its bStop; without an entry it returns at
// once.
unsigned HoldEntry(void* param) {
    auto* view = static_cast<CLumenpaneCtrlView*>(param);
    ThreadEntry* self = view->m_threads.FindEntry(platform::WorkerThread::Current());
    while (self && !self->bStop) platform::SleepMs(2);
    return 0;
}

}  // namespace

// Starts holders until StartThread refuses one, so that every start the view makes afterwards
// finds the registry full.
void FillRegistry(CLumenpaneCtrlView* view) {
    while (view->m_threads.StartThread(&HoldEntry, view, 0)) {
    }
}

// Waits until no worker at all is active, so the view's own workers must also have ended.
void EmptyRegistry(CLumenpaneCtrlView* view) {
    view->m_threads.RequestStop(&HoldEntry);
    while (view->m_threads.CountActive() > 0) Pump(5);
}

// Returns false only on timeout; the last processEvents delivers whatever the finished workers
// posted before the caller inspects the view.
bool WaitForPicture(CLumenpaneCtrlView* view, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    auto busy = [view] {
        return view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread) ||
               view->m_threads.IsRunning(&CLumenpaneCtrlView::PanThread) ||
               view->m_threads.IsRunning(&CLumenpaneCtrlView::RenderLeftPageThread) ||
               view->m_threads.IsRunning(&CLumenpaneCtrlView::RenderRightPageThread);
    };
    while (busy()) {
        if (timer.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QApplication::processEvents();
    return true;
}

// The lock keeps a worker from replacing the shown image while it is being copied.
RgbImage* CopyShownImage(CLumenpaneCtrlView* view) {
    std::lock_guard<std::mutex> lock(view->m_state.m_shownLock);
    return CopyRgbImage(view->m_state.m_pShownImage);
}

// Compares 3 bytes per pixel; an unusable image on either side counts as different.
bool SamePicture(const RgbImage* a, const RgbImage* b) {
    return IsUsableImage(a) && IsUsableImage(b) && a->nWidth == b->nWidth && a->nHeight == b->nHeight &&
           std::equal(a->pData, a->pData + 3 * static_cast<size_t>(a->nWidth) * a->nHeight, b->pData);
}

namespace {

// Reads only binary P6 files with maxval 255; get() consumes the single whitespace byte between
// the header and the pixel data. Any failure returns a picture of width 0.
RgbPicture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    RgbPicture picture;
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return picture;
    picture.rgb.resize(3 * static_cast<size_t>(width) * height);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    if (!in) return RgbPicture{};
    picture.width = width;
    picture.height = height;
    return picture;
}

}  // namespace

// The counter gives each rendering its own file name within the process's folder.
RgbPicture RenderWithDdjvu(const std::string& path, int page, int fullW, int fullH, int x, int y, int w, int h) {
    // One folder per test process: the tests run in parallel.
    static const std::string folder = fixtures::FreshTestFolder("ddjvu-" + std::to_string(getpid()));
    static int counter = 0;
    const std::string out = folder + "/render" + std::to_string(++counter) + ".ppm";
    std::ostringstream size, segment;
    size << "-size=" << fullW << "x" << fullH;
    // ddjvu counts the segment's rows from the bottom edge of the page.
    segment << "-segment=" << w << "x" << h << "+" << x << "+" << (fullH - y - h);
    const auto result = fixtures::RunTool(
        "ddjvu", {"-format=ppm", "-aspect=no", "-page=" + std::to_string(page), size.str(), segment.str(), path, out});
    if (result.exitCode != 0) return RgbPicture{};
    return ReadPpm(out);
}

// Returns -1 when the picture does not fit inside the image at (x0, y0), and otherwise the largest
// difference of any channel.
int MaxDifference(const RgbImage* image, int x0, int y0, const RgbPicture& picture) {
    if (!IsUsableImage(image) || picture.width <= 0 || x0 < 0 || y0 < 0 || x0 + picture.width > image->nWidth ||
        y0 + picture.height > image->nHeight)
        return -1;
    int worst = 0;
    for (int row = 0; row < picture.height; ++row) {
        // Image rows are stored bottom row first.
        const unsigned char* stored =
            image->pData + 3 * (static_cast<size_t>(image->nHeight - 1 - (y0 + row)) * image->nWidth + x0);
        const unsigned char* wanted = picture.rgb.data() + 3 * static_cast<size_t>(row) * picture.width;
        for (int column = 0; column < picture.width; ++column, stored += 3, wanted += 3)
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(stored[2 - c]) - int(wanted[c])));
    }
    return worst;
}

// Uses the same bottom-up, blue-first layout as MaxDifference, so p[0] is checked against b.
bool IsSolid(const RgbImage* image, int x0, int y0, int w, int h, int r, int g, int b) {
    if (!IsUsableImage(image) || x0 < 0 || y0 < 0 || x0 + w > image->nWidth || y0 + h > image->nHeight) return false;
    for (int row = y0; row < y0 + h; ++row) {
        const unsigned char* p = image->pData + 3 * (static_cast<size_t>(image->nHeight - 1 - row) * image->nWidth + x0);
        for (int column = 0; column < w; ++column, p += 3)
            if (p[0] != b || p[1] != g || p[2] != r) return false;
    }
    return true;
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::KeyboardModifiers modifiers) {
    // A move names no button of its own but the buttons held; a release leaves none held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), changed, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button) {
    SendMouse(widget, QEvent::MouseButtonPress, button, at);
    SendMouse(widget, QEvent::MouseButtonRelease, button, at);
}

void SendKey(QWidget* widget, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    QKeyEvent event(type, qtKey, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(widget, &event);
}

void TypeKey(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers) {
    SendKey(widget, QEvent::KeyPress, qtKey, modifiers);
    SendKey(widget, QEvent::KeyRelease, qtKey, modifiers);
}

void SendWheel(QWidget* widget, int angleDelta, QPoint at) {
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Returns whether either scroll offset changed. For example, dx 50 moves the mouse from the view's
// centre 50 pixels to the left.
bool DragBy(CLumenpaneCtrlView* view, int dx, int dy) {
    const int oldX = view->m_state.m_nScrollX;
    const int oldY = view->m_state.m_nScrollY;
    const QPoint from(view->width() / 2, view->height() / 2);
    // The spread follows the mouse: moving it left and up shows more of the right and the bottom.
    const QPoint to = from - QPoint(dx, dy);
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, from);
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, to);
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, to);
    return view->m_state.m_nScrollX != oldX || view->m_state.m_nScrollY != oldY;
}

bool JumpLikeTheUser(CLumenpaneCtrlView* view, int leftPage) {
    // Only the page is set here; the decode worker started next reads it back from the view's
    // state.
    view->m_state.m_nLeftPage = leftPage;
    if (!view->m_threads.StartThread(&CLumenpaneCtrlView::DecodePagesThread, view, 0)) return false;
    if (!view->WaitForPages(leftPage, leftPage + 1)) return false;
    // The pan and display workers are stopped before the new display worker starts, so none of
    // them keeps drawing the spread left behind.
    view->m_threads.RequestStop(&CLumenpaneCtrlView::PanThread);
    view->m_threads.RequestStop(&CLumenpaneCtrlView::DisplayThread);
    return view->StartDisplayWorker(2);
}
