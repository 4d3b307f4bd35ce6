#pragma once
// The page view: the right pane of the main frame, which shows the open DjVu
// document as two-page spreads, decodes and renders on worker threads and
// paints the composed spread.

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "pageturn/PageTurn.h"
#include "pageturn/TurnPane.h"
#include "platform/WorkerThread.h"
#include "viewer/Geometry.h"
#include "viewer/ImageRecycler.h"
#include "viewer/PageRendering.h"
#include "viewer/RenderingCount.h"
#include "viewer/RgbImage.h"
#include "viewer/ThreadRegistry.h"
#include "viewer/ViewerState.h"

namespace spread {
struct PageSize;
}

namespace DJVU {
class GRect;
class GUTF8String;
}

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QResizeEvent;
class QWheelEvent;
class SpreadCanvas;
class ViewHost;

class CLumenpaneCtrlView : public QWidget, public TurnPane {
    Q_OBJECT
public:
    explicit CLumenpaneCtrlView(QWidget* parent = nullptr);
    ~CLumenpaneCtrlView() override;

    // Life of the view.
    int OnCreate();
    void OnInitialUpdate();
    // Stops every worker (the resize worker too) and waits until all have
    // left; runs once, from the frame's close or else from the destructor.
    void OnDestroy();
    int WaitForWorkerThreads();
    void FreeTurnImages();

    // Opening a document.
    int OpenWithDialog();
    int OpenLocalFile(const std::string& path);
    int OpenDocument(const std::string& location);

    // Page rendering: a rectangle of a decoded page at the scale where the
    // whole page is fullW x fullH; pages 0 and count + 1 are blank. A page
    // is rendered into `into` when that is w x h; the caller keeps `into`
    // when the result is another image.
    RgbImage* GetPageSubImage(int page, int fullW, int fullH, int x, int y, int w, int h, RgbImage* into);
    // The whole page at fullW x fullH as the library renders it, for a
    // spread's canvas; nothing rendered for the blank pages 0 and n + 1,
    // which set `blank`, nor for a page that is not decoded.
    LibraryPicture GetPagePicture(int page, int fullW, int fullH, bool* blank);
    RgbImage* GetPageSubImage(int page, int fullW, int fullH, int x, int y, int w, int h) override {
        return GetPageSubImage(page, fullW, fullH, x, y, w, h, nullptr);
    }
    static DJVU::GRect ParseGeometry(const DJVU::GUTF8String& text);

    // Workers; each takes the view as its parameter, the render workers
    // the page that their display worker hands them.
    int IsPagePending(int page);
    static unsigned DecodePagesThread(void* view);
    static unsigned RenderLeftPageThread(void* job);
    static unsigned RenderRightPageThread(void* job);
    static unsigned DisplayThread(void* view);
    static unsigned PanThread(void* view);
    static unsigned ResizeDebounceThread(void* view);
    // Starts the resize worker; false when the registry refuses it.
    // How long the window keeps its size before the resize worker renders it.
    static constexpr uint32_t kResizeQuietMs = 700;
    bool StartResizeWorker();
    // Waits until pages a and b are decoded or no decode worker can still
    // decode them; false when the view is closing.
    bool WaitForPages(int a, int b);
    // Waits until a display worker has published a shown image; false when
    // none runs any more without one, or the view is closing.
    bool WaitForShownImage();

    // Layout and zoom.
    void ComputeSpreadLayout();
    void UpdateScrollLimits();
    // The fit rule on the page area of the last layout, into the display size.
    void ApplyFitRule();
    // The zoom size rule for m_nZoom, into the display size.
    void ApplyZoomRule();
    // A page size from a size rule, into the display size (the width cut
    // to the width rule while the spread is not taller than the view).
    void StoreDisplaySize(const spread::PageSize& size);
    void OnZoomIn();
    void OnZoomOut();
    void OnFitPage();
    void ToggleZoomAt(int x, int y);

    // Commands routed from the frame; the page-number box's selection comes through OnCommand.
    bool OnCommand(int id, int notification);
    void OnNextPage();
    void OnPrevPage();
    void OnFirstPage();
    void OnLastPage();
    void OnShiftLeft();
    void OnShiftRight();
    int GoToPageFromTree(int page);
    int AlignPageToSpread(int page);
    // The keyboard comes to the view after its moves, zooms and turns, except
    // from the bookmark tree, which keeps it, and during the page-number
    // box's jumps, which leave it where it is.
    void TakeKeyboard();
    bool m_bKeyboardStays = false;

    // Painting.
    void OnDraw(QPainter& painter);

    // Mouse, keyboard and size changes, as Qt's event handlers of the view
    // hand them over; the flags are the event's keyboard modifiers, points
    // are in client coordinates.
    void OnLButtonDown(Qt::KeyboardModifiers flags, PixelPoint point);
    void OnMouseMove(Qt::KeyboardModifiers flags, PixelPoint point);
    void OnLButtonUp(Qt::KeyboardModifiers flags, PixelPoint point);
    void OnLButtonDblClk(Qt::KeyboardModifiers flags, PixelPoint point);
    void OnRButtonUp(Qt::KeyboardModifiers flags, PixelPoint point);
    bool OnMouseWheel(Qt::KeyboardModifiers flags, short delta, PixelPoint point);
    void OnKeyDown(int virtualKey, int repeatCount, Qt::KeyboardModifiers flags);
    void OnKeyUp(int virtualKey, int repeatCount, Qt::KeyboardModifiers flags);
    void OnSize(int type, int cx, int cy);
    // Tries the size change again once the registry may have room for a resize worker.
    void RetryResizeLater();
    // Moves the zoomed spread by (dx, dy) through the pan worker; 0, or -1 when it was refused.
    int PanBy(int dx, int dy);

    // Cursors: the cursor of the cursor state (1 when one was set), and the
    // host's cursor request for the window under the mouse, always 1.
    int ApplyCursor();
    int OnFrameSetCursor(QWidget* window, int hitTest, int message);

    // The page turn's side of the view (display worker).
    const RgbImage* LeftImage() const override { return m_state.m_pLeftImage; }
    const RgbImage* RightImage() const override { return m_state.m_pRightImage; }
    int LeftPage() const override { return m_state.m_nLeftPage; }
    int PageCount() const override { return m_state.m_nPageCount; }
    RgbImage* CreateBackgroundImage(int w, int h) const override;
    bool RunMustStop() override { return ShouldStop(); }
    bool CanPaint() const override { return m_bPaintable; }
    void RequestRepaint() override { PostRepaint(); }
    void ComposeShownImage() override;
    void RestoreInput() override;

    CViewerState m_state;
    CPageTurn m_turn;
    CThreadRegistry m_threads;
    // Loads the open document's outline and shows it, and its page numbers, in the frame.
    void ShowDocumentInFrame();
    // Starts a display worker, its renderings counted from before its start
    // (with the given count when it was made earlier).
    bool StartDisplayWorker(int kind);
    bool StartDisplayWorker(int kind, PendingRendering& pending);
    std::atomic<int> m_bClosing{0};
    PixelRect m_rcClient;
    PixelPoint m_ptAnchor;
    std::atomic<int> m_nResizeCount{0};
    std::atomic<unsigned char> m_bShownOnce{0};
    std::atomic<int> m_bInputReady{1};
    int m_bCtrlDown = 0;
    QCursor m_hCurZoomIn;
    QCursor m_hCurZoomOut;
    QCursor m_hCurGrab;
    QCursor m_hCurHand;
    QCursor m_hCurSelect;
    std::atomic<int> m_bResizePending{0};
    int m_bPanned = 0;
    uint32_t m_dwLButtonDownTime = 0;
    std::string m_strDocPath;
    const short m_nBkBlue = 128;
    const short m_nBkGreen = 128;
    const short m_nBkRed = 128;
    // The window that hosts the view, wired by it; null for a view on its own.
    ViewHost* m_pFrame = nullptr;

    // Held by a display or pan worker for its whole run: one of them at a
    // time composes left, right and shown, and a newer one starts only when
    // the older has left.
    std::mutex m_displayLock;
    // Decode workers decode one page at a time: the library fails pages
    // that two threads ask it for at once.
    std::mutex m_decodeLock;
    // Renderings of one page are serialised (pages of different parity run
    // in parallel): the library is not relied on for concurrent renderings
    // of one decoded page.
    std::mutex m_renderLocks[2];
    // The rendered pages and shown pictures that display workers are done
    // with, for the next spread's.
    ImageRecycler m_recycler;
    // Display workers started and not done rendering their spread, and
    // their posted paints; decoding ahead waits for them (see RenderingCount).
    RenderingGauge m_rendering;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Asks every worker that uses the images, the decoded pages or the
    // document to stop and waits until all have left, handling no user
    // input meanwhile; false when the view is closing.
    bool StopAllWorkers();
    // Replaces the shown image, and the paint image made from it, under the
    // lock that painting takes; frees the old one. A picture without a
    // placement is never moved by a pan.
    void SwapShownImage(RgbImage* image, const PicturePlacement& placement = PicturePlacement{});
    // The buffer of the paint image before last, for a new paint image.
    QImage TakeSparePaintImage();
    // Shows `image` with `paint`, its paint image; the buffer of the paint
    // image before is kept, the old image goes to the recycler.
    void PublishShownImage(RgbImage* image, QImage& paint, const PicturePlacement& placement);
    // Asks for a repaint from any thread without waiting for it; decoding
    // ahead waits until the repaint has run (it counts in m_rendering).
    void PostPaintNow();
    void PostRepaint();
    // Replaces a running pan and display worker by a new display worker;
    // false, with input accepted again, when the registry refuses it.
    bool StartDisplayAfterZoom();
    // Takes a zoom step from the saved view: layout, sizes, scroll kept at the
    // anchor, then a new display worker; false when it could not start.
    bool ApplyZoomStep(int level, bool zoomingIn);
    // The calling worker's stop flag is set, or the view is closing.
    bool ShouldStop();
    // Page p lies in 1 .. n and is not in the decoded-page list; the caller holds m_pagesLock.
    bool PendingLocked(int page);
    // Waits until pages a and b are listed or no decode worker runs, waking
    // at each listed page; false when `stop` says so meanwhile.
    bool AwaitPages(int a, int b, const std::function<bool()>& stop);
    // Takes the display lock for a display or pan worker; false when told to stop meanwhile.
    bool LockDisplay(std::unique_lock<std::mutex>& lock);
    void ShowNoDocumentMessage();
    // Step after step of OpenDocument; OpenDocument turns exceptions into -1.
    int OpenSteps(const std::string& location);
    // Stops the workers and releases the shown document and all made of it,
    // leaving the state of a view without a document; the decoded pages go
    // to the caller, who frees them.
    enum class LetGo { Done, Closing, NoMemory };
    LetGo LetGoOfDocument(LinkedList** previousPages);
    // From a worker: the document's check refused a page after the open. On
    // the user-interface thread, unless another document is shown by then,
    // the document is let go of as a failed open leaves it, with its message.
    void RefuseDocumentLater();
    // Waits, for a bounded time, while a display worker renders; false when
    // the calling decode worker is told to stop meanwhile.
    bool YieldToRendering();
    // Releases decoded pages outside the decode window beyond a few recent ones.
    void TrimDecodedPages();
    // Appends a decoded page to the list and wakes those waiting for pages;
    // false when no memory is left for its record.
    bool ListDecodedPage(int page, const GP<DJVU::DjVuImage>& image);
    unsigned DecodePages();
    unsigned DisplaySpread(RenderingCount& rendering);
    // The recorded turn, once the new spread is rendered: prepared and run.
    enum class TurnOutcome { NotRun, Shown, Aborted };
    TurnOutcome RunRecordedTurn(uint32_t elapsed);
    // The frame of the running turn over the whole view.
    void PaintTurnFrame(QPainter& painter);
    unsigned PanPicture();
    // The resize worker's run: 0 once a display worker has started for the
    // last size, 1 when told to stop.
    unsigned DebounceResize();
    // Sleeps in slices; false when the calling worker is told to stop meanwhile.
    bool SleepUnlessStopped(uint32_t ms);
    // Asks the workers of `proc` to stop and waits until they have left;
    // false when the calling worker is told to stop meanwhile.
    bool StopAndWaitFor(platform::ThreadProc proc);
    // Runs a worker's body; a library error or a failed allocation ends the
    // worker early (result 1) and leaves the view usable.
    unsigned RunWorkerBody(const std::function<unsigned()>& body);
    // The pictures of a fitted spread for its render workers to fill, over a
    // kept joined picture; null when none is kept.
    std::shared_ptr<SpreadCanvas> MakeSpreadCanvas(int pw, int ph);
    // The decoded page's record in the list, or null.
    GP<DJVU::DjVuImage> FindDecodedPage(int page);
    // A page rectangle, or the background colour where the page cannot be rendered.
    RgbImage* RenderOrBlank(int page, int pw, int ph, int x, int y, int w, int h);
    // A rectangle of the spread (L, L + 1), split at the gutter and joined again.
    RgbImage* RenderSpreadRect(int leftPage, int pw, int ph, int x, int y, int w, int h);
    // Records the spread width, page height and scroll before a zoom change.
    void SaveView();
    // Back to the fitted spread, keeping the view centre's point in place.
    void FitNow();

    // The shown image top row first, as painting wants it, the picture it
    // was made from and the previous one's buffer for the next; all under
    // m_state.m_shownLock.
    QImage m_paintImage;
    const RgbImage* m_pPaintSource = nullptr;
    QImage m_spareImage;
    bool m_bDestroyed = false;
    // Whether a repaint reaches the screen: the view is shown, its window not
    // minimised, and it has an area. Kept by the show, hide and resize events
    // on the user-interface thread; a running turn reads it.
    std::atomic<bool> m_bPaintable{false};
    void NotePaintable();

    // Input.
    enum class PanOutcome { Unchanged, Busy, Started, Refused };
    // The drag, the wheel and the pan keys: the scroll moved by (dx, dy)
    // within its limits and the pan worker started; `grab` shows the grab
    // cursor before it starts.
    PanOutcome MoveSpreadBy(int dx, int dy, bool grab);
    // A recorded page turn that its display worker has still to run or is running.
    bool TurnInProgress();
    // Ctrl as the event reports it; the 0x19 key, which no modifier
    // reports, as its own press and release left it.
    void ReadCtrlState(Qt::KeyboardModifiers flags, int virtualKey = 0, bool released = false);
    // The view's own cursor request (no window, no hit test), handled as the
    // host handles every cursor request.
    void SendSetCursor(QWidget* window = nullptr);
    // Posted by a display worker once its picture is in place: the cursor
    // again, and a size change that came during a page turn.
    void PostShownFollowUps();
    int m_bHanjaDown = 0;
    // The keys pressed while the view had the focus and not let go yet.
    std::set<int> m_keysPressedHere;
    // The wait cursor over the whole program while the cursor state is 0.
    bool m_bWaitOverride = false;
};
