// Large outlines: documents with 4,096 and 65,535 outline entries (made with
// djvused set-outline). Measures the open's outline loading (the entries read
// into records, the tree built from them) and the export of the tree to a
// bookmark text file, and prints how much longer each takes at the larger
// size. Apart from them: the library's own outline check inside a save
// (DjVmNav::isValidBookmark, run when the copy is made), which is not the
// program's.

#include <QApplication>

#include <DjVmNav.h>
#include <DjVuDocument.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bookmarks/DjvuText.h"
#include "bookmarks/LeftView.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextCodec.h"
#include "SpawnCommand.h"
#include "viewer/ViewerState.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSmall = 4096;
constexpr int kLarge = 65535;
constexpr int kRepeats = 3;

// The outline's shape: chapters of one section each, so that the top level
// holds half of the entries (the walk over a long level is what grows worst).
std::string OutlineText(int entries, int pages) {
    std::string text = "(bookmarks\n";
    int made = 0;
    while (made < entries) {
        const int sections = std::min(1, entries - made - 1);
        text += " (\"Chapter " + std::to_string(made) + "\" \"#" + std::to_string(made % pages + 1) + "\"";
        ++made;
        for (int s = 0; s < sections; ++s, ++made)
            text += "\n  (\"Section " + std::to_string(made) + " of the chapter\" \"#" +
                    std::to_string(made % pages + 1) + "\")";
        text += ")\n";
    }
    return text + ")\n";
}

std::string MakeDocument(const fs::path& work, int entries) {
    const std::string document = (work / ("outline-" + std::to_string(entries) + ".djvu")).string();
    fs::copy_file(QF_SAMPLE_DOC_DIR "/lizard2002.djvu", document, fs::copy_options::overwrite_existing);
    const std::string outline = (work / "outline.txt").string();
    std::ofstream(outline) << OutlineText(entries, 2);
    return RunCommand({"djvused", document, "-e", "set-outline " + outline, "-s"}) ? document : std::string();
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double loading = 0;  // the open's outline loading
    double exporting = 0;
    double libraryCheck = 0;
    int treeItems = 0;
};

Figures Measure(const std::string& document, const fs::path& work) {
    std::vector<double> loading, exporting, check;
    int treeItems = 0;
    for (int i = 0; i < kRepeats; ++i) {
        CViewerState state;
        state.m_pDocument = DJVU::DjVuDocument::create_wait(FileUrlOfPath(document));
        if (!state.m_pDocument || !state.m_pDocument->is_init_ok()) return {};
        platform::ScriptedDialogs dialogs;
        CLeftView tree;
        tree.OnInitialUpdate();

        auto start = std::chrono::steady_clock::now();
        state.LoadOutline();
        tree.LoadDocumentBookmarks(state.m_pDocument->get_pages_num(), state.m_bNoBookmarks,
                                   state.m_nOutlineCount, state.m_pOutline);
        loading.push_back(MillisecondsSince(start));
        treeItems = tree.topLevelItem(0)->childCount();

        const std::string exported = (work / "export.txt").string();
        dialogs.AnswerFile(exported);
        start = std::chrono::steady_clock::now();
        tree.ExportBookmarkFile();
        exporting.push_back(MillisecondsSince(start));
        if (!dialogs.MessageTexts().empty() || !fs::exists(exported)) return {};

        // The library's check takes minutes at the larger size: measured once.
        if (i == 0) {
            start = std::chrono::steady_clock::now();
            state.m_pDocument->get_djvm_nav()->isValidBookmark();
            check.push_back(MillisecondsSince(start));
        }
        state.Clear();
    }
    return {Median(loading), Median(exporting), Median(check), treeItems};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::InitLocale();
    LoadLibraryMessages();
    const fs::path work = fs::temp_directory_path() / ("quillfern-outline-scale-bench." + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

    const std::string small = MakeDocument(work, kSmall);
    const std::string large = MakeDocument(work, kLarge);
    if (small.empty() || large.empty()) {
        std::fprintf(stderr, "djvused could not make the documents\n");
        return 1;
    }
    const Figures a = Measure(small, work);
    const Figures b = Measure(large, work);
    fs::remove_all(work);
    if (a.treeItems == 0 || b.treeItems == 0) {
        std::fprintf(stderr, "a document could not be loaded or exported\n");
        return 1;
    }
    std::printf("outlines of %d and %d entries, median of %d (the library's check: one run)\n", kSmall, kLarge,
                kRepeats);
    std::printf("                                  %7d      %7d      ratio\n", kSmall, kLarge);
    std::printf("  open's outline loading:       %8.1f ms  %8.1f ms  %6.1f\n", a.loading, b.loading,
                b.loading / a.loading);
    std::printf("  export:                       %8.1f ms  %8.1f ms  %6.1f\n", a.exporting, b.exporting,
                b.exporting / a.exporting);
    std::printf("  (library's check in a save:   %8.1f ms  %8.1f ms  %6.1f)\n", a.libraryCheck, b.libraryCheck,
                b.libraryCheck / a.libraryCheck);
    std::printf("  entries: %.1f times as many; limit for the first two ratios: 32\n",
                static_cast<double>(kLarge) / kSmall);
    return 0;
}
