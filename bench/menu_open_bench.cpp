// The open as a user makes it, against the DjVu library's own open, in this
// one process, warm: File > Open DjVu File on the program's main frame, its
// file dialog answered by the scripted dialogs, until the first spread is
// painted; against the library's C interface creating a context and the
// document, decoding page 1 and rendering it at the view's page size. Each
// side releases what it opened before in its span. A warm-up pair, then 7
// pairs, the side that goes first alternating; every figure is the median of
// the pairs, and the whole is repeated, the machine being shared.
//
//   menu open   the previous document's decoding ahead has ended
//   at once     the open comes while the previous document decodes ahead:
//               its workers are stopped in the open's span
//
// Run by hand: build/bench/menu_open_bench [rounds] (3 when not given).

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <libdjvu/ddjvuapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "PaintWatch.h"
#include "PairedTiming.h"
#include "app/MainFrame.h"
#include "app/QuillfernApp.h"
#include "bookmarks/DjvuText.h"
#include "platform/ProcessStartUp.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextCodec.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

constexpr int kPairs = 7;

// ---- the program ---------------------------------------------------------

// The application started as main starts it, its profile in a scratch folder.
class Program {
public:
    Program() : m_config(Scratch("config")) {
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        m_started = m_app.InitInstance();
        if (m_started) QApplication::processEvents();
    }
    ~Program() {
        if (m_started) WaitIdle(View());
        m_app.ExitInstance();
        QDir(QString::fromStdString(m_config)).removeRecursively();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return m_started && m_app.GetMainWnd(); }
    CMainFrame* Frame() const { return m_app.GetMainWnd(); }
    CLumenpaneCtrlView* View() const { return Frame()->GetPageView(); }

private:
    std::string m_config;
    int m_argc = 1;
    char* m_argv[2] = {const_cast<char*>("quillfern"), nullptr};
    CQuillfernApp m_app{m_argc, m_argv};
    bool m_started = false;
};

// File > Open DjVu File to the first painted spread, in ms; -1 when the
// document was not opened. The previous document's workers may still run.
double MenuOpen(Program& program, platform::ScriptedDialogs& dialogs, PaintWatch& watch, const std::string& path) {
    dialogs.Clear();
    dialogs.AnswerFile(path);
    QElapsedTimer timer;
    timer.start();
    watch.Arm(nullptr, timer);
    program.Frame()->CommandAction(ID_FILE_OPEN_DJVU)->trigger();
    const double ms = watch.WaitPainted();
    // A refused document shows its box and leaves the view empty.
    if (ms < 0 || !dialogs.Messages().empty() || !program.View()->m_state.m_bDocOpen) return -1;
    return ms;
}

// The open of a user who has looked at the previous document: its decoding
// ahead has ended. Nothing of the view runs on after it either.
double SettledOpen(Program& program, platform::ScriptedDialogs& dialogs, PaintWatch& watch, const std::string& path) {
    const double ms = MenuOpen(program, dialogs, watch, path);
    WaitIdle(program.View());
    return ms;
}

// The open of a user who opens the next document as soon as the previous
// one shows: an untimed open first, its events handled as the event loop
// does before the next command, while it still decodes ahead.
double OpenAtOnce(Program& program, platform::ScriptedDialogs& dialogs, PaintWatch& watch, const std::string& path) {
    if (MenuOpen(program, dialogs, watch, path) < 0) return -1;
    QApplication::processEvents();
    return SettledOpen(program, dialogs, watch, path);
}

// ---- the library's C interface -------------------------------------------

// What the library side keeps of its last open until the next one.
class LibraryOpened {
public:
    LibraryOpened() = default;
    ~LibraryOpened() { Release(); }
    LibraryOpened(const LibraryOpened&) = delete;
    LibraryOpened& operator=(const LibraryOpened&) = delete;

    void Release() {
        if (page) ddjvu_page_release(page);
        if (document) ddjvu_document_release(document);
        if (context) ddjvu_context_release(context);
        page = nullptr;
        document = nullptr;
        context = nullptr;
    }

    ddjvu_context_t* context = nullptr;
    ddjvu_document_t* document = nullptr;
    ddjvu_page_t* page = nullptr;
};

// Handles the context's messages until `done` holds.
template <typename Done>
void WaitFor(ddjvu_context_t* context, Done done) {
    while (!done()) {
        ddjvu_message_wait(context);
        while (ddjvu_message_peek(context)) ddjvu_message_pop(context);
    }
}

bool LibraryOpen(const std::string& path, int w, int h, LibraryOpened& opened, std::vector<char>& pixels) {
    opened.context = ddjvu_context_create("menu_open_bench");
    if (!opened.context) return false;
    opened.document = ddjvu_document_create_by_filename_utf8(opened.context, path.c_str(), 1);
    if (!opened.document) return false;
    WaitFor(opened.context, [&] { return ddjvu_document_decoding_done(opened.document); });
    if (ddjvu_document_decoding_status(opened.document) != DDJVU_JOB_OK) return false;
    opened.page = ddjvu_page_create_by_pageno(opened.document, 0);
    if (!opened.page) return false;
    WaitFor(opened.context, [&] { return ddjvu_page_decoding_done(opened.page); });
    if (ddjvu_page_decoding_status(opened.page) != DDJVU_JOB_OK) return false;

    ddjvu_format_t* format = ddjvu_format_create(DDJVU_FORMAT_RGB24, 0, nullptr);
    ddjvu_format_set_row_order(format, 1);
    ddjvu_rect_t all = {0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h)};
    pixels.resize(static_cast<size_t>(w) * 3 * h);
    const int rendered = ddjvu_page_render(opened.page, DDJVU_RENDER_COLOR, &all, &all, format, w * 3, pixels.data());
    ddjvu_format_release(format);
    return rendered != 0;
}

double TimedLibraryOpen(const std::string& path, int w, int h, LibraryOpened& opened) {
    QElapsedTimer timer;
    timer.start();
    opened.Release();
    std::vector<char> pixels;
    if (!LibraryOpen(path, w, h, opened, pixels)) return -1;
    return MsSince(timer);
}

// ---- the figures ---------------------------------------------------------

using Open = double (*)(Program&, platform::ScriptedDialogs&, PaintWatch&, const std::string&);

void MenuOpenAgainstLibrary(const std::string& name, const std::string& path, int rounds) {
    platform::ScriptedDialogs dialogs;
    Program program;
    if (!program.Started()) {
        std::printf("open %s: the program did not start\n", name.c_str());
        return;
    }
    PaintWatch watch(program.View());
    // The sizes come from the view's first open; the library renders at them.
    if (SettledOpen(program, dialogs, watch, path) < 0) {
        std::printf("open %s failed\n", name.c_str());
        return;
    }
    const int pw = program.View()->m_state.m_nDisplayWidth, ph = program.View()->m_state.m_nDisplayHeight;
    LibraryOpened opened;
    const struct {
        const char* what;
        Open open;
    } ways[] = {{"menu open", &SettledOpen}, {"at once", &OpenAtOnce}};
    for (int round = 0; round < rounds; ++round)
        for (const auto& way : ways) {
            const Pairs pairs = MeasurePairs(
                kPairs, [&] { return way.open(program, dialogs, watch, path); },
                [&] { return TimedLibraryOpen(path, pw, ph, opened); });
            PrintRatio(way.what, name, pw, ph, pairs, "ddjvuapi", 1.2);
        }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    // As main and the application's Run do, before any thread.
    platform::PrepareProcess();
    platform::InitLocale();
    QApplication application(argc, argv);
    LoadLibraryMessages();
    const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 3;

    MenuOpenAgainstLibrary("djvu3spec.djvu", kBenchDocs + "/djvu3spec.djvu", rounds);
    const std::string big = BuildBigDocument();
    if (big.empty())
        std::printf("open: could not build the %d-page document (djvused, djvm)\n", kBigPages);
    else
        MenuOpenAgainstLibrary(std::to_string(kBigPages) + " copies of a page", big, rounds);
    std::remove(big.c_str());
    return 0;
}
