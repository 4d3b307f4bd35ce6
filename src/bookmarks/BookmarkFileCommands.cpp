// Export of the tree to a bookmark text file and import from one.

#include <QSaveFile>

#include <algorithm>
#include <fstream>

#include "bookmarks/BookmarkLimits.h"
#include "bookmarks/BookmarkTextFile.h"
#include "bookmarks/FilePaths.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/MessageText.h"
#include "platform/UiText.h"
#include "platform/Dialogs.h"

namespace {

platform::FileRequest BookmarkFileRequest(platform::FileRequest::Kind kind, const char* presetName) {
    platform::FileRequest request;
    request.kind = kind;
    request.filterName = "bookmark txt file";
    request.pattern = "*.txt";
    request.initialPath = presetName;
    if (kind == platform::FileRequest::Kind::Save) request.defaultSuffix = "txt";
    return request;
}

// A write that stops short is followed by one for the rest, which then fails
// with the system's reason.
bool WriteWhole(QSaveFile& file, const std::string& text) {
    const auto size = static_cast<qint64>(text.size());
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(text.data() + done, size - done);
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

void CLeftView::ExportBookmarkFile() {
    std::vector<BOOKMARKITEM> list;
    if (CollectBookmarks(list)) return;
    std::optional<std::string> chosen =
        platform::AskFile(BookmarkFileRequest(platform::FileRequest::Kind::Save, "bookmark.txt"), window());
    if (!chosen) return;
    const std::string path = WithDefaultExtension(*chosen, ".txt");

    // Written beside the destination and renamed into place, so a failed
    // export leaves an existing file as it was. Unbuffered, each write meets
    // its error at once: a write error found only when a buffer is flushed at
    // the commit would not stop the commit.
    QSaveFile file(FromUi(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ShowBookmarkMessage(FormatText("fail to open file %s", path.c_str()));
        return;
    }
    const std::string text = FormatBookmarkFile(list);
    if (!WriteWhole(file, text) || !file.commit()) {
        const std::string reason = ToUi(file.errorString());
        file.cancelWriting();
        ShowBookmarkMessage(FormatText("fail to write file %s", path.c_str()) + (reason.empty() ? "" : "\n" + reason));
    }
}

void CLeftView::ImportBookmarkFile() {
    std::optional<std::string> chosen =
        platform::AskFile(BookmarkFileRequest(platform::FileRequest::Kind::Open, "bookarmk.txt"), window());
    if (!chosen) return;
    const std::string& path = *chosen;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ShowBookmarkMessage(FormatText("fail to open file %s", path.c_str()));
        return;
    }
    // The tree changes only when the whole file reads well.
    std::vector<BOOKMARKITEM> records;
    int lineNumber = 0;
    if (const int result = ReadBookmarkLines(file, records, &lineNumber)) {
        ShowBookmarkMessage(FormatText("fail to read bookmark info from %s", path.c_str()) +
                            (result == kNotText ? FormatText("\nline %d is not UTF-8 text", lineNumber) : ""));
        return;
    }
    // Larger or deeper trees than the program can save or handle are refused as a whole.
    const int count = static_cast<int>(std::min<size_t>(records.size(), kMaxOutlineEntries + 1));
    const std::string refusal = RefusalOfBookmarkList(count, records.data());
    if (!refusal.empty()) {
        ShowBookmarkMessage(FormatText("fail to read bookmark info from %s", path.c_str()) + "\n" + refusal);
        return;
    }
    InsertBookmarkToTreeCtrl(records);
}
