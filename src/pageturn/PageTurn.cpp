/*
 * Clears, wires and releases the page-turn record. Init empties the page slots and the Natural
 * frame buffers, marks every dirty rectangle unfilled and returns the turn to idle. SetOwner
 * attaches the view and the host. FreeImages releases every picture under the frame lock, so a
 * painter never reads a freed one.
 */
#include "pageturn/PageTurn.h"

#include "pageturn/TurnHost.h"

int CPageTurn::Init() {
    m_pComposite = nullptr;
    for (RgbImage*& page : m_apPage) page = nullptr;
    for (int i = 0; i < kFlipFrames; ++i) {
        ppFlipMaskSubImage[i] = nullptr;
        ppFlipSubImage[i] = nullptr;
        m_rcDirty[i] = PixelRect{-1, -1, -1, -1};
    }
    m_pView = nullptr;
    m_nPrevLeftPage = 0;
    m_nTurnKind = 0;
    m_bTurning = 0;
    m_bAnimate = 1;
    m_bForward = 1;
    // Frame -1 makes PaintFrame return without painting until a run sets frame 0.
    m_nFrame = -1;
    return 0;
}

int CPageTurn::SetOwner(CLumenpaneCtrlView* view, TurnHost* frame) {
    m_pView = view;
    m_pFrame = frame;
    return 0;
}

int CPageTurn::FreeImages() {
    std::lock_guard<std::mutex> lock(m_frameLock);
    for (RgbImage*& page : m_apPage) page = FreeRgbImage(page);
    for (int i = 0; i < kFlipFrames; ++i) {
        ppFlipMaskSubImage[i] = FreeRgbImage(ppFlipMaskSubImage[i]);
        ppFlipSubImage[i] = FreeRgbImage(ppFlipSubImage[i]);
    }
    m_pComposite = FreeRgbImage(m_pComposite);
    m_pMaskWork = FreeRgbImage(m_pMaskWork);
    m_pLeafWork = FreeRgbImage(m_pLeafWork);
    m_pFramePicture = FreeRgbImage(m_pFramePicture);
    m_screenRows = QImage();
    return 0;
}

int CPageTurn::CurrentStyle() const { return m_pFrame ? m_pFrame->TurnStyle() : TURN_STYLE_ROLLING; }
