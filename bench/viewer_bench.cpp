// The page view against the DjVu library itself, in this one process, warm,
// on the same work at the same sizes, measured pair by pair (the view, then
// the library, alternating which goes first) after one warm-up pair; every
// figure is the median of the pairs.
//
//   open        OpenLocalFile until the first spread is painted, against the
//               library opening the file and decoding and rendering page 1;
//               each side releases the document it opened before in its span;
//               the samples and a bundle of 1000 copies of one page
//   page move   OnNextPage until the new spread is painted, its pages decoded
//               beforehand, against the library rendering those two pages
//   paging      OnNextPage from the first spread to the last, decoding as it
//               goes, against the library decoding and rendering the same
//               pages one after the other on one thread
//   memory      resident size after every page of a 1000-page document
//               against after 20 pages, with and without the bound on the C
//               library's allocation arenas (each in a fresh process)
//
// Run by hand: build/bench/viewer_bench [open] [move] [paging] [memory]. ddjvu's figures, a separate process
// with its start-up and a file write, are printed only as extra lines.

#include <QApplication>
#include <QElapsedTimer>
#include <QSplitter>

#include <DjVuDocument.h>
#include <DjVuImage.h>
#include <GBitmap.h>
#include <GPixmap.h>
#include <GRect.h>
#include <GURL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "PaintWatch.h"
#include "PairedTiming.h"
#include "app/MainFrame.h"
#include "app/QuillfernDoc.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/LeftView.h"
#include "platform/MemoryArenas.h"
#include "platform/TextCodec.h"
#include "viewer/DecodedPage.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

const std::string& kDocs = kBenchDocs;
// An open or a move lasts 4 to 40 ms, and about one in five is a millisecond
// or two slower (a woken worker waits for a busy processor): the ratio of
// the medians of 9 pairs moved by as much as 0.3 between runs, that of 21 by
// about 0.2, that of 41 by about 0.12. On a virtual machine one thread can
// also run a third slower for seconds at a time; 81 pairs of the longest open
// span about five seconds, so that one slow stretch of either side sways the
// median less.
constexpr int kOpenPairs = 81;
// Moves go back to the spread (2, 3) once the next would pass the last page:
// 21 of them, which fitted into the Russian book (48 pages), moved the ratio
// by up to 0.3 between runs.
constexpr int kMovePairs = 81;
constexpr int kPagingPairs = 7;
constexpr int kEarlyPages = 20;

using View = CLumenpaneCtrlView;

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// ---- the view ------------------------------------------------------------

struct Host {
    CQuillfernDoc document;
    CMainFrame frame{&document};
    View* view;
    Host() : view(frame.GetPageView()) {
        frame.resize(1100, 760);
        frame.show();
        frame.m_wndSplitter->setSizes({205, 895});
        QApplication::processEvents();
    }
};

// The view's open to its first painted spread, in ms; -1 when it failed.
double ViewOpen(Host& host, PaintWatch& watch, const std::string& path) {
    QElapsedTimer timer;
    timer.start();
    watch.Arm(nullptr, timer);
    if (host.view->OpenLocalFile(path) != 0) return -1;
    const double ms = watch.WaitPainted();
    if (ms < 0) return -1;
    // Timed moves and paging show no page turn: its frames are paced on purpose.
    host.view->m_turn.m_bAnimate = 0;
    WaitIdle(host.view);
    return ms;
}

// One OnNextPage to its painted spread, in ms; -1 when it did not move.
double ViewNextPage(View* view, PaintWatch& watch) {
    const int before = view->m_state.m_nLeftPage;
    RgbImage* old = watch.Shown();
    QElapsedTimer timer;
    timer.start();
    watch.Arm(old, timer);
    view->OnNextPage();
    if (view->m_state.m_nLeftPage == before) return -1;
    const double ms = watch.WaitPainted();
    if (ms < 0) return -1;
    // The next move is refused while this display worker is still registered.
    while (view->m_threads.IsRunning(&View::DisplayThread)) QApplication::processEvents(QEventLoop::AllEvents, 1);
    return ms;
}

std::set<int> DecodedPages(View* view) {
    std::set<int> pages;
    std::lock_guard<std::mutex> lock(view->m_state.m_pagesLock);
    ListIterator it;
    for (auto* r = static_cast<DecodedPage*>(ListFirst(view->m_state.m_pDecodedPages, &it)); r;
         r = static_cast<DecodedPage*>(ListNext(&it)))
        pages.insert(r->nPage);
    return pages;
}

// ---- the library ---------------------------------------------------------

GP<DJVU::DjVuDocument> LibraryDocument(const std::string& path) {
    GP<DJVU::DjVuDocument> doc = DJVU::DjVuDocument::create_wait(DJVU::GURL::Filename::UTF8(path.c_str()));
    return doc && doc->wait_for_complete_init() && doc->is_init_ok() ? doc : nullptr;
}

GP<DJVU::DjVuImage> LibraryDecode(DJVU::DjVuDocument& doc, int page) {
    GP<DJVU::DjVuImage> image = doc.get_page(page - 1, true);
    return image && image->wait_for_complete_decode() ? image : nullptr;
}

// The whole page at w x h, in colour or else in grey, as the view asks for it.
bool LibraryRender(DJVU::DjVuImage& page, int w, int h) {
    const DJVU::GRect all(0, 0, w, h);
    if (GP<DJVU::GPixmap> pixmap = page.get_pixmap(all, all, 0.0)) return true;
    return page.get_bitmap(all, all, 1) != nullptr;
}

// What the library side keeps of its last open until the next one.
struct LibraryOpened {
    GP<DJVU::DjVuDocument> doc;
    GP<DJVU::DjVuImage> page;
};

// The view's open releases the document it showed before; this side
// releases the one it opened before, in its timed span as well.
double LibraryOpen(const std::string& path, int pw, int ph, LibraryOpened& opened) {
    QElapsedTimer timer;
    timer.start();
    opened = LibraryOpened();
    GP<DJVU::DjVuDocument> doc = LibraryDocument(path);
    GP<DJVU::DjVuImage> page = doc ? LibraryDecode(*doc, 1) : nullptr;
    if (!page || !LibraryRender(*page, pw, ph)) return -1;
    const double ms = MsSince(timer);
    opened = LibraryOpened{doc, page};
    return ms;
}

// ---- the figures ---------------------------------------------------------

void OpenToFirstSpread(const std::string& name, const std::string& path) {
    Host host;
    PaintWatch watch(host.view);
    int pw = 0, ph = 0;
    // The sizes come from the view's first open; the library renders at them.
    if (ViewOpen(host, watch, path) < 0) {
        std::printf("open %s failed\n", name.c_str());
        return;
    }
    pw = host.view->m_state.m_nDisplayWidth;
    ph = host.view->m_state.m_nDisplayHeight;
    LibraryOpened opened;
    const Pairs pairs = MeasurePairs(
        kOpenPairs, [&] { return ViewOpen(host, watch, path); }, [&] { return LibraryOpen(path, pw, ph, opened); });
    PrintRatio("open", name, pw, ph, pairs, "open+page 1", 1.2);
    std::vector<double> ddjvu;
    for (int i = 0; i < 3; ++i)
        ddjvu.push_back(RunProgram({"ddjvu", "-format=ppm", "-aspect=no", "-page=1",
                                    "-size=" + std::to_string(pw) + "x" + std::to_string(ph), path,
                                    Scratch("page.ppm")}));
    std::remove(Scratch("page.ppm").c_str());
    std::printf("  extra: ddjvu as its own process (start-up, page 1, file write): %.1f ms\n", Median(ddjvu));
}

void PageMoveDecoded(const std::string& name) {
    const std::string path = kDocs + "/" + name;
    Host host;
    PaintWatch watch(host.view);
    View* view = host.view;
    GP<DJVU::DjVuDocument> doc = LibraryDocument(path);
    if (!doc || ViewOpen(host, watch, path) < 0) return;
    const int pw = view->m_state.m_nDisplayWidth, ph = view->m_state.m_nDisplayHeight;
    // One command to its painted spread, with nothing of it left running.
    auto settle = [&](void (View::*command)()) {
        QElapsedTimer clock;
        clock.start();
        watch.Arm(watch.Shown(), clock);
        (view->*command)();
        watch.WaitPainted();
        WaitIdle(view);
    };
    // To the spread (2, 3); the moves below each find their pages decoded.
    auto toSecondSpread = [&] {
        if (view->m_state.m_nLeftPage != 0) settle(&View::OnFirstPage);
        settle(&View::OnNextPage);
    };
    toSecondSpread();
    // The library renders the pages of the pair's move: shown already when the
    // view went first, the next spread's when the library goes first.
    bool viewMoved = false;
    const Pairs pairs = MeasurePairs(
        kMovePairs,
        [&] {
            const double ms = ViewNextPage(view, watch);
            WaitIdle(view);
            viewMoved = true;
            return ms;
        },
        [&] {
            const int left = view->m_state.m_nLeftPage + (viewMoved ? 0 : 2);
            viewMoved = false;
            GP<DJVU::DjVuImage> a = LibraryDecode(*doc, left), b = LibraryDecode(*doc, left + 1);
            if (!a || !b) return -1.0;
            QElapsedTimer timer;
            timer.start();
            if (!LibraryRender(*a, pw, ph) || !LibraryRender(*b, pw, ph)) return -1.0;
            return MsSince(timer);
        },
        [&] {
            if (view->m_state.m_nLeftPage + 3 > view->m_state.m_nPageCount) toSecondSpread();
        });
    PrintRatio("page move", name, pw, ph, pairs, "2 pages", 1.2);
}

void PagingStraightThrough(const std::string& name) {
    const std::string path = kDocs + "/" + name;
    Host host;
    PaintWatch watch(host.view);
    View* view = host.view;
    int pw = 0, ph = 0, n = 0;
    std::set<int> decodedBefore;
    const Pairs pairs = MeasurePairs(
        kPagingPairs,
        [&] {
            if (ViewOpen(host, watch, path) < 0) return -1.0;
            pw = view->m_state.m_nDisplayWidth;
            ph = view->m_state.m_nDisplayHeight;
            n = view->m_state.m_nPageCount;
            decodedBefore = DecodedPages(view);
            QElapsedTimer timer;
            timer.start();
            while (view->m_state.m_nLeftPage + 1 < n)
                if (ViewNextPage(view, watch) < 0) return -1.0;
            const double ms = MsSince(timer);
            WaitIdle(view);
            return ms;
        },
        [&] {
            // The same pages decoded beforehand as the view had when it started.
            GP<DJVU::DjVuDocument> doc = LibraryDocument(path);
            if (!doc || n == 0) return n == 0 ? 0.0 : -1.0;
            std::vector<GP<DJVU::DjVuImage>> held;
            for (int p : decodedBefore) held.push_back(LibraryDecode(*doc, p));
            QElapsedTimer timer;
            timer.start();
            for (int p = 2; p <= n; ++p) {
                GP<DJVU::DjVuImage> page = LibraryDecode(*doc, p);
                if (!page || !LibraryRender(*page, pw, ph)) return -1.0;
            }
            return MsSince(timer);
        });
    PrintRatio("paging", name + " (" + std::to_string(n) + " p)", pw, ph, pairs, "1 thread", 1.1);
}

// ---- memory, in a child process of its own -------------------------------

// Prints one line: resident size before the open, after kEarlyPages pages and
// after every page.
int MemoryChild(const std::string& path, bool bounded) {
    Host host;
    PaintWatch watch(host.view);
    View* view = host.view;
    const long before = ResidentKb();
    if (ViewOpen(host, watch, path) < 0) return 1;
    long early = 0;
    while (view->m_state.m_nLeftPage + 1 < view->m_state.m_nPageCount) {
        if (ViewNextPage(view, watch) < 0) return 1;
        if (!early && view->m_state.m_nLeftPage + 1 >= kEarlyPages) {
            WaitIdle(view);
            early = ResidentKb();
        }
    }
    WaitIdle(view);
    const long all = ResidentKb();
    std::printf("memory       %-24s resident after %d pages %6ld kB   after %d pages %6ld kB   ratio %.2f "
                "(limit 1.2%s)   growth since before the open %+ld kB\n",
                bounded ? "arenas bounded" : "arenas unbounded", kBigPages, all, kEarlyPages, early,
                static_cast<double>(all) / early, static_cast<double>(all) / early <= 1.2 ? "" : ", OVER",
                all - before);
    std::fflush(stdout);
    return 0;
}

void MemoryAfterPagingThrough(const char* self) {
    const std::string big = BuildBigDocument();
    if (big.empty()) {
        std::printf("memory: could not build the %d-page document (djvused, djvm)\n", kBigPages);
        return;
    }
    std::fflush(stdout);
    for (const char* mode : {"unbounded", "bounded"}) RunProgram({self, "--memory", mode, big}, false);
    std::remove(big.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    const bool memoryChild = argc == 4 && std::strcmp(argv[1], "--memory") == 0;
    const bool bounded = !memoryChild || std::strcmp(argv[2], "bounded") == 0;
    // As the program does at start-up, before any thread; the memory child shows both ways.
    if (bounded) platform::BoundMallocArenas();
    platform::InitLocale();
    LoadLibraryMessages();
    QApplication application(argc, argv);
    if (memoryChild) return MemoryChild(argv[3], bounded);

    // Without arguments every figure; otherwise those named: open move paging memory.
    auto wanted = [&](const char* part) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], part) == 0) return true;
        return false;
    };
    if (wanted("open")) {
        for (const char* name :
             {"djvu3spec.djvu", "djvulibre-book-en.djvu", "djvulibre-book-ru.djvu", "lizard2007.djvu"})
            OpenToFirstSpread(name, kDocs + "/" + name);
        const std::string big = BuildBigDocument();
        if (big.empty())
            std::printf("open: could not build the %d-page document (djvused, djvm)\n", kBigPages);
        else
            OpenToFirstSpread(std::to_string(kBigPages) + " copies of a page", big);
        std::remove(big.c_str());
    }
    if (wanted("move"))
        for (const char* name : {"djvu3spec.djvu", "djvulibre-book-ru.djvu"}) PageMoveDecoded(name);
    // The sample with the most pages.
    if (wanted("paging")) PagingStraightThrough("djvu3spec.djvu");
    if (wanted("memory")) MemoryAfterPagingThrough(argv[0]);
    return 0;
}
