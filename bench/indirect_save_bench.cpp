// Indirect copies of a 1000-page document and of a 5000-page one whose pages
// all include one shared dictionary: the program's save (the editable
// document opened, one bookmark added, the copy made in memory and its files
// written and flushed to disk, folder included) against djvmcvt -i on the same
// bundle, which flushes nothing, interleaved in one run. Each ratio is to stay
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

constexpr int kRepeats = 5;

// A bundle of `pages` copies of the page file, included files and all.
std::string BundleOf(const fs::path& work, const std::string& name, const fs::path& page, int pages) {
    std::vector<std::string> argv{"djvm", "-c", (work / name).string()};
    for (int i = 1; i <= pages; ++i) {
        char copy[32];
        std::snprintf(copy, sizeof copy, "p%05d.djvu", i);
        const fs::path path = page.parent_path() / copy;
        fs::copy_file(page, path, fs::copy_options::overwrite_existing);
        argv.push_back(path.string());
    }
    return RunCommand(argv) ? argv[2] : std::string();
}

// One page of the sample book with its shared dictionary merged into it.
std::string MakeBookOfOwnShapes(const fs::path& work, int pages) {
    const fs::path folder = work / "own";
    fs::create_directories(folder);
    const std::string page = (folder / "page.djvu").string();
    if (!RunCommand({"djvused", QF_SAMPLE_DOC_DIR "/djvulibre-book-en.djvu", "-e", "select 1; save-page-with " + page}))
        return std::string();
    return BundleOf(work, "own.djvu", page, pages);
}

// One page of the sample book that includes its dictionary: the bundle holds
// the dictionary once, and every page includes it.
std::string MakeBookSharingADictionary(const fs::path& work, int pages) {
    const fs::path folder = work / "shared";
    fs::create_directories(folder);
    if (!RunCommand({"djvmcvt", "-i", QF_SAMPLE_DOC_DIR "/djvulibre-book-en.djvu", folder.string(), "index.djvu"}))
        return std::string();
    return BundleOf(work, "shared.djvu", folder / "p0001.djvu", pages);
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

struct Book {
    const char* what;
    int pages;
    std::string (*make)(const fs::path& work, int pages);
};

// The medians of the program's save and of djvmcvt -i on `book`; false when one failed.
bool Measure(const std::string& book, const fs::path& work, double& ours, double& theirs) {
    // Warm: both read the book once before anything is measured.
    Prepare(work / "ours");
    SaveIndirect(book, work / "ours");
    Prepare(work / "theirs");
    Djvmcvt(book, work / "theirs");
    std::vector<double> a, b;
    for (int i = 0; i < kRepeats; ++i) {
        Prepare(work / "ours");
        a.push_back(Milliseconds([&] { return SaveIndirect(book, work / "ours"); }));
        Prepare(work / "theirs");
        b.push_back(Milliseconds([&] { return Djvmcvt(book, work / "theirs"); }));
    }
    ours = Median(a);
    theirs = Median(b);
    return *std::min_element(a.begin(), a.end()) >= 0 && *std::min_element(b.begin(), b.end()) >= 0;
}

}  // namespace

int main() {
    platform::InitLocale();
    LoadLibraryMessages();
    const fs::path work = fs::temp_directory_path() / ("quillfern-indirect-save-bench." + std::to_string(getpid()));
    const Book books[] = {{"pages of their own shapes", 1000, MakeBookOfOwnShapes},
                          {"pages including one shared dictionary", 5000, MakeBookSharingADictionary}};
    int failed = 0;
    for (const Book& book : books) {
        fs::remove_all(work);
        fs::create_directories(work);
        const std::string path = book.make(work, book.pages);
        double ours = 0, theirs = 0;
        if (path.empty() || !Measure(path, work, ours, theirs)) {
            std::fprintf(stderr, "%d %s: the document could not be built or a save failed\n", book.pages, book.what);
            failed = 1;
            continue;
        }
        std::printf("indirect copy of %d %s, median of %d, interleaved\n", book.pages, book.what, kRepeats);
        std::printf("  program's save (open, add a bookmark, write, flush): %8.1f ms\n", ours);
        std::printf("  djvmcvt -i (same bundle, no flush):                  %8.1f ms\n", theirs);
        std::printf("  ratio program / djvmcvt (at most 1.2):               %8.2f\n", ours / theirs);
        std::fflush(stdout);
    }
    fs::remove_all(work);
    return failed;
}
