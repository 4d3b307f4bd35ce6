// The bookmark text file: its format, the rules its lines must keep, and the
// export and import commands around it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <QTreeWidgetItemIterator>

#include "bookmarks/BookmarkTextFile.h"
#include "bookmarks/FolderSnapshot.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/SmallFileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"

namespace {

// A non-zero return from CollectBookmarks is marked as a test failure, and the test goes on with
// whatever list came back.
std::vector<BOOKMARKITEM> ListOf(CLeftView& view) {
    std::vector<BOOKMARKITEM> list;
    EXPECT_EQ(view.CollectBookmarks(list), 0);
    return list;
}

// Lists match when they have the same length and each pair agrees on child count and text.
bool SameList(const std::vector<BOOKMARKITEM>& a, const std::vector<BOOKMARKITEM>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].nChild != b[i].nChild || a[i].strText != b[i].strText) return false;
    return true;
}

// One "count [text]" line per record, for failure messages.
std::string Describe(const std::vector<BOOKMARKITEM>& list) {
    std::string text;
    for (const BOOKMARKITEM& item : list) text += std::to_string(item.nChild) + " [" + item.strText + "]\n";
    return text;
}

// A has two children, B and C, and D follows A on its level; under the root this gives the root
// two children.
const std::vector<BOOKMARKITEM> kTree = {{2, "A #1"}, {0, "B #2"}, {0, "C #3"}, {0, "D #4"}};

// Gives the bookmarks under the root these labels, in pre-order, as an edit in place ends.
void RenameInPreorder(CLeftView& view, const std::vector<std::string>& labels) {
    // The iterator starts at the root's first child and walks the rest of the tree in pre-order;
    // more labels than items stops at the null check.
    QTreeWidgetItemIterator it(view.topLevelItem(0)->child(0));
    for (const std::string& label : labels) {
        ASSERT_NE(*it, nullptr);
        // OnEndLabelEdit takes the label as an in-place edit would, and the assert requires it
        // kept unchanged.
        view.OnEndLabelEdit(*it, QString::fromStdString(label));
        ASSERT_EQ((*it)->text(0).toStdString(), label);
        ++it;
    }
}

}  // namespace

TEST(BookmarkTextFile, ExportFormatIsOneLinePerBookmarkBetweenBodyLines) {
    const std::vector<BOOKMARKITEM> list = {
        {2, "My Bookmark"}, {2, "A #1"}, {0, "B #2"}, {0, "Two\r\nlines\nhere #3"}, {0, "D #4"}};
    // The first record, the root, is not written; CR and LF inside a title are written as the
    // escapes \r and \n, and that line also gets a '#' appended.
    EXPECT_EQ(FormatBookmarkFile(list), "<body>\n2 A #1\n0 B #2\n0 Two\\r\\nlines\\nhere #3#\n0 D #4\n</body>");
}

// Traced cases: "#-1" reads as the bare '#', "#3x" stays as text, "Tail #5 dropped" is cut after
// the number, "Tight#2" gains a blank, signed and indented counts are taken, text after "<body>"
// or after "</body>" is ignored, and a byte-order mark is skipped.
TEST(BookmarkTextFile, ValidLinesGiveTheirRecords) {
    const std::string longTitle(1500, 'x');
    const struct {
        std::string file;
        std::vector<BOOKMARKITEM> records;
    } cases[] = {
        {"<body>\n2 A #1\n0 B #2\n0 C #3\n0 D #4\n</body>", {{2, "A #1"}, {0, "B #2"}, {0, "C #3"}, {0, "D #4"}}},
        {"<body>\r\n1 A #1\r\n0 B #2\r\n</body>\r\n", {{1, "A #1"}, {0, "B #2"}}},
        {"<body> trailing\n0 C# notes #4\n</body>", {{0, "C# notes #4"}}},
        {"<body>\n0 Gone #-1\n0 Three #3x\n0 Tail #5 dropped\n</body>",
         {{0, "Gone #"}, {0, "Three #3x"}, {0, "Tail #5"}}},
        {"<body>\n0 Two  #2\n0 Tight#2\n-4 Neg #2\n  3 Lead #2\n</body>",
         {{0, "Two  #2"}, {0, "Tight #2"}, {-4, "Neg #2"}, {3, "Lead #2"}}},
        {"<body>\n0 Ünïcode Заголовок #7\n</body>\nnot read", {{0, "Ünïcode Заголовок #7"}}},
        {"<body>\n0 " + longTitle + " #9\n</body>", {{0, longTitle + " #9"}}},
        {"<body>\n</body>", {}},
        {"\xEF\xBB\xBF<body>\n0 Marked #1\n</body>", {{0, "Marked #1"}}},
        // A lone CR ends a line, as LF and CR LF do.
        {"<body>\r1 A #1\r0 B #2\r</body>", {{1, "A #1"}, {0, "B #2"}}},
        {"<body>\n0 A #1\r0 B #2\r\n0 C #3\n</body>", {{0, "A #1"}, {0, "B #2"}, {0, "C #3"}}},
    };
    for (const auto& c : cases) {
        std::istringstream file(c.file);
        std::vector<BOOKMARKITEM> records;
        // ReadBookmarkLines returns 0 when it accepts the file; failures show only the first 80
        // characters, since one case is a 1500-character title.
        EXPECT_EQ(ReadBookmarkLines(file, records), 0) << c.file.substr(0, 80);
        EXPECT_TRUE(SameList(records, c.records)) << c.file.substr(0, 80) << "\n" << Describe(records);
    }
}

// Each bad file must give one message with no reason line, leave the tree as it was, and leave
// m_nTitleSeq unchanged.
TEST(BookmarkTextFile, ABadFileShowsOneMessageAndLeavesTheTree) {
    const std::string folder = fixtures::FreshTestFolder("bookmark-file-bad");
    const char* files[] = {
        "",                                         // empty
        "<body>\n0 A #1\n",                         // ends before </body>
        "<body>\n0 A #1\n\n0 B #2\n</body>",        // blank line
        "<body>\n0 A #0\n</body>",                  // page 0
        "<body>\n0 A #-2\n</body>",                 // negative page other than -1
        "<body>\n0 A #x\n</body>",                  // no page number
        "<body>\n0 No target\n</body>",             // no '#'
        "<body>\n#1\n</body>",                      // '#' first
        "<body>\nA #1\n</body>",                    // no child count
        "<body>\n0A #1\n</body>",                   // no blank after the count
        "0 Alpha #1\n</body>",                      // no header
        "<body>\n</body",                           // unfinished end line
        "<body>\n0 A\rB #1\n</body>",               // a lone CR ends the line "0 A"
    };
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    view.InsertBookmarkToTreeCtrl(kTree);
    const std::vector<BOOKMARKITEM> before = ListOf(view);
    int n = 0;
    for (const char* content : files) {
        SCOPED_TRACE(content);
        const std::string path = folder + "/bad" + std::to_string(n++) + ".txt";
        fixtures::WriteFileBytes(path, content);
        dialogs.Clear();
        // Setting the sequence to 42 before every import makes any change to it by a refused
        // import visible.
        view.m_nTitleSeq = 42;
        dialogs.AnswerFile(path);
        view.ImportBookmarkFile();
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"fail to read bookmark info from " + path});
        EXPECT_TRUE(SameList(ListOf(view), before));
        EXPECT_EQ(view.m_nTitleSeq, 42);
    }
}

TEST(BookmarkTextFile, ExportClearImportGivesTheSameList) {
    const std::string folder = fixtures::FreshTestFolder("bookmark-file-roundtrip");
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    // Titles with non-ASCII text, '#' inside, and two blanks in a row.
    view.InsertBookmarkToTreeCtrl({{2, "Глава 1 #1"}, {1, "1.1 C# и #2"}, {0, "deep #3"}, {0, "1.2  two blanks #4"},
                                   {0, "D #12"}});
    const std::vector<BOOKMARKITEM> before = ListOf(view);

    // The path is answered without an extension; the export adds ".txt" and offers the "*.txt"
    // filter named "bookmark txt file".
    dialogs.AnswerFile(folder + "/marks");  // no extension typed
    view.ExportBookmarkFile();
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs()[0].pattern, "*.txt");
    EXPECT_EQ(dialogs.FileDialogs()[0].filterName, "bookmark txt file");
    EXPECT_TRUE(std::filesystem::exists(folder + "/marks.txt"));

    view.ClearBookmarkTree();
    dialogs.AnswerFile(folder + "/marks.txt");
    view.ImportBookmarkFile();
    EXPECT_TRUE(SameList(ListOf(view), before)) << Describe(ListOf(view));
    // After a successful import the title sequence is 1.
    EXPECT_EQ(view.m_nTitleSeq, 1);
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

TEST(BookmarkTextFile, FailuresAreReportedAndLeaveFilesAsTheyWere) {
    const std::string folder = fixtures::FreshTestFolder("bookmark-file-failures");
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();

    // With only the root there is nothing to export: one "empty bookmark" message and no file
    // dialog at all.
    view.ExportBookmarkFile();  // no bookmark: no dialog
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"empty bookmark"});
    EXPECT_TRUE(dialogs.FileDialogs().empty());

    view.InsertBookmarkToTreeCtrl(kTree);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {folder + "/missing/marks.txt", "fail to open file "},
        {folder + "/plain.txt/marks.txt", "fail to open file "},
    };
    // A missing folder, and a path whose parent is a plain file, must both fail to open, create
    // nothing, and leave the plain file's bytes as they were.
    fixtures::WriteFileBytes(folder + "/plain.txt", "keep me");
    for (const auto& c : cases) {
        dialogs.Clear();
        dialogs.AnswerFile(c.path);
        view.ExportBookmarkFile();
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{c.message + c.path});
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
    EXPECT_EQ(fixtures::ReadFileBytes(folder + "/plain.txt"), "keep me");

    // Replacing an existing file replaces it whole; nothing else is left in the folder.
    fixtures::WriteFileBytes(folder + "/old.txt", std::string(5000, 'z'));
    dialogs.Clear();
    dialogs.AnswerFile(folder + "/old.txt");
    view.ExportBookmarkFile();
    EXPECT_EQ(fixtures::ReadFileBytes(folder + "/old.txt"), "<body>\n2 A #1\n0 B #2\n0 C #3\n0 D #4\n</body>");
    // The folder holds only plain.txt and old.txt afterwards, so the replacement leaves no other
    // file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);

    // Import of a file that cannot be opened; a cancelled dialog does nothing.
    const std::vector<BOOKMARKITEM> before = ListOf(view);
    dialogs.Clear();
    dialogs.AnswerFile(folder + "/absent.txt");
    view.ImportBookmarkFile();
    // An answer of nullopt cancels the dialog: that import shows nothing and changes nothing, so
    // the only message is the open failure.
    dialogs.AnswerFile(std::nullopt);
    view.ImportBookmarkFile();
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"fail to open file " + folder + "/absent.txt"});
    EXPECT_TRUE(SameList(ListOf(view), before));
}

TEST(BookmarkTextFile, AnExportOntoAFullDiskKeepsTheEarlierFileAndSaysWhy) {
    // Bookmarks whose file (about 8 KB) is larger than the room left in one
    // case and smaller than what a file is buffered with before it is written.
    std::vector<BOOKMARKITEM> tree;
    // 400 bookmarks at one level, written to about 8 KB.
    for (int i = 0; i < 400; ++i) tree.push_back({0, "Chapter " + std::to_string(i) + " #1"});
    for (const size_t spare : {size_t{0}, size_t{4096}}) {
        SCOPED_TRACE("room left: " + std::to_string(spare));
        const std::string folder = fixtures::FreshTestFolder("bookmark-file-full-disk");
        const std::string path = folder + "/marks.txt";
        platform::ScriptedDialogs dialogs;
        CLeftView view;
        view.OnInitialUpdate();
        view.InsertBookmarkToTreeCtrl(tree);
        // The child reports by its exit code: 0 as it should be, 1 not the one message with the
        // system's reason, 2 the earlier file changed or another file left.
        const int result = RunOnSmallFileSystem(folder, "64k", [&] {
            fixtures::WriteFileBytes(path, "<body>\n0 Earlier export #1\n</body>");
            // Exit code 3 means the small file system could not be filled to leave that much room.
            if (!FillLeaving(folder, spare)) return 3;
            // Taken after filling, so any difference afterwards comes from the export: a changed
            // earlier file or a file left behind.
            const std::map<std::string, std::string> before = Snapshot(folder);
            dialogs.AnswerFile(path);
            view.ExportBookmarkFile();
            if (dialogs.MessageTexts() != std::vector<std::string>{"fail to write file " + path + "\nNo space left on device"})
                return 1;
            return Snapshot(folder) == before ? 0 : 2;
        });
        // When no small file system can be mounted the test is skipped, not failed.
        if (result == kNoSmallFileSystem) GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(result, 0);
    }
}

TEST(BookmarkTextFile, AFileThatIsNotUtf8TextIsRefusedNamingItsFirstSuchLine) {
    const std::string folder = fixtures::FreshTestFolder("bookmark-file-encoding");
    const struct {
        const char* what;
        std::string content;
        int line;
    } cases[] = {
        {"Latin-1", "<body>\n0 Caf\xE9 #1\n0 Plain #2\n</body>", 2},
        {"CP1251", "<body>\n0 Plain #1\n0 \xC3\xEB\xE0\xE2\xE0 #2\n</body>", 3},
        {"Latin-1 header", "<body>\xA0\n0 Plain #1\n</body>", 1},
        {"Latin-1 end line", "<body>\n0 Plain #1\n</body>\xFF", 3},
        {"overlong form", "<body>\n0 \xC0\xAF #1\n</body>", 2},
        {"surrogate", "<body>\n0 \xED\xA0\x80 #1\n</body>", 2},
        {"beyond U+10FFFF", "<body>\n0 \xF4\x90\x80\x80 #1\n</body>", 2},
        {"cut sequence", "<body>\n0 \xE5\xAD #1\n</body>", 2},
    };
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    view.InsertBookmarkToTreeCtrl(kTree);
    const std::vector<BOOKMARKITEM> before = ListOf(view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/marks.txt";
        fixtures::WriteFileBytes(path, c.content);
        dialogs.Clear();
        dialogs.AnswerFile(path);
        view.ImportBookmarkFile();
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"fail to read bookmark info from " + path + "\nline " +
                                                                   std::to_string(c.line) + " is not UTF-8 text"});
        EXPECT_TRUE(SameList(ListOf(view), before));
    }

    // With a byte-order mark, and with characters of every length, the file is read.
    const std::string marked = folder + "/marked.txt";
    fixtures::WriteFileBytes(marked, "\xEF\xBB\xBF<body>\r\n1 Caf\xC3\xA9 \xE5\xAD\x97 #1\r\n0 \xF0\x9F\x93\x96 #2\r\n</body>");
    dialogs.Clear();
    dialogs.AnswerFile(marked);
    view.ImportBookmarkFile();
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(SameList(ListOf(view), {{1, "My Bookmark"}, {1, "Caf\xC3\xA9 \xE5\xAD\x97 #1"}, {0, "\xF0\x9F\x93\x96 #2"}}))
        << Describe(ListOf(view));
}

TEST(BookmarkTextFile, AnImportedTitleOrTargetTooLongForAnOutlineRefusesTheFile) {
    const std::string folder = fixtures::FreshTestFolder("bookmark-file-long-texts");
    std::string longest;  // 65,535 bytes: 21,845 characters of three bytes
    for (int i = 0; i < 21845; ++i) longest += "\xE5\xAD\x97";
    // Exactly 0xFFFFFF (16777215) bytes: "#1" plus 16777213 'x'.
    const std::string longestTarget = "#1" + std::string(0xFFFFFF - 2, 'x');
    const struct {
        const char* what;
        std::string label;
        std::string refusal;  // empty: imported
    } cases[] = {
        {"title of 65,535 bytes", longest + " #1", ""},
        {"title of 65,536 bytes", longest + "x #1",
         "the title of \"" + longest.substr(0, 39) + "...\" is 65536 bytes long: a DjVu outline holds at most 65535 "
         "bytes in a title"},
        {"target of 16,777,215 bytes", "T " + longestTarget, ""},
        {"target of 16,777,216 bytes", "T " + longestTarget + "x",
         "the target of \"T " + longestTarget.substr(0, 38) + "...\" is 16777216 bytes long: a DjVu outline holds "
         "at most 16777215 bytes in a target"},
    };
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // kTree is inserted again for every case because a successful import replaces it.
        view.InsertBookmarkToTreeCtrl(kTree);
        const std::vector<BOOKMARKITEM> before = ListOf(view);
        const std::string path = folder + "/marks.txt";
        fixtures::WriteFileBytes(path, "<body>\n0 Short #1\n0 " + c.label + "\n</body>");
        dialogs.Clear();
        dialogs.AnswerFile(path);
        view.ImportBookmarkFile();
        if (c.refusal.empty()) {
            EXPECT_TRUE(dialogs.MessageTexts().empty());
            // On success the root has two children: the short bookmark and the one of the longest
            // allowed length.
            EXPECT_TRUE(SameList(ListOf(view), {{2, "My Bookmark"}, {0, "Short #1"}, {0, c.label}}));
        } else {
            EXPECT_EQ(dialogs.MessageTexts(),
                      std::vector<std::string>{"fail to read bookmark info from " + path + "\n" + c.refusal});
            EXPECT_TRUE(SameList(ListOf(view), before));
        }
    }
}

// Whatever an import accepts comes back unchanged through any number of
// export and import cycles, and every export from the first on writes the
// same bytes: for the exports of trees (as a document's outline or the user
// leaves them) and for files as other programs write them.
TEST(BookmarkTextFile, EveryImportedTreeSurvivesExportAndImportCycles) {
    struct Start {
        const char* what;
        std::vector<BOOKMARKITEM> tree;  // records without the root; used when file is empty
        std::string file;
        // Applied in pre-order to the inserted tree before its first export.
        std::vector<std::string> renames;  // new labels of the tree's bookmarks, in pre-order
    };
    // a holds b, b holds c, and d and e follow a on the top level, so the pre-order is a, b, c, d,
    // e.
    const std::vector<BOOKMARKITEM> fiveAtOne = {{1, "a #1"}, {1, "b #1"}, {0, "c #1"}, {0, "d #1"}, {0, "e #1"}};
    const Start starts[] = {
        {"bookmarks without a page", {{1, "Part #"}, {0, "Gone #-1"}, {0, "x #5 #"}, {0, "Two  #"}}, "", {}},
        {"line breaks in labels", {{1, "Line\rbreak #1"}, {0, "CR\r\nLF #2"}, {0, "LF\nonly #3"}}, "", {}},
        {"nested, with '#' and blanks in titles",
         {{2, "Глава 1 #1"}, {1, "1.1 C# и #2"}, {0, "deep #3"}, {0, "1.2  two blanks #4"}, {0, "Tight#5"},
          {0, "tab\t#6"}, {0, " #7"}, {0, "#"}, {0, "a ##"}},
         "",
         {}},
        {"renamed to targets the line rules refuse",
         fiveAtOne,
         "",
         {"Plain no target", "Zero #0", "Alpha #abc", "Minus #-1", "#"}},
        {"renamed to page names and other texts",
         fiveAtOne,
         "",
         {"Cover #p0001.djvu", "Neg #-2", "Tail #5 kept", "back\\slash #\\n", "Ends in#"}},
        {"a file with lone CRs", {}, "<body>\r\n1 A #1\r0 B #2\r\n0 C #-1\r</body>", {}},
        {"a file with page-less lines", {}, "<body>\n0 A #-1\n1 B #-1 note\n0 C #3x\n</body>\n", {}},
        {"a file of other forms",
         {},
         "<body>header\n+1 Signed #1\n-2 Neg #2\n  0 Lead #3\n0 Tail #4 dropped\n</body>",
         {}},
    };
    const std::string folder = fixtures::FreshTestFolder("bookmark-file-cycles");
    const std::string path = folder + "/marks.txt";
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        // The tree an import accepts first: of the file, or of the tree's own export.
        std::vector<BOOKMARKITEM> made;
        // A tree start is inserted, renamed, recorded and exported to the file; a file start is
        // written as given. Either way the import below reads the file first.
        if (start.file.empty()) {
            view.InsertBookmarkToTreeCtrl(start.tree);
            RenameInPreorder(view, start.renames);
            made = ListOf(view);
            dialogs.AnswerFile(path);
            view.ExportBookmarkFile();
        } else {
            fixtures::WriteFileBytes(path, start.file);
        }
        dialogs.AnswerFile(path);
        view.ImportBookmarkFile();
        ASSERT_TRUE(dialogs.MessageTexts().empty()) << dialogs.MessageTexts().front();
        std::vector<BOOKMARKITEM> firstTree;
        std::string firstExport;
        // Cycle 0 records the tree and the exported bytes; cycles 1 to 3 must match both exactly.
        // Comparing against the first import, not the starting file, allows forms the import
        // changes once, such as "Tight#2" or a cut "dropped" tail.
        for (int cycle = 0; cycle < 4; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            dialogs.AnswerFile(path);
            view.ExportBookmarkFile();
            const std::string exported = fixtures::ReadFileBytes(path);
            dialogs.AnswerFile(path);
            view.ImportBookmarkFile();
            ASSERT_TRUE(dialogs.MessageTexts().empty()) << dialogs.MessageTexts().front() << "\n" << exported;
            const std::vector<BOOKMARKITEM> tree = ListOf(view);
            if (cycle == 0) {
                // A tree of the program comes back as it was made, labels and targets alike.
                if (!made.empty()) {
                    EXPECT_TRUE(SameList(tree, made)) << Describe(tree) << "\nmade:\n" << Describe(made);
                }
                firstTree = tree;
                firstExport = exported;
                continue;
            }
            EXPECT_EQ(exported, firstExport);
            EXPECT_TRUE(SameList(tree, firstTree)) << Describe(tree) << "\nfirst:\n" << Describe(firstTree);
        }
    }
}

// A bookmark without a page is written with the target -1, which reads back to the bare '#';
// a label that ends in "#-1" itself is written whole, so that it too comes back as it was.
TEST(BookmarkTextFile, ABookmarkWithoutAPageIsWrittenInAFormTheImportReadsBack) {
    // The root is not written; "Part #" is written with target -1, "Gone #-1" gets a '#' appended,
    // and "Kept #3" is written as it is.
    const std::string exported =
        FormatBookmarkFile({{2, "My Bookmark"}, {1, "Part #"}, {0, "Gone #-1"}, {0, "Kept #3"}});
    EXPECT_EQ(exported, "<body>\n1 Part #-1\n0 Gone #-1#\n0 Kept #3\n</body>");
    std::istringstream file(exported);
    std::vector<BOOKMARKITEM> records;
    EXPECT_EQ(ReadBookmarkLines(file, records), 0);
    EXPECT_TRUE(SameList(records, {{1, "Part #"}, {0, "Gone #-1"}, {0, "Kept #3"}})) << Describe(records);
}
