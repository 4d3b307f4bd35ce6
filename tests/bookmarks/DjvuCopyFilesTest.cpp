// The copy that the library writes into memory and the program puts on disk:
// the same files as the library's own save, and all or nothing on disk.

#include <gtest/gtest.h>

#include <ByteStream.h>
#include <DjVmDir.h>
#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <GURL.h>
#include <IFFByteStream.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "bookmarks/ComponentList.h"
#include "bookmarks/DjvuCopyImage.h"
#include "bookmarks/DjvuCopyWriter.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/FolderSnapshot.h"
#include "bookmarks/OutlineAccess.h"
#include "bookmarks/OutlineText.h"
#include "bookmarks/SmallFileSystem.h"
#include "platform/ProcessStartUp.h"
#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"

namespace fs = std::filesystem;

namespace {

const std::vector<OutlineEntry> kOutline = {{2, "A", "#1"}, {0, "B", "#2"}, {0, "Ü", "#1"}, {0, "D", "#2"}};

GP<DJVU::DjVuDocEditor> EditedDocument(const std::string& source) {
    GP<DJVU::DjVuDocEditor> editor = DJVU::DjVuDocEditor::create_wait(FileUrlOfPath(source));
    EXPECT_TRUE(editor && editor->is_init_ok()) << source;
    editor->set_djvm_nav(DJVU::DjVmNav::create());
    for (const OutlineEntry& entry : kOutline)
        insert_bookmark(*editor, entry.nChild, Utf8StringFromAnsi(entry.title), Utf8StringFromAnsi(entry.url));
    return editor;
}

// The directory entries of an index or bundle, as "id|name|title|type" lines.
std::vector<std::string> DirectoryEntries(const std::string& path) {
    std::vector<std::string> entries;
    const GP<DJVU::ByteStream> file = DJVU::ByteStream::create(FileUrlOfPath(path), "rb");
    const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(file);
    DJVU::GUTF8String chunk;
    if (!iff->get_chunk(chunk) || chunk != "FORM:DJVM") return entries;
    for (; iff->get_chunk(chunk); iff->close_chunk()) {
        if (chunk != "DIRM") continue;
        const GP<DJVU::DjVmDir> dir = DJVU::DjVmDir::create();
        dir->decode(iff->get_bytestream());
        DJVU::GPList<DJVU::DjVmDir::File> files = dir->get_files_list();
        for (DJVU::GPosition pos = files; pos; ++pos)
            entries.push_back(std::string(files[pos]->get_load_name()) + "|" +
                              std::string(files[pos]->get_save_name()) + "|" + std::string(files[pos]->get_title()) +
                              "|" + std::string(files[pos]->get_str_type()));
        break;
    }
    return entries;
}

std::set<std::string> FileNamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

struct Source {
    const char* what;
    std::string path;
};

std::vector<Source> Sources() {
    const std::string folder = fixtures::FreshTestFolder("copy-sources");
    std::vector<Source> sources = {
        {"three pages with an outline", folder + "/nested.djvu"},
        {"one page", folder + "/single.djvu"},
        {"pages sharing a dictionary", fixtures::SampleDocument("lizard2002.djvu")},
        {"indirect document", folder + "/indirect/index.djvu"},
    };
    EXPECT_TRUE(fixtures::MakeDjvuDocument(sources[0].path, {3, OutlineSexpr({{0, "Old", "#3"}})}));
    EXPECT_TRUE(fixtures::MakeDjvuDocument(sources[1].path, {1, ""}));
    fs::create_directories(folder + "/indirect");
    EXPECT_EQ(fixtures::RunTool("djvmcvt", {"-i", sources[2].path, folder + "/indirect", "index.djvu"}).exitCode, 0);
    return sources;
}

// The copy's files, each allowed to replace what is there, as once the user agreed.
std::vector<PlannedFile> CopyFilesOf(const std::string& source, const std::string& destination, bool bundled) {
    GP<DJVU::DjVuDocEditor> editor = EditedDocument(source);
    std::vector<PlannedFile> files;
    EXPECT_EQ(MakeCopyFiles(*editor, destination, bundled, files), "");
    for (PlannedFile& file : files) file.mayReplace = true;
    return files;
}

}  // namespace

TEST(DjvuCopyFiles, AreWhatTheLibrarysOwnSaveWrites) {
    for (const Source& source : Sources()) {
        for (const bool bundled : {true, false}) {
            SCOPED_TRACE(std::string(source.what) + (bundled ? ", bundled" : ", indirect"));
            const std::string ours = fixtures::FreshTestFolder("copy-ours");
            const std::string theirs = fixtures::FreshTestFolder("copy-theirs");
            ASSERT_EQ(WriteCopyFiles(CopyFilesOf(source.path, ours + "/copy.djvu", bundled)), "");
            EditedDocument(source.path)->save_as(FileUrlOfPath(theirs + "/copy.djvu"), bundled);

            ASSERT_EQ(FileNamesIn(ours), FileNamesIn(theirs));
            EXPECT_EQ(FileNamesIn(ours).size() == 1, bundled);
            for (const std::string& name : FileNamesIn(theirs)) {
                SCOPED_TRACE(name);
                const std::string a = ours + "/" + name, b = theirs + "/" + name;
                // The index's directory is encoded otherwise; its entries and the outline are the same.
                if (bundled || name != "copy.djvu") {
                    EXPECT_TRUE(fixtures::ReadFileBytes(a) == fixtures::ReadFileBytes(b));
                } else {
                    EXPECT_EQ(DirectoryEntries(a), DirectoryEntries(b));
                    EXPECT_FALSE(DirectoryEntries(a).empty());
                }
            }
            ExpectDocumentWithOutline(ours + "/copy.djvu", kOutline, fixtures::PageCountOf(source.path));
            EXPECT_EQ(fixtures::PrintOutline(ours + "/copy.djvu"), fixtures::PrintOutline(theirs + "/copy.djvu"));
        }
    }
}

namespace {

// An earlier copy at the destination, unlike the one written over it.
void WriteEarlierCopy(const std::string& source, const std::string& destination, bool bundled) {
    GP<DJVU::DjVuDocEditor> editor = DJVU::DjVuDocEditor::create_wait(FileUrlOfPath(source));
    insert_bookmark(*editor, 0, "Earlier", "#1");
    std::vector<PlannedFile> files;
    ASSERT_EQ(MakeCopyFiles(*editor, destination, bundled, files), "");
    ASSERT_EQ(WriteCopyFiles(files), "");
}

// The file that a write stopped after `limit` bytes in all fails on.
std::string FileFailingAt(const std::vector<PlannedFile>& files, uint64_t limit) {
    uint64_t end = 0;
    for (const PlannedFile& file : files)
        if ((end += file.bytes.size()) > limit) return file.path;
    return std::string();
}

}  // namespace

TEST(DjvuCopyFiles, AWriteThatFailsAnywhereLeavesTheFolderAsItWas) {
    const std::string source = fixtures::FreshTestFolder("copy-faults-source") + "/src.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {3, ""}));
    for (const bool bundled : {true, false}) {
        for (const bool overEarlierCopy : {false, true}) {
            SCOPED_TRACE(std::string(bundled ? "bundled" : "indirect") + (overEarlierCopy ? ", over a copy" : ""));
            const std::string folder = fixtures::FreshTestFolder("copy-faults");
            const std::string destination = folder + "/copy.djvu";
            if (overEarlierCopy) WriteEarlierCopy(source, destination, bundled);
            fixtures::WriteFileBytes(folder + "/unrelated.txt", "kept");
            const std::map<std::string, std::string> before = Snapshot(folder);
            const std::vector<PlannedFile> files = CopyFilesOf(source, destination, bundled);
            uint64_t total = 0;
            for (const PlannedFile& file : files) total += file.bytes.size();
            ASSERT_GT(total, 0u);

            // Every byte of every file, file ends included, is once the first that cannot be written.
            for (uint64_t limit = 0; limit < total; ++limit) {
                const std::string message = WriteCopyFiles(files, limit);
                ASSERT_EQ(message, "fail to write file " + FileFailingAt(files, limit) + "\nNo space left on device")
                    << "after " << limit << " bytes";
                ASSERT_EQ(Snapshot(folder), before) << "after " << limit << " bytes";
            }
            ASSERT_EQ(WriteCopyFiles(files, total), "");
            for (const PlannedFile& file : files) EXPECT_TRUE(fixtures::ReadFileBytes(file.path) == file.bytes);
            EXPECT_EQ(Snapshot(folder).size(), files.size() + 1);
        }
    }
}

TEST(DjvuCopyFiles, AFullFileSystemLeavesTheEarlierCopyAsItWas) {
    const std::string source = fixtures::SampleDocument("lizard2002.djvu");
    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled" : "indirect");
        const std::string folder = fixtures::FreshTestFolder("copy-full-disk");
        const std::string destination = folder + "/copy.djvu";
        const std::vector<PlannedFile> files = CopyFilesOf(source, destination, bundled);
        const std::vector<PlannedFile> earlier = CopyFilesOf(fixtures::SampleDocument("lizard2007.djvu"), destination, bundled);
        // The child reports by its exit code: 0 as it should be, 1 a copy written, 2 the earlier one changed.
        const int result = RunOnSmallFileSystem(folder, "64k", [&] {
            if (!WriteCopyFiles(earlier).empty() || !FillLeaving(folder, 4096)) return 3;
            const std::map<std::string, std::string> before = Snapshot(folder);
            const std::string message = WriteCopyFiles(files);
            if (message.rfind("fail to write file " + folder + "/", 0) != 0 ||
                message.find("No space left on device") == std::string::npos)
                return 1;
            return Snapshot(folder) == before ? 0 : 2;
        });
        if (result == kNoSmallFileSystem) GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(result, 0);
    }
}

namespace {

constexpr uid_t kNobody = 65534;

// The user the child runs as: root gives up its rights, as a user has none over others' files.
bool BecomeAUser() { return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0); }

// The folder and its files are that user's.
void GiveToTheUser(const std::string& folder) {
    if (geteuid() != 0) return;
    for (const auto& entry : fs::directory_iterator(folder)) ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
}

}  // namespace

TEST(DjvuCopyFiles, AFileTheUserMayNotWriteIsNotReplaced) {
    const std::string source = fixtures::FreshTestFolder("copy-read-only-source") + "/src.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {3, ""}));
    for (const bool bundled : {true, false}) {
        for (const bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(bundled ? "bundled" : "indirect") + (readOnly ? ", read-only" : ", writable"));
            const std::string folder = fixtures::FreshTestFolder("copy-read-only");
            const std::string destination = folder + "/copy.djvu";
            WriteEarlierCopy(source, destination, bundled);
            const std::vector<PlannedFile> files = CopyFilesOf(source, destination, bundled);
            fs::permissions(folder, fs::perms::all);
            // The earlier copy is the user's; one of its files (the bundle, or a page) is read-only.
            GiveToTheUser(folder);
            if (readOnly) fs::permissions(files.front().path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            const std::map<std::string, std::string> before = Snapshot(folder);

            // The child reports by its exit code: 0 as it should be, 1 a wrong message, 2 the folder changed.
            const int result = RunInChild([&] {
                if (!BecomeAUser()) return 3;
                if (access(folder.c_str(), W_OK | X_OK) != 0) return 77;
                const std::string message = WriteCopyFiles(files);
                if (!readOnly) return message.empty() && fixtures::ReadFileBytes(destination) == files.back().bytes ? 0 : 1;
                if (message != "fail to write file " + files.front().path + "\nPermission denied") return 1;
                return Snapshot(folder) == before ? 0 : 2;
            });
            if (result == 77) GTEST_SKIP() << "the test folder cannot be reached as another user";
            EXPECT_EQ(result, 0);
        }
    }
}

TEST(DjvuCopyFiles, ADestinationThatIsALinkStaysALinkToTheCopy) {
    const std::string source = fixtures::SampleDocument("lizard2002.djvu");
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name in the folder, what it points at
        std::string file;  // where the copy lands, beside the folder; empty: refused
        std::string reason;
    } cases[] = {
        {"to an earlier copy elsewhere", {{"copy.djvu", "../real/copy.djvu"}}, "real/copy.djvu", ""},
        {"to a file not there yet", {{"copy.djvu", "../real/new.djvu"}}, "real/new.djvu", ""},
        {"through another link", {{"copy.djvu", "hop.djvu"}, {"hop.djvu", "../real/copy.djvu"}}, "real/copy.djvu", ""},
        {"in a loop", {{"copy.djvu", "loop.djvu"}, {"loop.djvu", "copy.djvu"}}, "", "Too many levels of symbolic links"},
    };
    for (const bool bundled : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (bundled ? ", bundled" : ", indirect"));
            const std::string root = fixtures::FreshTestFolder("copy-link");
            fs::create_directories(root + "/folder");
            fs::create_directories(root + "/real");
            fixtures::WriteFileBytes(root + "/real/copy.djvu", "earlier");
            for (const auto& [name, target] : c.links) fs::create_symlink(target, root + "/folder/" + name);
            const std::string destination = root + "/folder/copy.djvu";
            const std::vector<PlannedFile> files = CopyFilesOf(source, destination, bundled);
            // A page's name in the folder is a link out of it: the page replaces the link, not what it points at.
            fixtures::WriteFileBytes(root + "/real/outside.djvu", "outside");
            if (!bundled) fs::create_symlink("../real/outside.djvu", files.front().path);
            const std::map<std::string, std::string> before = Snapshot(root);

            const std::string message = WriteCopyFiles(files);
            if (c.file.empty()) {
                EXPECT_EQ(message, "fail to write file " + destination + "\n" + c.reason);
                EXPECT_EQ(Snapshot(root), before);
                continue;
            }
            ASSERT_EQ(message, "");
            // The links as they were; the index where they point, the pages beside it.
            std::map<std::string, std::string> expected = before;
            expected[c.file] = files.back().bytes;
            for (size_t i = 0; i + 1 < files.size(); ++i) {
                const fs::path page = fs::path(files[i].path).lexically_normal();
                EXPECT_EQ(page.parent_path(), fs::path(root + "/" + c.file).parent_path());
                expected[page.lexically_relative(root).string()] = files[i].bytes;
            }
            EXPECT_TRUE(Snapshot(root) == expected);
            // A whole document where the link points, its pages beside its index.
            ExpectDocumentWithOutline(root + "/" + c.file, kOutline, 2);
            ExpectDocumentWithOutline(destination, kOutline, 2);
        }
    }
}

TEST(DjvuCopyFiles, AFileSizeLimitFailsTheWriteInAProcessSetUpAsTheProgramIs) {
    const std::string source = fixtures::SampleDocument("lizard2002.djvu");
    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled" : "indirect");
        const std::string folder = fixtures::FreshTestFolder("copy-size-limit");
        const std::vector<PlannedFile> files = CopyFilesOf(source, folder + "/copy.djvu", bundled);
        // The child reports by its exit code: 0 as it should be, 1 a wrong message, 2 a file left;
        // 128 + SIGXFSZ when the limit ends it.
        const int result = RunInChild([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 2000;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            platform::PrepareProcess();
            const std::string message = WriteCopyFiles(files);
            if (message.rfind("fail to write file " + folder + "/", 0) != 0 ||
                message.find("File too large") == std::string::npos)
                return 1;
            return Snapshot(folder).empty() ? 0 : 2;
        });
        EXPECT_EQ(result, 0);
    }
}

TEST(DjvuCopyFiles, AFolderThatCannotBeFlushedAfterTheRenamesIsReportedWithTheCopyInPlace) {
    const std::string source = fixtures::SampleDocument("lizard2002.djvu");
    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled" : "indirect");
        const std::string folder = fixtures::FreshTestFolder("copy-unflushed");
        const std::string destination = folder + "/copy.djvu";
        WriteEarlierCopy(fixtures::SampleDocument("lizard2007.djvu"), destination, bundled);
        const std::vector<PlannedFile> files = CopyFilesOf(source, destination, bundled);
        GiveToTheUser(folder);
        // A folder its user may write into but not read: its files can be
        // renamed there, but it cannot be opened to be flushed.
        fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
        std::map<std::string, std::string> expected = Snapshot(folder);
        for (const PlannedFile& file : files) expected[fs::path(file.path).filename().string()] = file.bytes;

        // The child reports by its exit code: 0 as it should be, 1 a wrong message, 2 a file not in place.
        const int result = RunInChild([&] {
            if (!BecomeAUser()) return 3;
            if (access(folder.c_str(), W_OK | X_OK) != 0) return 77;
            const std::string message = WriteCopyFiles(files);
            if (message != "the copy " + destination + " is written, but its folder " + folder +
                               " could not be flushed to disk\nPermission denied")
                return 1;
            for (const PlannedFile& file : files)
                if (fixtures::ReadFileBytes(file.path) != file.bytes) return 2;
            return 0;
        });
        fs::permissions(folder, fs::perms::owner_all);
        if (result == 77) GTEST_SKIP() << "the test folder cannot be reached as another user";
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(Snapshot(folder) == expected);  // the copy in place, no temporary file left
    }
}

TEST(DjvuCopyFiles, ARenameThatFailsAfterOthersPutsTheFolderBackAsItWas) {
    const std::string sources = fixtures::FreshTestFolder("copy-late-rename-source");
    const std::string source = sources + "/src.djvu", earlier = sources + "/earlier.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(source, {3, ""}));
    // Pages of other bytes than the source's, under the same names.
    ASSERT_TRUE(fixtures::MakeDjvuDocument(earlier, {3, "", false, 80}));
    const std::string tooLong = std::string(300, 'n') + ".djvu";
    const struct Case {
        const char* what;
        size_t failing;  // counted from the end: 1 the index, renamed last
    } cases[] = {
        {"the index", 1},
        {"the last page", 2},
    };
    for (const Case& c : cases) {
        for (const bool overEarlierCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (overEarlierCopy ? ", over a copy" : ""));
            const std::string folder = fixtures::FreshTestFolder("copy-late-rename");
            const std::string destination = folder + "/copy.djvu";
            if (overEarlierCopy) WriteEarlierCopy(earlier, destination, false);
            fixtures::WriteFileBytes(folder + "/unrelated.txt", "kept");
            const std::map<std::string, std::string> before = Snapshot(folder);
            std::vector<PlannedFile> files = CopyFilesOf(source, destination, false);
            // A name longer than the folder holds fails only its rename: each file is written under a short name first.
            PlannedFile& failing = files[files.size() - c.failing];
            failing.path = folder + "/" + tooLong;

            EXPECT_EQ(WriteCopyFiles(files), "fail to write file " + failing.path + "\nFile name too long");
            EXPECT_EQ(Snapshot(folder), before);
        }
    }
}

namespace {

// An indirect document of `pages` pages that each include one dictionary,
// whose file has another name than its id: every include chunk is renamed
// in an indirect copy.
std::string BookSharingADictionary(const std::string& folder, int pages) {
    std::vector<CraftedComponent> components;
    for (int i = 1; i <= pages; ++i) components.push_back({"p" + std::to_string(i) + ".djvu", "", "", {"dict0002.iff"}});
    components.push_back({"dict0002.iff", "shapes.djvi", "", {}, true, true});
    const std::string path = folder + "/book/index.djvu";
    fs::create_directories(folder + "/book");
    EXPECT_TRUE(MakeCraftedDocument(path, components, true));
    // The library reads a component of an indirect document from the file of its id.
    fs::copy_file(folder + "/book/shapes.djvi", folder + "/book/dict0002.iff");
    return path;
}

}  // namespace

TEST(DjvuCopyFiles, AnIndirectCopyListsTheComponentsAsOftenWhateverTheNumberOfIncludes) {
    std::vector<unsigned long> listings;
    for (const int pages : {2, 40}) {
        SCOPED_TRACE(std::to_string(pages) + " pages");
        const std::string folder = fixtures::FreshTestFolder("copy-includes-" + std::to_string(pages));
        GP<DJVU::DjVuDocEditor> editor = EditedDocument(BookSharingADictionary(folder, pages));
        std::vector<PlannedFile> files;
        const unsigned long before = ComponentListingsMade();
        ASSERT_EQ(MakeCopyFiles(*editor, folder + "/copy/index.djvu", false, files), "");
        listings.push_back(ComponentListingsMade() - before);
        ASSERT_EQ(files.size(), static_cast<size_t>(pages) + 2);
        // Each page names the dictionary by the file it is saved in.
        for (int i = 0; i < pages; ++i) EXPECT_NE(files[i].bytes.find("shapes.djvi"), std::string::npos) << i;
        EXPECT_EQ(files[pages].path, folder + "/copy/shapes.djvi");
    }
    EXPECT_EQ(listings[0], listings[1]);
}
