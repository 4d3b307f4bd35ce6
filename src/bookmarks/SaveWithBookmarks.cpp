// "Save DjVu With Bookmark...": a copy of the open document whose outline is
// exactly the tree's bookmarks, in pre-order.

#include "bookmarks/SaveWithBookmarks.h"

#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <GException.h>
#include <GURL.h>

#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>

#include "bookmarks/BookmarkLabel.h"
#include "bookmarks/BookmarkLimits.h"
#include "bookmarks/DjvuCopyWriter.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/FilePaths.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/MessageText.h"
#include "bookmarks/OutlineAccess.h"
#include "bookmarks/OutlineEntryText.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/LibraryFilesLock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "resources/Captions.h"

namespace {

// The editor converts a document of an older kind before it counts its
// pages, and may lose some; the check counts them as the page view does.
struct EditableDocument {
    GP<DJVU::DjVuDocEditor> editor;
    int pagesShown = -1;  // as the page view counts them; the copy must have as many
};

EditableDocument OpenEditableDocument(const std::string& path) {
    const std::lock_guard<std::mutex> files(LibraryFilesLock());
    // The copy reads every component, also of pages the view has not shown and checked.
    const DJVU::GURL url = FileUrlOfPath(path);
    int pagesShown = -1;
    if (!DocumentCheck::WholeDocumentIsSafe(path, url, &pagesShown)) return {};
    try {
        GP<DJVU::DjVuDocEditor> editor = DJVU::DjVuDocEditor::create_wait(url);
        if (editor && editor->is_init_ok()) return {editor, pagesShown};
    } catch (const DJVU::GException&) {
    } catch (const std::exception&) {
    }
    return {};
}

bool AnyIsSameFile(const std::vector<std::string>& written, const std::vector<std::string>& kept,
                   std::string& clash) {
    for (const std::string& a : written)
        for (const std::string& b : kept)
            if (IsSameFile(a, b)) {
                clash = a;
                return true;
            }
    return false;
}

platform::FileRequest DestinationRequest() {
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Save;
    request.filterName = "djvu 파일";
    request.pattern = "*.djvu";
    request.defaultSuffix = "djvu";
    return request;
}

// The copy made in memory under the wait cursor: the text to show when it is
// refused or fails, otherwise the empty text.
std::string MakeCopy(DJVU::DjVuDocEditor& editor, const std::string& destination, bool bundled,
                     const std::vector<std::string>& sourceFiles, std::vector<PlannedFile>& copy) {
    platform::WaitCursor waitCursor;
    waitCursor.ShowNow();
    std::string failure;
    {
        const std::lock_guard<std::mutex> files(LibraryFilesLock());
        failure = MakeCopyFiles(editor, destination, bundled, copy);
    }
    if (!failure.empty()) return failure;
    if (!bundled && IndexNameIsAComponentName(copy)) return "select different DjVu file name to save as";
    std::vector<std::string> paths;
    for (const PlannedFile& file : copy) paths.push_back(file.path);
    std::string clash;
    if (!bundled && AnyIsSameFile(paths, sourceFiles, clash))
        return FormatText("the indirect document would overwrite %s: select different folder to save as",
                          clash.c_str());
    return std::string();
}

constexpr size_t kReplacedNamesShown = 3;

std::string ReplacingQuestion(const std::vector<std::string>& replaced) {
    std::string names;
    for (size_t i = 0; i < replaced.size() && i < kReplacedNamesShown; ++i)
        names += (i ? ", " : "") + std::filesystem::path(replaced[i]).filename().string();
    if (replaced.size() > kReplacedNamesShown) names += FormatText(" and %zu more", replaced.size() - kReplacedNamesShown);
    const std::string folder = std::filesystem::path(replaced.front()).parent_path().string();
    return replaced.size() == 1
               ? FormatText("the indirect document would replace 1 existing file in %s:\n%s\nreplace it?",
                            folder.c_str(), names.c_str())
               : FormatText("the indirect document would replace %zu existing files in %s:\n%s\nreplace them?",
                            replaced.size(), folder.c_str(), names.c_str());
}

// Files of another document in the folder are replaced only when the user
// says so, and only those the user was asked about: a file that appears
// while the question is up is not replaced.
bool MayReplaceFilesOf(std::vector<PlannedFile>& copy, QWidget* owner) {
    const std::vector<std::string> replaced = ComponentsReplacingFiles(copy);
    if (replaced.empty()) return true;
    if (platform::ShowAppMessage(ReplacingQuestion(replaced), kAppTitle, platform::MessageButtons::YesNo, owner) !=
        platform::MessageAnswer::Yes)
        return false;
    AllowReplacing(copy, replaced);
    return true;
}

// The editor goes, whichever way the save leaves, under the lock of the library's file work.
class LetGoUnderFilesLock {
public:
    explicit LetGoUnderFilesLock(GP<DJVU::DjVuDocEditor>& editor) : m_editor(editor) {}
    ~LetGoUnderFilesLock() {
        const std::lock_guard<std::mutex> files(LibraryFilesLock());
        m_editor = nullptr;
    }
    LetGoUnderFilesLock(const LetGoUnderFilesLock&) = delete;
    LetGoUnderFilesLock& operator=(const LetGoUnderFilesLock&) = delete;

private:
    GP<DJVU::DjVuDocEditor>& m_editor;
};

std::string WriteCopy(const std::vector<PlannedFile>& copy) {
    platform::WaitCursor waitCursor;
    waitCursor.ShowNow();
    return WriteCopyFiles(copy);
}

}  // namespace

int InsertBookmarkToDjVu(int nBranch, const std::string& name, const std::string& page,
                         GP<DJVU::DjVuDocEditor> editor) {
    insert_bookmark(*editor, nBranch, Utf8StringFromAnsi(name), Utf8StringFromAnsi(OutlineUrlOfTarget(page)));
    return 0;
}

void CLeftView::SaveDjVuWithBookmark(const std::string& location) {
    std::vector<BOOKMARKITEM> list;
    if (CollectBookmarks(list)) return;
    const std::string source = location.size() > 7 ? location.substr(7) : std::string();

    // The view's decode worker reads the same file meanwhile, through the library's shared pools.
    EditableDocument opened = OpenEditableDocument(source);
    GP<DJVU::DjVuDocEditor>& editor = opened.editor;
    const LetGoUnderFilesLock letGo(editor);
    if (!editor) {
        ShowBookmarkMessage(FormatText("fail to open djvu file %s", source.c_str()));
        return;
    }
    // The library opens a document of the oldest multi-page kind for editing without the page that holds its list.
    if (editor->get_pages_num() != opened.pagesShown) {
        ShowBookmarkMessage(FormatText("a copy of %s would keep %d of its %d pages: it cannot be saved with bookmarks",
                                       source.c_str(), editor->get_pages_num(), opened.pagesShown));
        return;
    }
    if (list.size() - 1 > kMaxOutlineEntries) {
        ShowBookmarkMessage(FormatText("too many bookmarks: a DjVu outline holds at most %zu", kMaxOutlineEntries));
        return;
    }
    const int pageCount = editor->get_pages_num();
    for (size_t i = 1; i < list.size(); ++i) {
        // An entry kept as the document stored it may lead elsewhere ("other.djvu#5"): its label names no page here.
        if (!list[i].stored && LabelPageNumber(list[i].strText) > pageCount) {
            ShowBookmarkMessage(FormatText("page number in %s must be equal to or smaller than %d",
                                           list[i].strText.c_str(), pageCount));
            return;
        }
        if (const std::string refusal = RefusalOfOutlineTexts(list[i]); !refusal.empty()) {
            ShowBookmarkMessage(refusal);
            return;
        }
    }

    // The tree was loaded from the document's own outline: the copy's outline
    // starts empty, so it holds each bookmark once and no deleted one.
    try {
        editor->set_djvm_nav(DJVU::DjVmNav::create());
        for (size_t i = 1; i < list.size(); ++i) {
            const BOOKMARKITEM& item = list[i];
            // An entry read from the document and left as it was goes back as the document stored it.
            if (item.stored)
                insert_bookmark(*editor, item.nChild, Utf8String(item.stored->title), Utf8String(item.stored->url));
            else
                InsertBookmarkToDjVu(item.nChild, LabelTitle(item.strText), LabelTarget(item.strText), editor);
        }
    } catch (const DJVU::GException& error) {
        ShowBookmarkMessage(LibraryErrorText(error));
        return;
    }

    std::optional<std::string> chosen = platform::AskFile(DestinationRequest(), window());
    if (!chosen) return;
    const std::string destination = WithDefaultExtension(*chosen, ".djvu");
    // The dialog asked before it let the user name a file that is there; one that appears later is not the user's choice.
    std::error_code unknown;
    const bool replacesChosenFile = std::filesystem::exists(std::filesystem::symlink_status(destination, unknown));
    const std::vector<std::string> sourceFiles = FilesOfSourceDocument(*editor, source);
    std::string clash;
    if (AnyIsSameFile({destination}, sourceFiles, clash)) {
        ShowBookmarkMessage("select different DjVu file name to save as");
        return;
    }

    const bool bundled = platform::ShowMessage("Save as bundle djvu file ?(yes=bundle,no=indirect)", kAppTitle,
                                               platform::MessageButtons::YesNo, this) == platform::MessageAnswer::Yes;
    std::vector<PlannedFile> copy;
    const std::string refusal = MakeCopy(*editor, destination, bundled, sourceFiles, copy);
    if (!refusal.empty()) {
        ShowBookmarkMessage(refusal);
        return;
    }
    if (replacesChosenFile) AllowReplacing(copy, {destination});
    if (!bundled && !MayReplaceFilesOf(copy, window())) return;
    const std::string failure = WriteCopy(copy);
    ShowBookmarkMessage(failure.empty() ? FormatText("Insertion of bookmark to %s completed", destination.c_str())
                                        : failure);
}
