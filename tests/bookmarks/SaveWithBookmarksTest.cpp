// "Save DjVu With Bookmark...": the copy's outline is exactly the tree's
// bookmarks; every refusal and failure shows its message and writes nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <DjVuDocument.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>

#include "bookmarks/CraftedBundle.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/FolderSnapshot.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/OldIndexedDocument.h"
#include "bookmarks/OutlineText.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"
#include "viewer/ViewerState.h"

namespace fs = std::filesystem;

namespace {

// The bundle question: Yes saves one bundled file, No saves an index with one file per page, as
// the file counts in the tests check.
const char kQuestion[] = "Save as bundle djvu file ?(yes=bundle,no=indirect)";
// Pre-order: A with children B and C, then D with child D1.
const std::vector<OutlineEntry> kSourceOutline = {
    {2, "A", "#1"}, {0, "B", "#2"}, {0, "C", "#3"}, {1, "D", "#2"}, {0, "D1", "#3"}};

// The full list, with the root at element 0, for EntriesOfList or for direct comparison.
std::vector<BOOKMARKITEM> ListOf(CLeftView& view) {
    std::vector<BOOKMARKITEM> list;
    EXPECT_EQ(view.CollectBookmarks(list), 0);
    return list;
}

// The tree as the page view leaves it after opening the document.
void LoadTreeFromDocument(CLeftView& view, const std::string& path) {
    CViewerState state;
    state.m_pDocument = DJVU::DjVuDocument::create_wait(FileUrlOfPath(path));
    ASSERT_TRUE(state.m_pDocument && state.m_pDocument->is_init_ok());
    // The load result is not checked here. The state is cleared before returning, so the tests
    // read the tree from the view alone.
    state.LoadOutline();
    view.LoadDocumentBookmarks(state.m_pDocument->get_pages_num(), state.m_bNoBookmarks, state.m_nOutlineCount,
                               state.m_pOutline);
    state.Clear();
}

// A file-size limit for this process while it lives, with the signal that
// would end the process ignored: writes past the limit then fail.
class FileSizeLimit {
public:
    // Only the soft limit changes and the hard one stays, so the destructor can raise it back.
    // SIGXFSZ is ignored before the limit takes effect, so a write beyond it fails with an error
    // instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit goes back before the signal's handler does.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// dialogs is declared before view, so it is constructed first and destroyed last.
struct SavePane {
    SavePane() { view.OnInitialUpdate(); }
    void Save(const std::string& source) { view.SaveDjVuWithBookmark("file://" + source); }
    platform::ScriptedDialogs dialogs;
    CLeftView view;
};

// A save of `source` with `tree` to `destination` that asks nothing but
// bundled or not: the texts shown.
std::vector<std::string> SaveCopy(const std::string& source, const std::vector<BOOKMARKITEM>& tree,
                                  const std::string& destination, bool bundled) {
    // Only the file dialog and the bundle question get answers queued.
    SavePane pane;
    pane.view.InsertBookmarkToTreeCtrl(tree);
    pane.dialogs.AnswerFile(destination);
    pane.dialogs.AnswerMessage(bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
    pane.Save(source);
    return pane.dialogs.MessageTexts();
}

}  // namespace

// For each document and each kind of copy, the copy's outline must be the tree as edited, the page
// count must stay, and the source must be unchanged.
TEST(SaveWithBookmarks, TheCopysOutlineIsExactlyTheTreesBookmarks) {
    struct Source {
        const char* name;
        fixtures::DjvuDocRecipe recipe;
    } sources[] = {
        {"nested.djvu", {3, OutlineSexpr(kSourceOutline)}},
        {"plain.djvu", {3, ""}},
        {"single.djvu", {1, ""}},
    };
    for (const Source& source : sources) {
        for (const bool bundled : {true, false}) {
            SCOPED_TRACE(std::string(source.name) + (bundled ? " bundled" : " indirect"));
            const std::string folder = fixtures::FreshTestFolder("save-copy");
            const std::string sourcePath = folder + "/" + source.name;
            ASSERT_TRUE(fixtures::MakeDjvuDocument(sourcePath, source.recipe));
            const std::string sourceBytes = fixtures::ReadFileBytes(sourcePath);
            // The last page as a target: "#3" for three pages, "#1" for single.djvu.
            const std::string last = "#" + std::to_string(source.recipe.pages);

            SavePane pane;
            std::vector<OutlineEntry> expected;
            if (!source.recipe.outline.empty()) {
                // Loaded from the document, one bookmark deleted: each entry once, the deleted one gone.
                LoadTreeFromDocument(pane.view, sourcePath);
                // topLevelItem(0) is the root and its second child is D; deleting that item takes
                // D1 with it and leaves A, B and C.
                delete pane.view.topLevelItem(0)->child(1);
                expected = {kSourceOutline[0], kSourceOutline[1], kSourceOutline[2]};
            } else {
                pane.view.InsertBookmarkToTreeCtrl({{2, "Глава 1 #1"}, {1, "1.1 C# notes " + last}, {0, "deep #1"},
                                                    {0, "End #-1"}, {0, "Renamed"}, {0, "Bare #"}, {0, "Tight#1"}, {0, "#1"}});
                // The expected entries show how labels split. "1.1 C# notes #3" keeps "C#" in the
                // title. "#-1", a bare "#" and a missing target all save an empty target.
                // "Tight#1" splits without a blank, and "#1" gives an empty title.
                expected = {{2, "Глава 1", "#1"}, {1, "1.1 C# notes", last}, {0, "deep", "#1"}, {0, "End", ""},
                            {0, "Renamed", ""},  {0, "Bare", ""},           {0, "Tight", "#1"},  {0, "", "#1"}};
            }
            const std::string out = fixtures::FreshTestFolder("save-copy-out") + "/copy";  // ".djvu" is added
            pane.dialogs.AnswerFile(out);
            pane.dialogs.AnswerMessage(bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
            pane.Save(sourcePath);

            const std::string copy = out + ".djvu";
            // Exactly two messages: the question, then the completion naming the copy with ".djvu"
            // added.
            ASSERT_EQ(pane.dialogs.MessageTexts(),
                      (std::vector<std::string>{kQuestion, "Insertion of bookmark to " + copy + " completed"}));
            EXPECT_EQ(pane.dialogs.Messages()[0].buttons, platform::MessageButtons::YesNo);
            EXPECT_EQ(pane.dialogs.FileDialogs()[0].pattern, "*.djvu");
            ExpectDocumentWithOutline(copy, expected, source.recipe.pages);
            // The source must stay untouched byte for byte.
            EXPECT_EQ(fixtures::ReadFileBytes(sourcePath), sourceBytes);
            // A bundle is one file and leaves no temporary file; an indirect copy has one file per page.
            EXPECT_EQ(Snapshot(fs::path(out).parent_path().string()).size(),
                      bundled ? 1u : 1u + source.recipe.pages);
        }
    }
}

TEST(SaveWithBookmarks, RefusalsAndFailuresShowTheirMessageAndWriteNothing) {
    const std::string folder = fixtures::FreshTestFolder("save-refusals");
    const std::string source = folder + "/src.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {3, OutlineSexpr(kSourceOutline)}));
    ASSERT_TRUE(fixtures::MakeDjvuDocument(folder + "/single.djvu", {1, ""}));
    fs::create_symlink("src.djvu", folder + "/link.djvu");
    fixtures::WriteFileBytes(folder + "/garbage.djvu", "this is no DjVu document");
    fixtures::WriteFileBytes(folder + "/plain.txt", "a file, not a folder");
    fs::create_directories(folder + "/taken.djvu");
    fs::create_directories(folder + "/sub");
    fixtures::WriteFileBytes(folder + "/taken.djvu/inside", "keep");
    fs::create_symlink("sub/single.djvu", folder + "/sub-link.djvu");

    using platform::MessageAnswer;
    // Each case holds a source, a tree, a destination (nullopt for a cancelled dialog) and a
    // bundle answer. The single-page cases expect that document's page to be saved as single.djvu,
    // so an index beside the source would overwrite it, and one at sub/single.djvu or at the link
    // to it would share a name with its own page.
    const struct Case {
        const char* what;
        std::string source;
        std::vector<BOOKMARKITEM> tree;
        std::optional<std::string> destination;
        MessageAnswer answer;
        std::string message;  // the last message shown; a prefix for the library's failures
    } cases[] = {
        {"page too large", source, {{0, "A #1"}, {0, "Far #4"}}, folder + "/out.djvu", MessageAnswer::Yes,
         "page number in Far #4 must be equal to or smaller than 3"},
        {"same file via ./", source, {{0, "A #1"}}, folder + "/./src.djvu", MessageAnswer::Yes,
         "select different DjVu file name to save as"},
        {"same file via ..", source, {{0, "A #1"}}, folder + "/../" + std::filesystem::path(folder).filename().string() + "/src.djvu", MessageAnswer::Yes,
         "select different DjVu file name to save as"},
        {"same file via a link", source, {{0, "A #1"}}, folder + "/link.djvu", MessageAnswer::No,
         "select different DjVu file name to save as"},
        {"indirect copy would overwrite the source", folder + "/single.djvu", {{0, "A #1"}}, folder + "/index.djvu",
         MessageAnswer::No, "the indirect document would overwrite " + folder + "/single.djvu"},
        {"indirect index named like its own page", folder + "/single.djvu", {{0, "A #1"}},
         folder + "/sub/single.djvu", MessageAnswer::No, "select different DjVu file name to save as"},
        {"indirect index linked to its own page", folder + "/single.djvu", {{0, "A #1"}},
         folder + "/sub-link.djvu", MessageAnswer::No, "select different DjVu file name to save as"},
        {"missing source", folder + "/absent.djvu", {{0, "A #1"}}, folder + "/out.djvu", MessageAnswer::Yes,
         "fail to open djvu file " + folder + "/absent.djvu"},
        {"source no DjVu", folder + "/garbage.djvu", {{0, "A #1"}}, folder + "/out.djvu", MessageAnswer::Yes,
         "fail to open djvu file " + folder + "/garbage.djvu"},
        {"missing folder, bundled", source, {{0, "A #1"}}, folder + "/none/out.djvu", MessageAnswer::Yes,
         "fail to write file " + folder + "/none/out.djvu"},
        {"missing folder, indirect", source, {{0, "A #1"}}, folder + "/none/out.djvu", MessageAnswer::No,
         "fail to write file " + folder + "/none/out.djvu"},
        {"folder is a file", source, {{0, "A #1"}}, folder + "/plain.txt/out.djvu", MessageAnswer::Yes,
         "fail to write file " + folder + "/plain.txt/out.djvu"},
        {"destination is a folder", source, {{0, "A #1"}}, folder + "/taken.djvu", MessageAnswer::Yes,
         "fail to write file " + folder + "/taken.djvu"},
        {"no bookmark", source, {}, folder + "/out.djvu", MessageAnswer::Yes, "empty bookmark"},
        {"dialog cancelled", source, {{0, "A #1"}}, std::nullopt, MessageAnswer::Yes, ""},
    };
    // One snapshot serves every case: each refusal must leave the shared folder exactly as it was,
    // including the links and the folder named taken.djvu.
    const std::map<std::string, std::string> before = Snapshot(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePane pane;
        pane.view.InsertBookmarkToTreeCtrl(c.tree);
        // Only a non-empty tree is read before the save, to check afterwards that the failed save
        // left it unchanged.
        const std::vector<OutlineEntry> treeBefore = c.tree.empty() ? std::vector<OutlineEntry>{} : EntriesOfList(ListOf(pane.view));
        pane.dialogs.AnswerFile(c.destination);
        pane.dialogs.AnswerMessage(c.answer);
        pane.Save(c.source);

        const std::vector<std::string> messages = pane.dialogs.MessageTexts();
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_FALSE(messages.empty());
            // A prefix match, because the library's failures add their own text after the expected
            // start.
            EXPECT_EQ(messages.back().substr(0, c.message.size()), c.message) << messages.back();
            // No message, not even the question, may mention completion.
            for (const std::string& text : messages) EXPECT_EQ(text.find("completed"), std::string::npos);
        }
        EXPECT_EQ(Snapshot(folder), before);
        if (!c.tree.empty()) {
            EXPECT_EQ(EntriesOfList(ListOf(pane.view)), treeBefore);
        }
    }
}

TEST(SaveWithBookmarks, MoreBookmarksThanAnOutlineHoldsAreRefused) {
    const std::string folder = fixtures::FreshTestFolder("save-too-many");
    const std::string source = folder + "/src.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {2, ""}));
    const std::map<std::string, std::string> before = Snapshot(folder);
    SavePane pane;
    // 65536 identical bookmarks, one more than the 65535 the refusal names; the refusal comes
    // before any file dialog is shown.
    pane.view.InsertBookmarkToTreeCtrl(std::vector<BOOKMARKITEM>(65536, BOOKMARKITEM{0, "Same #1"}));
    pane.dialogs.AnswerFile(folder + "/out.djvu");
    pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes);
    pane.Save(source);
    ASSERT_EQ(pane.dialogs.MessageTexts().size(), 1u);
    EXPECT_NE(pane.dialogs.MessageTexts()[0].find("65535"), std::string::npos);
    EXPECT_TRUE(pane.dialogs.FileDialogs().empty());
    EXPECT_EQ(Snapshot(folder), before);
}

// Each limit runs bundled and indirect, both into an empty folder and over an earlier complete
// copy.
TEST(SaveWithBookmarks, AWriteBeyondAFileSizeLimitShowsOneMessageAndChangesNothing) {
    const std::string source = fixtures::SampleDocument("lizard2002.djvu");
    const std::string sourceBytes = fixtures::ReadFileBytes(source);
    // Its files: a shared dictionary of 1,624 bytes, pages of 14,427 and 9,575, and a small index.
    const rlim_t limits[] = {0, 1, 1623, 1624, 9575, 14426};
    for (const bool bundled : {true, false}) {
        // With overEarlierCopy, a first save without a limit leaves a complete copy at the
        // destination, and the snapshot taken after it must survive every failed save.
        for (const bool overEarlierCopy : {false, true}) {
            const std::string folder = fixtures::FreshTestFolder("save-size-limit");
            const std::string destination = folder + "/copy.djvu";
            if (overEarlierCopy) {
                SavePane earlier;
                earlier.view.InsertBookmarkToTreeCtrl({{0, "Earlier #2"}});
                earlier.dialogs.AnswerFile(destination);
                earlier.dialogs.AnswerMessage(bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
                earlier.Save(source);
                ASSERT_EQ(earlier.dialogs.MessageTexts().back(), "Insertion of bookmark to " + destination + " completed");
            }
            const std::map<std::string, std::string> before = Snapshot(folder);
            for (const rlim_t limit : limits) {
                SCOPED_TRACE(std::string(bundled ? "bundled" : "indirect") + (overEarlierCopy ? " over a copy" : "") +
                             ", limit " + std::to_string(limit));
                SavePane pane;
                pane.view.InsertBookmarkToTreeCtrl({{1, "A #1"}, {0, "B #2"}});
                pane.dialogs.AnswerFile(destination);
                pane.dialogs.AnswerMessage(bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
                // The earlier copy's pages are replaced only once the user agrees.
                const bool asksToReplace = !bundled && overEarlierCopy;
                // A third answer is queued only for the replace question that an indirect save
                // over the earlier pages asks.
                if (asksToReplace) pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes);
                {
                    // The inner scope restores the limit and the handler right after the save,
                    // before the snapshot reads the folder.
                    const FileSizeLimit fileSizeLimit(limit);
                    pane.Save(source);
                }
                const std::vector<std::string> messages = pane.dialogs.MessageTexts();
                // The bundle question, the replace question when it is asked, and then a single
                // failure message.
                ASSERT_EQ(messages.size(), asksToReplace ? 3u : 2u);
                EXPECT_EQ(messages.back().rfind("fail to write file " + folder + "/", 0), 0u) << messages.back();
                // The message must carry the system's text for a write beyond the file-size limit.
                EXPECT_NE(messages.back().find("File too large"), std::string::npos) << messages.back();
                EXPECT_EQ(Snapshot(folder), before);
                // The tree stays as inserted.
                EXPECT_EQ(EntriesOfList(ListOf(pane.view)),
                          (std::vector<OutlineEntry>{{1, "A", "#1"}, {0, "B", "#2"}}));
            }
        }
    }
    // The sample source stays byte for byte as it was across all runs.
    EXPECT_EQ(fixtures::ReadFileBytes(source), sourceBytes);
}

TEST(SaveWithBookmarks, TheWaitCursorShowsWhileTheCopyIsWritten) {
    const std::string folder = fixtures::FreshTestFolder("save-wait-cursor");
    const std::string source = folder + "/src.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {2, ""}));
    SavePane pane;
    pane.view.InsertBookmarkToTreeCtrl({{0, "A #1"}});
    pane.dialogs.AnswerFile(folder + "/out.djvu");
    pane.dialogs.AnswerMessage(platform::MessageAnswer::No);
    // Runs as soon as the save lets events through, which it does once the wait cursor is set.
    std::optional<Qt::CursorShape> during;
    // A zero-delay single shot runs only once the event loop processes events, and it records the
    // override cursor at that moment; if it never runs, during stays empty and the check fails.
    QTimer::singleShot(0, [&] {
        if (const QCursor* cursor = QApplication::overrideCursor()) during = cursor->shape();
    });
    pane.Save(source);
    ASSERT_EQ(pane.dialogs.MessageTexts().back(), "Insertion of bookmark to " + folder + "/out.djvu completed");
    EXPECT_EQ(during, Qt::WaitCursor);
    // After the save no override cursor remains set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(SaveWithBookmarks, AComponentNameThatLeavesTheFolderIsRefusedAndNothingIsWritten) {
    // A line break and a tab are expected to be shown as \x0a and \x09 in the message.
    const struct Case {
        const char* what;
        std::string name;  // relative to the root folder for "absolute"
        std::string shown;
    } cases[] = {
        {"one folder up", "../escaped.djvu", "../escaped.djvu"},
        {"two folders up", "../../escaped.djvu", "../../escaped.djvu"},
        {"absolute", "/abs/escaped.djvu", ""},
        {"a folder part", "sub/escaped.djvu", "sub/escaped.djvu"},
        {"a backslash", "sub\\escaped.djvu", "sub\\escaped.djvu"},
        {"dot", ".", "."},
        {"dot dot", "..", ".."},
        {"a line break", "line\nbreak.djvu", "line\\x0abreak.djvu"},
        {"a tab", "tab\t.djvu", "tab\\x09.djvu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = fixtures::FreshTestFolder("save-unsafe-names");
        // These folders give each escaping name a real place to land relative to the copy in
        // a/out: "../escaped.djvu" in a, "../../escaped.djvu" in root, "sub/escaped.djvu" in
        // a/out/sub.
        fs::create_directories(root + "/a/out/sub");
        fs::create_directories(root + "/abs");
        // The absolute case is anchored under root, and with no shown text given, the message
        // shows that full path.
        const std::string name = c.name.rfind("/abs/", 0) == 0 ? root + c.name : c.name;
        const std::string shown = c.shown.empty() ? name : c.shown;
        const std::string source = root + "/src.djvu";
        ASSERT_TRUE(MakeBundleWithPageNames(source, {"first.djvu", name}));
        const std::map<std::string, std::string> before = Snapshot(root);

        SavePane pane;
        pane.view.InsertBookmarkToTreeCtrl({{0, "A #1"}});
        pane.dialogs.AnswerFile(root + "/a/out/copy.djvu");
        pane.dialogs.AnswerMessage(platform::MessageAnswer::No);
        pane.Save(source);
        // The refusal follows the question and comes before anything is written anywhere under
        // root.
        EXPECT_EQ(pane.dialogs.MessageTexts(),
                  (std::vector<std::string>{kQuestion, "the document names a component \"" + shown +
                                                           "\", which is no file name in one folder: "
                                                           "save as bundle djvu file instead"}));
        EXPECT_EQ(Snapshot(root), before);
    }
    // Bundled, the names stay inside the one file.
    const std::string root = fixtures::FreshTestFolder("save-unsafe-names-bundled");
    // Bundled, the escaping name exists only inside the copy, so the save completes with its
    // outline.
    ASSERT_TRUE(MakeBundleWithPageNames(root + "/src.djvu", {"first.djvu", "../escaped.djvu"}));
    EXPECT_EQ(SaveCopy(root + "/src.djvu", {{0, "A #2"}}, root + "/copy.djvu", true).back(),
              "Insertion of bookmark to " + root + "/copy.djvu completed");
    ExpectDocumentWithOutline(root + "/copy.djvu", {{0, "A", "#2"}}, 2);
}

// Over an earlier indirect copy, the replace question names up to three files and counts the rest:
// 4 files, three named, "and 1 more".
TEST(SaveWithBookmarks, AnIndirectCopyAsksOnceBeforeItReplacesFilesOfAnotherDocument) {
    const std::string sources = fixtures::FreshTestFolder("save-replace-sources");
    ASSERT_TRUE(fixtures::MakeDjvuDocument(sources + "/first.djvu", {4, ""}));
    ASSERT_TRUE(fixtures::MakeDjvuDocument(sources + "/second.djvu", {5, ""}));
    const struct Case {
        const char* what;
        const char* firstSource;
        platform::MessageAnswer answer;
        std::string question;  // folder left out
    } cases[] = {
        {"four of five replaced, No", "/first.djvu", platform::MessageAnswer::No,
         "the indirect document would replace 4 existing files in :\np0001.djvu, p0002.djvu, p0003.djvu and 1 more"
         "\nreplace them?"},
        {"four of five replaced, Yes", "/first.djvu", platform::MessageAnswer::Yes,
         "the indirect document would replace 4 existing files in :\np0001.djvu, p0002.djvu, p0003.djvu and 1 more"
         "\nreplace them?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = fixtures::FreshTestFolder("save-replace");
        {
            SavePane first;
            first.view.InsertBookmarkToTreeCtrl({{0, "First #4"}});
            first.dialogs.AnswerFile(folder + "/first.djvu");
            first.dialogs.AnswerMessage(platform::MessageAnswer::No);
            // The first copy has four pages and is asked no replace question; it lays down
            // p0001.djvu to p0004.djvu and first.djvu.
            first.Save(sources + c.firstSource);
            // Nothing there yet: no question.
            ASSERT_EQ(first.dialogs.MessageTexts(),
                      (std::vector<std::string>{kQuestion, "Insertion of bookmark to " + folder + "/first.djvu completed"}));
        }
        const std::map<std::string, std::string> before = Snapshot(folder);

        SavePane second;
        second.view.InsertBookmarkToTreeCtrl({{0, "Second #5"}});
        second.dialogs.AnswerFile(folder + "/second.djvu");
        second.dialogs.AnswerMessage(platform::MessageAnswer::No);
        // Two answers: No makes the copy indirect, and c.answer answers the replace question.
        second.dialogs.AnswerMessage(c.answer);
        second.Save(sources + "/second.djvu");

        const std::vector<platform::MessageRequest> messages = second.dialogs.Messages();
        std::string question = c.question;
        // find(" in :") + 4 is the position of ':', so the folder goes between "in " and ':',
        // giving for example " in /x:".
        question.insert(question.find(" in :") + 4, folder);
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, question);
        EXPECT_EQ(messages[1].caption, "Quillfern");
        EXPECT_EQ(messages[1].buttons, platform::MessageButtons::YesNo);
        // No: nothing changes, and the first copy still reads with its own outline and four pages.
        if (c.answer == platform::MessageAnswer::No) {
            EXPECT_EQ(messages.size(), 2u);
            EXPECT_EQ(Snapshot(folder), before);
            ExpectDocumentWithOutline(folder + "/first.djvu", {{0, "First", "#4"}}, 4);
        } else {
            // Yes: the folder then holds two indexes and five page files, 7 in all.
            ASSERT_EQ(messages.size(), 3u);
            EXPECT_EQ(messages[2].text, "Insertion of bookmark to " + folder + "/second.djvu completed");
            ExpectDocumentWithOutline(folder + "/second.djvu", {{0, "Second", "#5"}}, 5);
            EXPECT_EQ(Snapshot(folder).size(), 7u);
        }
    }
}

TEST(SaveWithBookmarks, EscAtTheBundleQuestionDoesNotAnswerIt) {
    const std::string folder = fixtures::FreshTestFolder("save-escape");
    ASSERT_TRUE(fixtures::MakeDjvuDocument(folder + "/src.djvu", {3, ""}));
    const std::string out = fixtures::FreshTestFolder("save-escape-out");
    SavePane pane;
    pane.view.InsertBookmarkToTreeCtrl({{0, "A #1"}});
    pane.dialogs.AnswerFile(out + "/copy.djvu");
    // The Esc is queued ahead of the Yes; the question must refuse it and stay open until the Yes
    // arrives.
    pane.dialogs.PressEscape();
    pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes);
    pane.Save(folder + "/src.djvu");
    const std::vector<platform::MessageRequest> messages = pane.dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, kQuestion);
    // All() records every dialog in the order shown, and the second one must count one refused
    // Esc.
    EXPECT_EQ(pane.dialogs.All()[1].escapesRefused, 1);
    // Answered by the Yes after the Esc: one bundle file.
    EXPECT_EQ(Snapshot(out).size(), 1u);
    ExpectDocumentWithOutline(out + "/copy.djvu", {{0, "A", "#1"}}, 3);
}

TEST(SaveWithBookmarks, TitlesAndTargetsAreSavedUpToTheLengthsAnOutlineHolds) {
    const std::string folder = fixtures::FreshTestFolder("save-long-texts");
    const std::string source = folder + "/src.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {2, ""}));
    std::string longest;  // 65,535 bytes of UTF-8, the most a title can have
    // 21845 three-byte characters make 65535 bytes.
    for (int i = 0; i < 21845; ++i) longest += "\xE5\xAD\x97";

    // Saved, and read back whole by the library's tools and by the program.
    const std::string out = fixtures::FreshTestFolder("save-long-texts-out") + "/copy.djvu";
    {
        SavePane pane;
        pane.view.InsertBookmarkToTreeCtrl({{0, "Short #1"}, {0, longest + " #2"}});
        pane.dialogs.AnswerFile(out);
        pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes);
        pane.Save(source);
        ASSERT_EQ(pane.dialogs.MessageTexts().back(), "Insertion of bookmark to " + out + " completed");
        ExpectDocumentWithOutline(out, {{0, "Short", "#1"}, {0, longest, "#2"}}, 2);
        SavePane reader;
        LoadTreeFromDocument(reader.view, out);
        EXPECT_EQ(EntriesOfList(ListOf(reader.view)),
                  (std::vector<OutlineEntry>{{0, "Short", "#1"}, {0, longest, "#2"}}));
    }

    // One byte more, in a title or beyond a target's 24 bits, and nothing is written.
    const std::string longTarget = "#1" + std::string(0xFFFFFF - 1, 'x');
    // The long target is "#1" plus 16777214 bytes, 16777216 in all. The quotes in the messages
    // stop within the label's first 40 bytes: "Far " plus 36, or 13 whole three-byte characters,
    // 39 bytes.
    const struct {
        std::string label;
        std::string message;
    } refused[] = {
        {longest + "x #2", "the title of \"" + longest.substr(0, 39) +
                               "...\" is 65536 bytes long: a DjVu outline holds at most 65535 bytes in a title"},
        {"Far " + longTarget, "the target of \"Far " + longTarget.substr(0, 36) +
                                  "...\" is 16777216 bytes long: a DjVu outline holds at most 16777215 bytes in a "
                                  "target"},
    };
    const std::map<std::string, std::string> before = Snapshot(folder);
    for (const auto& c : refused) {
        SavePane pane;
        pane.view.InsertBookmarkToTreeCtrl({{0, "Short #1"}, {0, c.label}});
        pane.dialogs.AnswerFile(folder + "/refused.djvu");
        pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes);
        pane.Save(source);
        // Only the refusal is shown, with no bundle question and no file dialog.
        EXPECT_EQ(pane.dialogs.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(pane.dialogs.FileDialogs().empty());
        EXPECT_EQ(Snapshot(folder), before);
    }
}

TEST(SaveWithBookmarks, AnUneditedOutlineIsSavedAsTheDocumentHoldsIt) {
    const std::string folder = fixtures::FreshTestFolder("save-unedited");
    const std::string source = folder + "/src.djvu";
    // Targets that labels cannot carry as they are: empty, other files and sites (some with a
    // '#' and a number beyond the pages), a page file's name, "#-1"; titles with '#' and blanks.
    const std::vector<OutlineEntry> outline = {
        {2, "No target", ""},
        {0, "Site", "https://example.org/a?b=1#frag"},
        {0, "Other file", "other.djvu#5"},
        {0, "Page file", "#p0002.djvu"},
        {1, "Moved file", "#file:///C:/books/p0012.djvu"},
        {0, "Previous page", "#-1"},
        {0, "  Two  blanks  ", "#3"},
        {0, "", "#2"},
        {0, "C# and #4 in a title", "#1"},
    };
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {3, OutlineSexpr(outline)}));
    const std::string printed = fixtures::PrintOutline(source);
    // The document round-trips through djvused first, so this outline is the reference for the
    // copies.
    ASSERT_EQ(ParseOutline(printed), outline);

    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled" : "indirect");
        const std::string out = fixtures::FreshTestFolder("save-unedited-out") + "/copy.djvu";
        SavePane pane;
        LoadTreeFromDocument(pane.view, source);
        pane.dialogs.AnswerFile(out);
        pane.dialogs.AnswerMessage(bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
        pane.Save(source);
        ASSERT_EQ(pane.dialogs.MessageTexts().back(), "Insertion of bookmark to " + out + " completed");
        // The copy's printed outline must equal the source's text exactly, for both kinds of copy.
        EXPECT_EQ(fixtures::PrintOutline(out), printed);
    }

    // A renamed entry is written from its new label; one renamed back to its label, and the
    // others, stay as they were.
    SavePane pane;
    LoadTreeFromDocument(pane.view, source);
    // The path is root, then "No target", then its first child "Site"; a site target shows in the
    // label in full.
    QTreeWidgetItem* site = pane.view.topLevelItem(0)->child(0)->child(0);
    ASSERT_EQ(site->text(0).toStdString(), "Site https://example.org/a?b=1#frag");
    pane.view.OnEndLabelEdit(site, "Site, renamed #2");
    QTreeWidgetItem* other = pane.view.topLevelItem(0)->child(0)->child(1);
    pane.view.OnEndLabelEdit(other, "Other file #3");
    QTreeWidgetItem* pageFile = pane.view.topLevelItem(0)->child(1);
    const QString loaded = pageFile->text(0);
    // The page-file target shows as "#2". Renaming it to "#3" and back to this label must save the
    // stored "#p0002.djvu" again, as must every entry left alone.
    ASSERT_EQ(loaded.toStdString(), "Page file #2");
    pane.view.OnEndLabelEdit(pageFile, "Page file #3");
    pane.view.OnEndLabelEdit(pageFile, loaded);
    const std::string out = fixtures::FreshTestFolder("save-unedited-renamed") + "/copy.djvu";
    pane.dialogs.AnswerFile(out);
    pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes);
    pane.Save(source);
    ASSERT_EQ(pane.dialogs.MessageTexts().back(), "Insertion of bookmark to " + out + " completed");
    std::vector<OutlineEntry> expected = outline;
    // Only the two entries whose labels changed are written anew.
    expected[1] = {0, "Site, renamed", "#2"};
    expected[2] = {0, "Other file", "#3"};
    EXPECT_EQ(ParseOutline(fixtures::PrintOutline(out)), expected);
}

TEST(SaveWithBookmarks, ComponentsAreSavedUnderTheirNamesUnlessTwoWouldBeOneFile) {
    const std::vector<CraftedPage> renamedOntoAnother = {{"p0001.djvu", "p.djvu"}, {"z.djvu", "P.djvu"},
                                                         {"p0003.djvu", "z.djvu"}};
    const std::vector<CraftedPage> differInCase = {{"p.djvu", "p.djvu"}, {"P.djvu", "P.djvu"}};
    const std::string sameName = "the document's components \"P.djvu\" and \"z.djvu\" would both be saved under the "
                                 "name z.djvu, and no reader would open the copy";
    // A refusal is expected whenever two components would be one file: the same name in either
    // kind of copy, or names that differ only in case in an indirect copy. Bundled, names that
    // differ only in case are kept.
    const struct Case {
        const char* what;
        std::vector<CraftedPage> pages;
        bool bundled;
        std::string copy;
        std::string message;  // empty: saved
        std::set<std::string> saved;  // the pages' files then
    } cases[] = {
        {"a duplicate renamed to another's name", renamedOntoAnother, false, "copy.djvu", sameName, {}},
        {"a duplicate renamed to another's name, bundled", renamedOntoAnother, true, "copy.djvu", sameName, {}},
        {"a duplicate renamed to another's name but for case",
         {{"p0001.djvu", "p.djvu"}, {"Z.djvu", "P.djvu"}, {"p0003.djvu", "z.djvu"}}, false, "copy.djvu",
         "the document's components \"P.djvu\" and \"z.djvu\" would be saved as Z.djvu and z.djvu, one file where "
         "letter case is not told apart: save as bundle djvu file instead", {}},
        {"names that differ only in case", differInCase, false, "copy.djvu",
         "the document's components \"p.djvu\" and \"P.djvu\" would be saved as p.djvu and P.djvu, one file where "
         "letter case is not told apart: save as bundle djvu file instead", {}},
        {"names that differ only in case, bundled", differInCase, true, "copy.djvu", "", {}},
        {"the index named like a page but for case", {{"p0001.djvu", "first.djvu"}, {"p0002.djvu", "second.djvu"}},
         false, "Second.djvu", "select different DjVu file name to save as", {}},
        {"a duplicate the library renames apart", {{"p0001.djvu", "p.djvu"}, {"q.djvu", "P.djvu"}}, false,
         "copy.djvu", "", {"p.djvu", "q.djvu"}},
        {"names of their own", {{"p0001.djvu", "first.djvu"}, {"p0002.djvu", "second.djvu"}}, false, "copy.djvu", "",
         {"first.djvu", "second.djvu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = fixtures::FreshTestFolder("save-one-file");
        fs::create_directories(root + "/out");
        ASSERT_TRUE(MakeBundleWithPages(root + "/src.djvu", c.pages));
        const std::map<std::string, std::string> before = Snapshot(root);

        const std::string copy = root + "/out/" + c.copy;
        const std::vector<std::string> messages = SaveCopy(root + "/src.djvu", {{0, "A #1"}}, copy, c.bundled);
        if (c.message.empty()) {
            EXPECT_EQ(messages.back(), "Insertion of bookmark to " + copy + " completed");
            // The output folder must hold exactly the copy and the listed page files.
            std::set<std::string> expected = c.saved, names;
            expected.insert(c.copy);
            for (const auto& [name, bytes] : Snapshot(root + "/out")) names.insert(name);
            EXPECT_EQ(names, expected);
            ExpectDocumentWithOutline(copy, {{0, "A", "#1"}}, static_cast<int>(c.pages.size()));
        } else {
            EXPECT_EQ(messages, (std::vector<std::string>{kQuestion, c.message}));
            EXPECT_EQ(Snapshot(root), before);
        }
    }
}

// A 255-byte name must be saved as a page file, as an index and as a bundle.
TEST(SaveWithBookmarks, NamesOfTheMostBytesAFolderHoldsAreSaved) {
    const std::string longest = std::string(250, 'n') + ".djvu";  // 255 bytes
    const struct Case {
        const char* what;
        std::vector<std::string> pageNames;
        std::string copy;
        bool bundled;
    } cases[] = {
        {"a page's name", {"first.djvu", longest}, "copy.djvu", false},
        {"the index's name", {"first.djvu", "second.djvu"}, longest, false},
        {"the bundle's name", {"first.djvu", "second.djvu"}, longest, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = fixtures::FreshTestFolder("save-long-names");
        std::vector<CraftedPage> pages;
        for (const std::string& name : c.pageNames) pages.push_back({name, name});
        ASSERT_TRUE(MakeBundleWithPages(root + "/src.djvu", pages));
        const std::string out = fixtures::FreshTestFolder("save-long-names-out");
        EXPECT_EQ(SaveCopy(root + "/src.djvu", {{0, "A #2"}}, out + "/" + c.copy, c.bundled).back(),
                  "Insertion of bookmark to " + out + "/" + c.copy + " completed");
        std::set<std::string> expected{c.copy};
        if (!c.bundled) expected.insert(c.pageNames.begin(), c.pageNames.end());
        std::set<std::string> names;
        for (const auto& [name, bytes] : Snapshot(out)) names.insert(name);
        EXPECT_EQ(names, expected);
        ExpectDocumentWithOutline(out + "/" + c.copy, {{0, "A", "#2"}}, 2);
    }
}

TEST(SaveWithBookmarks, AComponentNameLongerThanTheFolderHoldsIsRefusedBeforeAnythingIsWritten) {
    const std::string tooLong = std::string(295, 'n') + ".djvu";  // 300 bytes
    for (const bool overEarlierCopy : {false, true}) {
        SCOPED_TRACE(overEarlierCopy ? "over an earlier copy" : "into an empty folder");
        const std::string root = fixtures::FreshTestFolder("save-too-long-name");
        const std::string source = root + "/src.djvu";
        ASSERT_TRUE(MakeBundleWithPageNames(source, {"first.djvu", tooLong, "third.djvu"}));
        const std::string out = fixtures::FreshTestFolder("save-too-long-name-out");
        if (overEarlierCopy) {
            ASSERT_TRUE(MakeBundleWithPageNames(root + "/earlier.djvu", {"first.djvu", "second.djvu", "third.djvu"}));
            ASSERT_EQ(SaveCopy(root + "/earlier.djvu", {{0, "A #1"}}, out + "/copy.djvu", false).back(),
                      "Insertion of bookmark to " + out + "/copy.djvu completed");
        }
        // The name limit for the output folder; the test runs only where 300 bytes exceed it.
        const long limit = ::pathconf(out.c_str(), _PC_NAME_MAX);
        if (limit >= static_cast<long>(tooLong.size())) GTEST_SKIP() << "the test folder holds names of 300 bytes";
        // Taken after any earlier copy, so the refusal must leave that copy as it is.
        const std::map<std::string, std::string> before = Snapshot(out);

        SavePane pane;
        pane.view.InsertBookmarkToTreeCtrl({{0, "A #2"}});
        pane.dialogs.AnswerFile(out + "/copy.djvu");
        pane.dialogs.AnswerMessage(platform::MessageAnswer::No);
        pane.Save(source);
        EXPECT_EQ(pane.dialogs.MessageTexts(),
                  (std::vector<std::string>{kQuestion, "the document names a component \"" + tooLong +
                                                           "\", longer than the " + std::to_string(limit) + " bytes a file name in " + out +
                                                           " may have: save as bundle djvu file instead"}));
        EXPECT_EQ(Snapshot(out), before);
    }
}

TEST(SaveWithBookmarks, ACopyThatWouldLoseAPageIsRefused) {
    const std::string folder = fixtures::FreshTestFolder("save-old-indexed");
    // An empty path means the old-indexed document could not be made.
    const std::string source = MakeOldIndexedDocument(folder, 2);
    ASSERT_FALSE(source.empty());
    const GP<DJVU::DjVuDocument> shown = DJVU::DjVuDocument::create_wait(FileUrlOfPath(source));
    // The library reads the document as old-indexed with two pages.
    ASSERT_EQ(shown->get_doc_type(), DJVU::DjVuDocument::OLD_INDEXED);
    ASSERT_EQ(shown->get_pages_num(), 2);
    const std::map<std::string, std::string> before = Snapshot(folder);

    // Also before a bookmark on the lost page is taken for one beyond the last page.
    const std::vector<BOOKMARKITEM> trees[] = {{{0, "A #1"}}, {{0, "A #1"}, {0, "B #2"}}};
    for (const std::vector<BOOKMARKITEM>& tree : trees) {
        SCOPED_TRACE(tree.back().strText);
        // Only the refusal is shown, with no bundle question and no file dialog.
        EXPECT_EQ(SaveCopy(source, tree, folder + "/copy.djvu", true),
                  std::vector<std::string>{"a copy of " + source +
                                           " would keep 1 of its 2 pages: it cannot be saved with bookmarks"});
        EXPECT_EQ(Snapshot(folder), before);
    }
}

TEST(SaveWithBookmarks, AFileThatAppearsWhileAQuestionIsShownIsNotReplaced) {
    const std::string sources = fixtures::FreshTestFolder("save-appears-sources");
    ASSERT_TRUE(fixtures::MakeDjvuDocument(sources + "/first.djvu", {4, ""}));
    ASSERT_TRUE(fixtures::MakeDjvuDocument(sources + "/second.djvu", {5, ""}));
    const struct Case {
        const char* what;
        bool overFirstCopy;  // its four pages there: the replace question names them
        bool bundled;
        std::string appears;  // while the last question is shown
    } cases[] = {
        {"a page, at the replace question", true, false, "p0005.djvu"},
        {"the bundle, at the bundle question", false, true, "second.djvu"},
        {"the index, at the bundle question", false, false, "second.djvu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = fixtures::FreshTestFolder("save-appears");
        if (c.overFirstCopy) {
            ASSERT_EQ(SaveCopy(sources + "/first.djvu", {{0, "First #4"}}, folder + "/first.djvu", false).back(),
                      "Insertion of bookmark to " + folder + "/first.djvu completed");
        }
        SavePane pane;
        pane.view.InsertBookmarkToTreeCtrl({{0, "Second #5"}});
        pane.dialogs.AnswerFile(folder + "/second.djvu");
        std::map<std::string, std::string> answered;
        // Run while the question is answered: it writes a file under a name the save will use,
        // then takes a snapshot, so the expected folder includes that file.
        const auto appear = [&] {
            fixtures::WriteFileBytes(folder + "/" + c.appears, "another program's file");
            answered = Snapshot(folder);
        };
        // Over the first copy, No makes the copy indirect and the Yes that answers the replace
        // question makes the file appear; otherwise the bundle answer does.
        if (c.overFirstCopy) {
            pane.dialogs.AnswerMessage(platform::MessageAnswer::No);
            pane.dialogs.AnswerMessage(platform::MessageAnswer::Yes, appear);
        } else {
            pane.dialogs.AnswerMessage(c.bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No, appear);
        }
        pane.Save(sources + "/second.djvu");

        const std::vector<std::string> messages = pane.dialogs.MessageTexts();
        ASSERT_EQ(messages.size(), c.overFirstCopy ? 3u : 2u);
        if (c.overFirstCopy) {
            // The replace question counts only the four earlier pages, because p0005.djvu appears
            // only after it is shown.
            EXPECT_NE(messages[1].find("replace 4 existing files"), std::string::npos) << messages[1];
        }
        // The write must stop at the new file with the system's "File exists" text, and the folder
        // must stay as it was when the answer was given.
        EXPECT_EQ(messages.back(), "fail to write file " + folder + "/" + c.appears + "\nFile exists");
        EXPECT_EQ(Snapshot(folder), answered);
    }
}
