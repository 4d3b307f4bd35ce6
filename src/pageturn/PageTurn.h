#pragma once
// The page-turn animation object held by the page view: the images of the
// spreads before and after a move, the frame to paint, and the event with
// which a running turn waits for each frame to reach the screen.

#include <atomic>

#include "pageturn/TurnHost.h"
#include "platform/AutoResetEvent.h"
#include "viewer/Geometry.h"
#include "viewer/RgbImage.h"

class CLumenpaneCtrlView;

enum TurnKind { TURN_KIND_NEXT = 0, TURN_KIND_PREV = 1, TURN_KIND_LAST = 2, TURN_KIND_FIRST = 3 };
enum TurnStyle { TURN_STYLE_SMOOTH = 0, TURN_STYLE_ROLLING = 1, TURN_STYLE_NATURAL = 2, TURN_STYLE_FAST = 3 };


class CPageTurn {
public:
    static constexpr int kFlipFrames = 22;

    CPageTurn() { Init(); }
    ~CPageTurn() {}
    CPageTurn(const CPageTurn&) = delete;
    CPageTurn& operator=(const CPageTurn&) = delete;

    int Init();
    int SetOwner(CLumenpaneCtrlView* view, TurnHost* frame);
    int FreeImages();

    float m_fScale = 1.0f;
    RgbImage* m_pComposite = nullptr;
    std::atomic<int> m_nPrevLeftPage{0};
    std::atomic<int> m_nTurnKind{0};
    int m_nCompositeWidth = 0;
    int m_nCompositeHeight = 0;
    RgbImage* m_apPage[4] = {};
    int m_anWidth[4] = {};
    int m_anHeight[4] = {};
    std::atomic<int> m_bAnimate{1};
    std::atomic<int> m_bForward{1};
    std::atomic<int> m_bTurning{0};
    std::atomic<int> m_nFrame{-1};
    RgbImage* ppFlipMaskSubImage[kFlipFrames] = {};
    RgbImage* ppFlipSubImage[kFlipFrames] = {};
    // Rectangle of each Natural frame that was filled; all -1 means none.
    PixelRect m_rcDirty[kFlipFrames] = {};
    CLumenpaneCtrlView* m_pView = nullptr;
    // The window whose toolbar holds the style.
    TurnHost* m_pFrame = nullptr;
    std::atomic<int> m_nFrameCount{0};
    // Lives as long as the record, so a painter that comes late never
    // signals an event that is gone; a run resets it when it starts.
    platform::AutoResetEvent m_paintDone;
};
