// The drivers of a running turn, on the display worker: each frame is set,
// the view invalidated and the painter waited for, at most a second, unless
// the view cannot paint; an early frame sleeps the rest of its budget, a late
// one drops the next. A stop request or the close ends the run at its next frame.

#include <cstring>

#include "pageturn/MakeFlipFrames.h"
#include "pageturn/PageTurn.h"
#include "pageturn/TurnPane.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "resources/Captions.h"

namespace {

struct Pacing {
    int frameCount;
    uint32_t budgetMs;
    int skippedFrame;
};

constexpr Pacing kSmooth{20, 50, 10};
constexpr Pacing kRolling{60, 20, 30};
// Natural: frames of the generator, every second one, or every third after a slow rendering.
constexpr uint32_t kSlowRenderingMs = 2700;

// The frame took its budget or more: the next one is dropped.
bool SleepRestOfBudget(uint32_t t0, uint32_t budget) {
    const uint32_t dt = platform::ElapsedMs(t0, platform::NowMs());
    if (dt >= budget) return false;
    platform::SleepMs(budget - dt);
    return true;
}

}  // namespace

void CPageTurn::OpenPaintDone() {
    m_paintDone.Reset();
    m_bPaintDoneOpen = 1;
}

bool CPageTurn::ShowFrame() {
    m_pPane->RequestRepaint();
    // Its paint would never come: the wait would take the whole second.
    if (!m_pPane->CanPaint()) return false;
    return m_paintDone.Wait(kPaintWaitMs);
}

void CPageTurn::WakeForClose() {
    // A run tests the stop before each frame and after each wait; a
    // signal that no wait takes is dropped when the next run opens the event.
    m_paintDone.Set();
}

int CPageTurn::RunSmoothRolling(uint32_t) {
    if (!m_pPane || m_pPane->RunMustStop()) return AbortRun();
    m_nFrame = 0;
    m_bTurning = 1;
    OpenPaintDone();
    const Pacing pacing = CurrentStyle() == TURN_STYLE_ROLLING ? kRolling : kSmooth;
    m_nFrameCount = pacing.frameCount;
    for (int i = 2; i < pacing.frameCount - 2; ++i) {
        if (i == pacing.skippedFrame) continue;
        const uint32_t t0 = platform::NowMs();
        if (m_pPane->RunMustStop()) return AbortRun();
        m_nFrame = i;
        ShowFrame();
        if (m_pPane->RunMustStop()) return AbortRun();
        if (!SleepRestOfBudget(t0, pacing.budgetMs)) ++i;
    }
    return FinishRun();
}

bool CPageTurn::EnsureFrameBuffer(RgbImage*& buffer, int width, int height) {
    if (!buffer) {
        buffer = m_pPane->CreateBackgroundImage(width, height);
    } else if (buffer->nWidth < width || buffer->nHeight < height) {
        RgbImage* larger = ScaleRgbImage(buffer, width, height);
        FreeRgbImage(buffer);
        buffer = larger;
    }
    return buffer != nullptr;
}

int CPageTurn::RunNatural(uint32_t elapsed) {
    const int n = GetFlipFrameCount();
    if (!m_pPane || m_pPane->RunMustStop()) return AbortRun();
    // MakeFrame widens its rectangle to whole groups of 4 columns, which
    // can carry it past 2w': the buffers hold those columns too.
    const char* failure = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        const int width = FlipFrameBufferWidth(m_anWidth[1]);
        const int height = m_anHeight[1];
        // Each frame is made in a work buffer and then copied into element 0.
        if (!EnsureFrameBuffer(ppFlipMaskSubImage[0], width, height))
            failure = "fail to malloc for ppFlipMaskSubImage";
        else if (!EnsureFrameBuffer(ppFlipSubImage[0], width, height))
            failure = "fail to malloc for ppFlipSubImage";
        else if (!EnsureFrameBuffer(m_pMaskWork, width, height))
            failure = "fail to malloc for ppFlipMaskSubImage";
        else if (!EnsureFrameBuffer(m_pLeafWork, width, height))
            failure = "fail to malloc for ppFlipSubImage";
        m_rcDirty[0] = PixelRect{-1, -1, -1, -1};
    }
    if (failure) {
        platform::ShowAppMessage(failure, kAppTitle);
        return CancelRun();
    }
    m_nFrame = 0;
    m_bTurning = 1;
    OpenPaintDone();
    const bool slow = elapsed > kSlowRenderingMs;
    const uint32_t budget = slow ? 250 : 150;
    const int step = slow ? 3 : 2;
    for (int f = 1; f < n; f += step) {
        const uint32_t t0 = platform::NowMs();
        if (!MakeNaturalFrame(f)) continue;
        if (m_pPane->RunMustStop()) return AbortRun();
        ShowFrame();
        if (m_pPane->RunMustStop()) return AbortRun();
        if (!SleepRestOfBudget(t0, budget)) ++f;
    }
    return FinishRun();
}

bool CPageTurn::MakeNaturalFrame(int f) {
    // Making a frame takes several milliseconds: a repaint meanwhile still
    // paints the frame before from element 0.
    PixelRect made{-1, -1, -1, -1};
    const int result = m_makeFrame ? m_makeFrame(f, m_bForward, m_pMaskWork->pData, m_pLeafWork->pData, &made)
                                   : MakeFrame(f, m_bForward, m_pMaskWork->pData, m_pLeafWork->pData, &made);
    if (result != 0) return false;
    // The generator packs the filled rectangle's rows from the start of each buffer.
    const size_t bytes = made.Width() > 0 && made.Height() > 0
                             ? 3 * static_cast<size_t>(made.Width()) * static_cast<size_t>(made.Height())
                             : 0;
    std::lock_guard<std::mutex> lock(m_frameLock);
    std::memcpy(ppFlipMaskSubImage[0]->pData, m_pMaskWork->pData, bytes);
    std::memcpy(ppFlipSubImage[0]->pData, m_pLeafWork->pData, bytes);
    m_rcDirty[0] = made;
    return true;
}

int CPageTurn::FinishRun() {
    m_bPaintDoneOpen = 0;
    m_pPane->ComposeShownImage();
    m_bTurning = 0;
    m_pPane->RequestRepaint();
    return 0;
}

int CPageTurn::AbortRun() {
    if (m_pPane) m_pPane->RestoreInput();
    return -1;
}

int CPageTurn::CancelRun() {
    m_bPaintDoneOpen = 0;
    m_nFrame = -1;
    m_pPane->ComposeShownImage();
    m_bTurning = 0;
    return 0;
}
