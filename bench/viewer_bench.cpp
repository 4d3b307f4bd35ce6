// The page view against the library's own renderer, ddjvu, on the same pages
// at the same sizes: open to first spread, page move to new spread with the
// pages decoded, and resident memory after paging through a whole book.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSplitter>


#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/QuillfernDoc.h"
#include "bookmarks/LeftView.h"
#include "platform/TextCodec.h"
#include "viewer/LumenpaneCtrlView.h"
#include "bookmarks/DjvuText.h"

extern char** environ;

namespace {

const std::string kDocs = QF_SAMPLE_DOC_DIR;
constexpr int kRepeats = 5;

struct Measured {
    double ms = 0;
    long maxRssKb = 0;
};

// The peak resident memory of a running program, from /proc; 0 until it
// has replaced the spawning copy of this process.
long PeakResidentKb(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    long peak = 0;
    bool isProgram = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Name:", 0) == 0) isProgram = line.find(name.substr(0, 15)) != std::string::npos;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
    }
    return isProgram ? peak : 0;
}

// Runs a program to its end; wall time, and its peak resident memory when asked
// for (polled, which costs some of the wall time).
Measured RunProgram(const std::vector<std::string>& argv, bool measureMemory = false) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    Measured m;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return m;
    int status = 0;
    if (measureMemory) {
        while (waitpid(pid, &status, WNOHANG) == 0) {
            m.maxRssKb = std::max(m.maxRssKb, PeakResidentKb(pid, argv[0]));
            usleep(1000);
        }
    } else {
        waitpid(pid, &status, 0);
    }
    m.ms = timer.nsecsElapsed() / 1e6;
    return m;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

bool Busy(CLumenpaneCtrlView* view) {
    return view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread) ||
           view->m_threads.IsRunning(&CLumenpaneCtrlView::RenderLeftPageThread) ||
           view->m_threads.IsRunning(&CLumenpaneCtrlView::RenderRightPageThread);
}

// Until the display worker has shown its picture and the repaint has run.
void WaitForPainted(CLumenpaneCtrlView* view) {
    while (Busy(view)) QApplication::processEvents(QEventLoop::AllEvents, 1);
    QApplication::processEvents();
}

struct Host {
    CQuillfernDoc document;
    CMainFrame frame;
    CLumenpaneCtrlView* view;
    Host() : view(frame.GetPageView()) {
        frame.GetLeftView()->m_pDocument = &document;
        frame.resize(1100, 760);
        frame.show();
        frame.m_wndSplitter->setSizes({205, 895});
        QApplication::processEvents();
    }
};

std::string Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/viewer_bench.ppm";
}

Measured Ddjvu(const std::string& doc, int page, int w, int h) {
    return RunProgram({"ddjvu", "-format=ppm", "-aspect=no", "-page=" + std::to_string(page),
                       "-size=" + std::to_string(w) + "x" + std::to_string(h), doc, Scratch()});
}

void OpenToFirstSpread(const std::string& name) {
    const std::string doc = kDocs + "/" + name;
    std::vector<double> ours, theirs;
    int pw = 0, ph = 0;
    for (int i = 0; i < kRepeats; ++i) {
        Host host;
        QElapsedTimer timer;
        timer.start();
        if (host.view->OpenLocalFile(doc) != 0) {
            std::printf("%s: open failed\n", name.c_str());
            return;
        }
        WaitForPainted(host.view);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        pw = host.view->m_state.m_nDisplayWidth;
        ph = host.view->m_state.m_nDisplayHeight;
    }
    for (int i = 0; i < kRepeats; ++i) theirs.push_back(Ddjvu(doc, 1, pw, ph).ms);
    const double a = Median(ours), b = Median(theirs);
    std::printf("open to first spread  %-24s %4dx%-4d  view %7.1f ms  ddjvu page 1 %7.1f ms  ratio %.2f %s\n",
                name.c_str(), pw, ph, a, b, a / b, a <= 1.2 * b ? "(within +20%)" : "(over +20%)");
}

void PageMoveDecoded(const std::string& name) {
    const std::string doc = kDocs + "/" + name;
    Host host;
    CLumenpaneCtrlView* view = host.view;
    if (view->OpenLocalFile(doc) != 0) return;
    WaitForPainted(view);
    std::vector<double> ours, theirs;
    const int pw = view->m_state.m_nDisplayWidth, ph = view->m_state.m_nDisplayHeight;
    for (int left = 2; left <= 2 * kRepeats; left += 2) {
        // The spread's pages decoded beforehand, as a page move finds them.
        view->m_state.m_nLeftPage = left;
        view->m_threads.StartThread(&CLumenpaneCtrlView::DecodePagesThread, view, 0);
        view->WaitForPages(left, left + 1);
        QElapsedTimer timer;
        timer.start();
        view->m_threads.StartThread(&CLumenpaneCtrlView::DisplayThread, view, 2);
        WaitForPainted(view);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        theirs.push_back(Ddjvu(doc, left, pw, ph).ms + Ddjvu(doc, left + 1, pw, ph).ms);
    }
    const double a = Median(ours), b = Median(theirs);
    std::printf("page move, decoded    %-24s %4dx%-4d  view %7.1f ms  ddjvu 2 pages %7.1f ms  ratio %.2f\n",
                name.c_str(), pw, ph, a, b, a / b);
}

void MemoryAfterPagingThrough(const std::string& name) {
    const std::string doc = kDocs + "/" + name;
    long before = 0, after = 0;
    int pw = 0, ph = 0, n = 0;
    {
        Host host;
        CLumenpaneCtrlView* view = host.view;
        before = ResidentKb();
        if (view->OpenLocalFile(doc) != 0) return;
        WaitForPainted(view);
        n = view->m_state.m_nPageCount;
        pw = view->m_state.m_nDisplayWidth;
        ph = view->m_state.m_nDisplayHeight;
        for (int left = 2; left <= n; left += 2) {
            view->m_state.m_nLeftPage = left;
            view->m_threads.StartThread(&CLumenpaneCtrlView::DecodePagesThread, view, 0);
            view->WaitForPages(left, left + 1);
            view->m_threads.StartThread(&CLumenpaneCtrlView::DisplayThread, view, 2);
            WaitForPainted(view);
        }
        while (view->m_threads.CountActive() > 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
        after = ResidentKb();
    }
    const std::string each = Scratch() + "%d.ppm";
    const Measured all = RunProgram({"ddjvu", "-format=ppm", "-aspect=no", "-eachpage",
                                     "-size=" + std::to_string(pw) + "x" + std::to_string(ph), doc, each},
                                    true);
    for (int p = 1; p <= n; ++p) std::remove((Scratch() + std::to_string(p) + ".ppm").c_str());
    std::printf("resident after all %d pages of %s: view %ld kB (%+ld kB since before the open)  "
                "ddjvu rendering every page, peak %ld kB  ratio view growth / ddjvu %.2f\n",
                n, name.c_str(), after, after - before, all.maxRssKb,
                static_cast<double>(after - before) / std::max(all.maxRssKb, 1L));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::InitLocale();
    LoadLibraryMessages();
    QApplication application(argc, argv);
    for (const char* name : {"djvu3spec.djvu", "djvulibre-book-en.djvu", "djvulibre-book-ru.djvu", "lizard2007.djvu"})
        OpenToFirstSpread(name);
    for (const char* name : {"djvu3spec.djvu", "djvulibre-book-ru.djvu"}) PageMoveDecoded(name);
    MemoryAfterPagingThrough("djvulibre-book-ru.djvu");
    MemoryAfterPagingThrough("djvu3spec.djvu");
    return 0;
}
