// The display worker and its two render workers: the picture of the current
// spread, composed off the user-interface thread and swapped in for painting.

#include <condition_variable>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadCanvas.h"
#include "viewer/SpreadLayout.h"

namespace {

// One page rendered whole for a display worker. A display worker that ends
// early drops its jobs; a render worker that finishes later then frees its
// result with the job instead of storing it where a newer worker works.
struct RenderJob {
    CLumenpaneCtrlView* view = nullptr;
    int page = 0;
    int pw = 0;
    int ph = 0;
    // A kept picture of the page's size to render into, or null.
    RgbImage* into = nullptr;
    // The spread's pictures, or null. With a canvas the worker writes only
    // the page's paint columns and keeps what the library rendered; the
    // page's picture is made from that once the spread is painted.
    std::shared_ptr<SpreadCanvas> canvas;
    int side = 0;
    LibraryPicture picture;
    bool blank = false;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    RgbImage* result = nullptr;

    ~RenderJob() {
        FreeRgbImage(result);
        FreeRgbImage(into);
    }

    void Finish(RgbImage* image) {
        std::lock_guard<std::mutex> lock(mutex);
        result = image;
        done = true;
        finished.notify_all();
    }
    bool WaitDone(unsigned ms) {
        std::unique_lock<std::mutex> lock(mutex);
        return finished.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
    }
    RgbImage* Take() {
        std::lock_guard<std::mutex> lock(mutex);
        RgbImage* image = result;
        result = nullptr;
        return image;
    }
    // Once done: the page's picture, the worker's own or made from what it
    // rendered with a canvas; null when nothing was rendered.
    RgbImage* MakeImage(int r, int g, int b) {
        if (RgbImage* image = Take()) return image;
        RgbImage* image = blank ? SolidPicture(pw, ph, r, g, b, into) : PictureImage(picture, pw, ph, r, g, b, into);
        if (image == into) into = nullptr;
        picture = LibraryPicture();
        return image;
    }
};

using JobHandle = std::shared_ptr<RenderJob>;

unsigned RunRenderJob(void* param) {
    auto* handle = static_cast<JobHandle*>(param);
    CLumenpaneCtrlView* view = (*handle)->view;
    const JobHandle job = std::move(*handle);
    delete handle;
    if (job->canvas) {
        bool blank = false;
        job->picture = view->GetPagePicture(job->page, job->pw, job->ph, &blank);
        job->blank = blank;
        if (blank)
            job->canvas->PlaceSolidPaint(job->side, view->m_nBkRed, view->m_nBkGreen, view->m_nBkBlue);
        else
            job->canvas->PlacePaint(job->picture, job->side, view->m_nBkRed, view->m_nBkGreen, view->m_nBkBlue);
        job->Finish(nullptr);
        return 0;
    }
    RgbImage* image = view->GetPageSubImage(job->page, job->pw, job->ph, 0, 0, job->pw, job->ph, job->into);
    if (image == job->into) job->into = nullptr;
    job->Finish(image);
    return 0;
}

// Sets the input flag again on every way out of a display worker.
struct InputReadyOnExit {
    std::atomic<int>& flag;
    ~InputReadyOnExit() { flag = 1; }
};

// A turn recorded for this worker that it leaves without running is
// dropped: otherwise painting would show the background, and the style menu
// refuse every choice, until some later worker ran it.
// Made with the display lock held, when no turn runs: a turn recorded then
// is this worker's to run, and every run ends it (a closing view aside).
class DropTurnNotRun {
public:
    DropTurnNotRun(CPageTurn& turn, const std::atomic<int>& closing, std::function<void()> repaint)
        : m_turn(turn), m_closing(closing), m_repaint(std::move(repaint)), m_armed(turn.m_bTurning == 1) {}
    ~DropTurnNotRun() {
        if (!m_armed || m_closing || m_turn.m_bTurning != 1) return;
        m_turn.m_nFrame = -1;
        m_turn.m_bTurning = 0;
        m_repaint();
    }

private:
    CPageTurn& m_turn;
    const std::atomic<int>& m_closing;
    std::function<void()> m_repaint;
    bool m_armed;
};

// The pages' pictures of a spread's two render jobs, made once the jobs are
// done: into the view's left and right pictures and, for a painted canvas,
// into the joined picture's columns. Made on every way out once armed, so
// that no display worker leaves a shown picture with columns unfilled.
class SpreadPagePictures {
public:
    SpreadPagePictures(CLumenpaneCtrlView& view, const JobHandle (&jobs)[2]) : m_view(view), m_jobs(jobs) {}
    ~SpreadPagePictures() { Make(); }
    SpreadPagePictures(const SpreadPagePictures&) = delete;
    SpreadPagePictures& operator=(const SpreadPagePictures&) = delete;

    // Both jobs are done.
    void Arm() { m_armed = true; }
    // The shown picture whose columns the pages fill.
    void FillInto(RgbImage* joined) { m_joined = joined; }
    void Make() {
        if (!m_armed || m_made) return;
        m_made = true;
        const int r = m_view.m_nBkRed, g = m_view.m_nBkGreen, b = m_view.m_nBkBlue;
        RgbImage* images[2];
        for (int i = 0; i < 2; ++i) {
            const RenderJob& job = *m_jobs[i];
            images[i] = m_jobs[i]->MakeImage(r, g, b);
            // A page that could not be rendered shows as the background.
            if (!images[i]) images[i] = CreateSolidImage(job.pw, job.ph, r, g, b);
            if (m_joined) PasteImage(images[i], m_joined, i * job.pw);
        }
        m_view.m_state.m_pLeftImage = images[0];
        m_view.m_state.m_pRightImage = images[1];
    }

private:
    CLumenpaneCtrlView& m_view;
    const JobHandle (&m_jobs)[2];
    RgbImage* m_joined = nullptr;
    bool m_armed = false;
    bool m_made = false;
};

}  // namespace

unsigned CLumenpaneCtrlView::RenderLeftPageThread(void* job) { return RunRenderJob(job); }
unsigned CLumenpaneCtrlView::RenderRightPageThread(void* job) { return RunRenderJob(job); }

bool CLumenpaneCtrlView::LockDisplay(std::unique_lock<std::mutex>& lock) {
    // The older display or pan worker has been asked to stop; it leaves at its next test.
    while (!lock.try_lock()) {
        if (ShouldStop()) return false;
        platform::SleepMs(2);
    }
    return !ShouldStop();
}

unsigned CLumenpaneCtrlView::DisplayThread(void* param) {
    auto* view = static_cast<CLumenpaneCtrlView*>(param);
    RenderingCount rendering(view->m_rendering);
    InputReadyOnExit inputReady{view->m_bInputReady};
    std::unique_lock<std::mutex> displayLock(view->m_displayLock, std::defer_lock);
    const bool locked = view->LockDisplay(displayLock);
    // Told to stop while an older worker still runs: a recorded turn is that one's.
    if (!displayLock.owns_lock() && !displayLock.try_lock()) return 1;
    DropTurnNotRun turnRecord(view->m_turn, view->m_bClosing, [view] { view->PostRepaint(); });
    if (!locked) return 1;
    return view->RunWorkerBody([view, &rendering] { return view->DisplaySpread(rendering); });
}

bool CLumenpaneCtrlView::StartDisplayWorker(int kind) {
    PendingRendering pending(m_rendering);
    return StartDisplayWorker(kind, pending);
}

bool CLumenpaneCtrlView::StartDisplayWorker(int kind, PendingRendering& pending) {
    if (!m_threads.StartThread(&DisplayThread, this, kind)) return false;
    pending.HandOver();
    return true;
}

std::shared_ptr<SpreadCanvas> CLumenpaneCtrlView::MakeSpreadCanvas(int pw, int ph) {
    // Only over a kept joined picture: a fresh one costs as much as joining.
    RgbImage* joined = m_recycler.Take(2 * pw, ph);
    if (!joined) return nullptr;
    auto canvas = std::make_shared<SpreadCanvas>(m_recycler, pw, ph, joined, TakeSparePaintImage());
    return canvas->Usable() ? canvas : nullptr;
}

RgbImage* CLumenpaneCtrlView::RenderOrBlank(int page, int pw, int ph, int x, int y, int w, int h) {
    if (RgbImage* image = GetPageSubImage(page, pw, ph, x, y, w, h)) return image;
    return CreateSolidImage(w, h, m_nBkRed, m_nBkGreen, m_nBkBlue);
}

unsigned CLumenpaneCtrlView::DisplaySpread(RenderingCount& rendering) {
    const int leftPage = m_state.m_nLeftPage;
    // The pages of the spread, unless no decoder can still produce them.
    if (!AwaitPages(leftPage, leftPage + 1, [this] { return ShouldStop(); })) return 1;
    // Missing pages show blank in an open document; while it opens, a
    // missing page means the open fails, and nothing is shown.
    if (!m_state.m_bDocOpen && (IsPagePending(leftPage) || IsPagePending(leftPage + 1))) return 1;
    // A recorded page turn keeps its copy of the old spread before left and right are replaced.
    if (m_turn.m_bTurning == 1) m_turn.SnapshotOldSpread();
    const uint32_t t0 = platform::NowMs();
    m_state.m_pLeftImage = m_recycler.Give(m_state.m_pLeftImage);
    m_state.m_pRightImage = m_recycler.Give(m_state.m_pRightImage);

    const int ph = m_state.m_nDisplayHeight;
    std::shared_ptr<SpreadCanvas> canvas;
    JobHandle jobs[2];
    SpreadPagePictures pagePictures(*this, jobs);
    if (!m_state.m_bZoomed) {
        // Already cut where it was set; the worker writes none of the view's numbers.
        const int pw = spread::CutToMultipleOf4(m_state.m_nDisplayWidth);
        m_state.m_pagesPlacement = PicturePlacement{pw, ph, false, 0, 0};
        if (pw > 0 && ph > 0) {
            platform::WorkerThread* started[2] = {};
            // A turn composes its own frames; otherwise the workers fill the spread's pictures.
            if (m_turn.m_bTurning != 1) canvas = MakeSpreadCanvas(pw, ph);
            const platform::ThreadProc procs[2] = {&RenderLeftPageThread, &RenderRightPageThread};
            // The blank page before page 1 is quick: the other one goes first.
            const int first = leftPage == 0 ? 1 : 0;
            for (int i : {first, 1 - first}) {
                jobs[i] = std::make_shared<RenderJob>();
                jobs[i]->view = this;
                jobs[i]->page = leftPage + i;
                jobs[i]->pw = pw;
                jobs[i]->ph = ph;
                jobs[i]->into = m_recycler.Take(pw, ph);
                jobs[i]->canvas = canvas;
                jobs[i]->side = i;
                auto* handle = new JobHandle(jobs[i]);
                started[i] = m_threads.StartThread(procs[i], handle, 0);
                if (!started[i]) delete handle;
            }
            for (int i = 0; i < 2; ++i)
                while (started[i] && !jobs[i]->WaitDone(10))
                    if (ShouldStop()) return 1;
            if (!started[0] || !started[1]) return 1;
            pagePictures.Arm();
            // A painted canvas shows first; otherwise a turn or the
            // composition needs the pages' pictures now.
            if (!canvas || !canvas->Whole()) pagePictures.Make();
        }
    } else {
        const int pw = m_state.m_nDisplayWidth;
        const int vw = m_state.m_rcView.Width();
        const int vh = m_state.m_rcView.Height();
        const int sx = m_state.m_nScrollX;
        const int sy = m_state.m_nScrollY;
        const int width = spread::CutToMultipleOf4(vw > 2 * pw ? 2 * pw : vw);
        m_state.m_pagesPlacement = PicturePlacement{pw, ph, true, sx, sy};
        if (width > 0 && vh > 0)
            for (const spread::PagePart& part : spread::SplitAtGutter(leftPage, pw, sx, sx + width)) {
                if (ShouldStop()) return 1;
                RgbImage* image = RenderOrBlank(part.page, pw, ph, part.x, sy, part.width, vh);
                (part.page == leftPage ? m_state.m_pLeftImage : m_state.m_pRightImage) = image;
            }
    }
    // A page turn runs for a while: decoding ahead goes on meanwhile.
    if (m_turn.m_bTurning == 1) rendering.Release();
    const uint32_t now = platform::NowMs();
    const uint32_t elapsed = now > t0 ? now - t0 : 0;
    // A recorded page turn runs in place of the composition; its end leaves the new spread shown.
    const TurnOutcome turn = RunRecordedTurn(elapsed);
    if (turn == TurnOutcome::Aborted) return 1;
    // Swapped only once it is whole: painting never meets a half-made picture.
    if (turn == TurnOutcome::NotRun) {
        if (canvas && canvas->Whole()) {
            RgbImage* joined = canvas->TakeJoined();
            // Painting reads only the paint image; the joined picture's
            // columns are filled before this worker gives up the display lock.
            pagePictures.FillInto(joined);
            PublishShownImage(joined, canvas->Paint(), m_state.m_pagesPlacement);
        } else {
            ComposeShownImage();
        }
    }
    m_bInputReady = 1;
    if (ShouldStop()) return 1;
    // Decoding ahead waits for the paint as well: started now, it would
    // take the processor from it.
    PostPaintNow();
    pagePictures.Make();
    rendering.Release();
    PostShownFollowUps();
    m_bShownOnce = 1;
    return 0;
}
