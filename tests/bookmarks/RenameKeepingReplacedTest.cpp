// A rename over a file that can be taken back: the replaced file is kept
// aside, and the undo leaves the folder as it was, both where the file system
// swaps two names and where the replaced file is moved aside first.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "bookmarks/FolderSnapshot.h"
#include "bookmarks/RenameKeepingReplaced.h"
#include "support/DjvuFixtures.h"

namespace fs = std::filesystem;

// Both rename functions share one signature and are held to the same outcome in every case.
TEST(RenameKeepingReplaced, KeepsTheReplacedFileAsideAndTheUndoPutsItBack) {
    const struct Way {
        const char* what;
        int (*rename)(const std::string&, const std::string&, std::string&);
    } ways[] = {
        {"names swapped", RenameKeepingReplaced},
        {"moved aside first", RenameMovingReplacedAside},
    };
    const struct Case {
        const char* what;
        void (*prepare)(const std::string& target);  // what has the name before
        std::string kept;                            // what is kept aside; empty: nothing
    } cases[] = {
        {"a new name", [](const std::string&) {}, ""},
        {"a file", [](const std::string& target) { fixtures::WriteFileBytes(target, "theirs"); }, "theirs"},
        {"a link", [](const std::string& target) { fs::create_symlink("elsewhere", target); }, "link to elsewhere"},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.what);
            const std::string folder = fixtures::FreshTestFolder("rename-keeping");
            const std::string from = folder + "/.written", to = folder + "/page.djvu";
            fixtures::WriteFileBytes(from, "ours");
            c.prepare(to);
            const std::map<std::string, std::string> before = Snapshot(folder);

            std::string aside;
            // aside receives the path where the replaced entry was kept, and stays empty when
            // nothing had the name.
            ASSERT_EQ(way.rename(from, to, aside), 0);
            std::map<std::string, std::string> placed = Snapshot(folder);
            EXPECT_EQ(placed["page.djvu"], "ours");
            if (c.kept.empty()) {
                EXPECT_EQ(aside, "");
                EXPECT_EQ(placed.size(), 1u);
            } else {
                // The kept entry is looked up by file name in this folder's snapshot, so it must
                // stay in the same folder; the link case expects Snapshot's form for a link to
                // "elsewhere".
                ASSERT_EQ(placed.count(fs::path(aside).filename().string()), 1u) << aside;
                EXPECT_EQ(placed[fs::path(aside).filename().string()], c.kept);
                EXPECT_EQ(placed.size(), 2u);
            }

            // After the undo the folder must equal the starting one without ".written": the
            // replaced entry is back under page.djvu, and the renamed file is not put back under
            // its old name.
            EXPECT_EQ(UndoRename(to, aside), 0);
            std::map<std::string, std::string> undone = before;
            undone.erase(".written");
            EXPECT_EQ(Snapshot(folder), undone);
        }
    }
}

// A 300-byte name must give ENAMETOOLONG and a missing source ENOENT, with aside, preset to
// "stale", emptied and the folder unchanged.
TEST(RenameKeepingReplaced, AFailedRenameChangesNothing) {
    for (const auto rename : {RenameKeepingReplaced, RenameMovingReplacedAside}) {
        const std::string folder = fixtures::FreshTestFolder("rename-keeping-fails");
        fixtures::WriteFileBytes(folder + "/page.djvu", "theirs");
        fixtures::WriteFileBytes(folder + "/.written", "ours");
        const std::map<std::string, std::string> before = Snapshot(folder);
        std::string aside = "stale";
        EXPECT_EQ(rename(folder + "/.written", folder + "/" + std::string(300, 'n'), aside), ENAMETOOLONG);
        EXPECT_EQ(rename(folder + "/.absent", folder + "/page.djvu", aside), ENOENT);
        EXPECT_EQ(aside, "");
        EXPECT_EQ(Snapshot(folder), before);
    }
}
