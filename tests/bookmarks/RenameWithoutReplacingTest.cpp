// A name that must be new: whatever has it already stays, both where the
// file system refuses such a rename itself and where the name is taken first.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "bookmarks/FolderSnapshot.h"
#include "bookmarks/RenameWithoutReplacing.h"
#include "support/DjvuFixtures.h"

namespace fs = std::filesystem;

// Whatever already has the target name, whether a file, a dangling link or a folder, must give
// EEXIST from both functions. A missing source gives ENOENT, and only a new name is renamed.
TEST(RenameWithoutReplacing, NeverReplacesWhatHasTheNameAndLeavesNothingOfItsOwn) {
    const struct Way {
        const char* what;
        int (*rename)(const std::string&, const std::string&);
    } ways[] = {
        {"refused by the file system", RenameWithoutReplacing},
        {"name taken first", RenameOntoNameTakenFirst},
    };
    const struct Case {
        const char* what;
        void (*prepare)(const std::string& target);  // what has the name before
        bool sourceThere;
        int error;
    } cases[] = {
        {"a new name", [](const std::string&) {}, true, 0},
        {"a file", [](const std::string& target) { fixtures::WriteFileBytes(target, "theirs"); }, true, EEXIST},
        {"a link to nowhere", [](const std::string& target) { fs::create_symlink("nowhere", target); }, true, EEXIST},
        {"a folder", [](const std::string& target) { fs::create_directory(target); }, true, EEXIST},
        {"no file to rename", [](const std::string&) {}, false, ENOENT},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.what);
            const std::string folder = fixtures::FreshTestFolder("rename-no-replace");
            const std::string from = folder + "/.written", to = folder + "/page.djvu";
            if (c.sourceThere) fixtures::WriteFileBytes(from, "ours");
            c.prepare(to);
            // The expected folder is the starting one. Only on success does .written leave and
            // page.djvu hold "ours", so a refusal must leave no temporary file of its own.
            std::map<std::string, std::string> expected = Snapshot(folder);

            // 0 means renamed; otherwise the error number is returned.
            EXPECT_EQ(way.rename(from, to), c.error);
            if (c.error == 0) {
                expected.erase(".written");
                expected["page.djvu"] = "ours";
            }
            EXPECT_EQ(Snapshot(folder), expected);
        }
    }
}
