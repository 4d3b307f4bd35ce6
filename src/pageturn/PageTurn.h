#pragma once
// The page-turn animation object held by the page view: the images of the
// spreads before and after a move, the frame to paint, and the event with
// which a running turn waits for each frame to reach the screen.
//
// Sharing: navigation writes the recorded move on the user-interface
// thread; the display worker prepares and runs the turn; the painters read
// it on the user-interface thread. The slots, the composite, their sizes,
// the scale factor, the Natural frame buffers and their dirty rectangle are
// changed and read only under m_frameLock, so a painter never reads a
// picture that is being released or rewritten.

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "pageturn/TurnHost.h"
#include "platform/AutoResetEvent.h"
#include "viewer/Geometry.h"
#include "viewer/RgbImage.h"

class CLumenpaneCtrlView;
class QPainter;
class TurnPane;
struct TurnCanvas;

enum TurnKind { TURN_KIND_NEXT = 0, TURN_KIND_PREV = 1, TURN_KIND_LAST = 2, TURN_KIND_FIRST = 3 };
enum TurnStyle { TURN_STYLE_SMOOTH = 0, TURN_STYLE_ROLLING = 1, TURN_STYLE_NATURAL = 2, TURN_STYLE_FAST = 3 };

// Averages factor x factor blocks of a packed picture in place and stores
// the new sizes; the last columns and rows that make no whole block are dropped.
int BoxDownsample(int factor, int* width, int* height, unsigned char* pixels);

class CPageTurn {
public:
    static constexpr int kFlipFrames = 22;
    // Longest wait for a frame to reach the screen.
    static constexpr unsigned kPaintWaitMs = 1000;

    CPageTurn() { Init(); }
    ~CPageTurn() {}
    CPageTurn(const CPageTurn&) = delete;
    CPageTurn& operator=(const CPageTurn&) = delete;

    int Init();
    int SetOwner(CLumenpaneCtrlView* view, TurnHost* frame);
    // The view's side of the turn; set once by the view that holds the record.
    void SetPane(TurnPane* pane) { m_pPane = pane; }
    int FreeImages();

    // Display worker: keeping the old spread, preparing the turn, running it.
    int SnapshotOldSpread();
    int Prepare(uint32_t elapsed);
    int LoadTurnPages(int fullW, int fullH, int w, int h, const int want[4]);
    int PrepareNatural(uint32_t elapsed);
    int RunSmoothRolling(uint32_t elapsed);
    int RunNatural(uint32_t elapsed);

    // The view is closing: a run waiting for its frame to be painted stops
    // waiting, as the closing view paints no more.
    void WakeForClose();

    // User-interface thread: the current frame over the whole view.
    void PaintSmooth(QPainter& painter, const TurnCanvas& canvas);
    void PaintRolling(QPainter& painter, const TurnCanvas& canvas);
    void PaintNatural(QPainter& painter, const TurnCanvas& canvas);

    // The style that the frame's toolbar shows; Rolling without a frame.
    int CurrentStyle() const;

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
    TurnHost* m_pFrame = nullptr;
    std::atomic<int> m_nFrameCount{0};
    // Lives as long as the record, so a painter that comes late never
    // signals an event that is gone; it is open (the painters set it) only
    // from the start of a run to its normal end.
    platform::AutoResetEvent m_paintDone;
    std::atomic<int> m_bPaintDoneOpen{0};

    std::mutex m_frameLock;
    TurnPane* m_pPane = nullptr;

    // Makes a Natural frame into a mask and a leaf buffer as the page-curl
    // generator's MakeFrame does; empty: the generator's own.
    using FrameMaker = std::function<int(int frame, int forward, unsigned char* mask, unsigned char* leaf, PixelRect* rect)>;
    FrameMaker m_makeFrame;

private:
    // Composes the frame in m_pFramePicture; false when it cannot be made.
    bool ComposeFrame(int style, int v);
    void PaintFrame(QPainter& painter, const TurnCanvas& canvas, int style);
    // Invalidates the view and waits for the painter; false on time-out.
    bool ShowFrame();
    void OpenPaintDone();
    int FinishRun();
    int AbortRun();
    // Ends a turn that cannot run: the new spread is shown at once.
    int CancelRun();
    // Element 0 of a Natural frame-buffer array at least `width` x `height`; false when it cannot be made.
    bool EnsureFrameBuffer(RgbImage*& buffer, int width, int height);
    // Makes Natural frame f in the work buffers, with the frame lock free, and
    // copies it into element 0 of the frame buffers under the lock; false
    // when the generator makes no frame for f.
    bool MakeNaturalFrame(int f);

    // Where a Natural frame is made before it is copied in for the painter:
    // display worker only.
    RgbImage* m_pMaskWork = nullptr;
    RgbImage* m_pLeafWork = nullptr;

    // The painters' off-screen picture of the spread's size and its pixels top
    // row first, as the toolkit draws them; user-interface thread only, kept
    // from frame to frame (a fresh picture of that size costs more than a frame).
    RgbImage* m_pFramePicture = nullptr;
    QImage m_screenRows;
};
