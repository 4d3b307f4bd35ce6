// An indirect copy of a 1000-page document: the program's save (the editable
// document opened, one bookmark added, the copy made in memory and its files
// written and flushed to disk, folder included) against djvmcvt -i on the same
// bundle, which flushes nothing, interleaved in one run. The ratio is to stay
// at most 1.2, its flush included: the flush is what "completed" promises.

#include <DjVuDocEditor.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bookmarks/DjvuCopyWriter.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/OutlineAccess.h"
#include "platform/TextCodec.h"
#include "SpawnCommand.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPages = 1000;
constexpr int kRepeats = 5;

// One page of the sample book, with its shared dictionary, bundled kPages times.
std::string MakeBook(const fs::path& work) {
    const std::string page = (work / "page.djvu").string();
    if (!RunCommand({"djvused", QF_SAMPLE_DOC_DIR "/djvulibre-book-en.djvu", "-e", "select 1; save-page-with " + page}))
        return std::string();
    std::vector<std::string> argv{"djvm", "-c", (work / "book.djvu").string()};
    for (int i = 1; i <= kPages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%04d.djvu", i);
        fs::copy_file(page, work / name, fs::copy_options::overwrite_existing);
        argv.push_back((work / name).string());
    }
    return RunCommand(argv) ? argv[2] : std::string();
}

template <typename Work>
double Milliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    if (!work()) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool SaveIndirect(const std::string& book, const fs::path& folder) {
    GP<DJVU::DjVuDocEditor> editor = DJVU::DjVuDocEditor::create_wait(FileUrlOfPath(book));
    if (!editor || !editor->is_init_ok()) return false;
    insert_bookmark(*editor, 0, "Start", "#1");
    std::vector<PlannedFile> files;
    const std::string destination = (folder / "index.djvu").string();
    return MakeCopyFiles(*editor, destination, false, files).empty() && WriteCopyFiles(files).empty();
}

bool Djvmcvt(const std::string& book, const fs::path& folder) {
    return RunCommand({"djvmcvt", "-i", book, folder.string(), "index.djvu"});
}

// An empty folder, and nothing of an earlier run waiting to be written: a
// flush would otherwise write the other side's files as well.
void Prepare(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    sync();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    platform::InitLocale();
    LoadLibraryMessages();
    const fs::path work = fs::temp_directory_path() / ("quillfern-indirect-save-bench." + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string book = MakeBook(work);
    if (book.empty()) {
        std::fprintf(stderr, "could not build the %d-page document\n", kPages);
        return 1;
    }
    // Warm: both read the book once before anything is measured.
    Prepare(work / "ours");
    SaveIndirect(book, work / "ours");
    Prepare(work / "theirs");
    Djvmcvt(book, work / "theirs");
    std::vector<double> ours, theirs;
    for (int i = 0; i < kRepeats; ++i) {
        Prepare(work / "ours");
        ours.push_back(Milliseconds([&] { return SaveIndirect(book, work / "ours"); }));
        Prepare(work / "theirs");
        theirs.push_back(Milliseconds([&] { return Djvmcvt(book, work / "theirs"); }));
    }
    if (*std::min_element(ours.begin(), ours.end()) < 0 || *std::min_element(theirs.begin(), theirs.end()) < 0) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }
    std::printf("indirect copy of a %d-page document, median of %d, interleaved\n", kPages, kRepeats);
    std::printf("  program's save (open, add a bookmark, write, flush): %8.1f ms\n", Median(ours));
    std::printf("  djvmcvt -i (same bundle, no flush):                  %8.1f ms\n", Median(theirs));
    std::printf("  ratio program / djvmcvt (at most 1.2):               %8.2f\n", Median(ours) / Median(theirs));
    fs::remove_all(work);
    return 0;
}
