// A copy reads every component of the document, also those of pages the
// page view never asked for: a crafted one on which the library would
// recurse without end or block for good is refused before the copy is
// made. Each save runs in a process of its own, so that a save that would
// crash or hang fails its case rather than the whole test program.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bookmarks/LeftView.h"
#include "platform/ScriptedDialogs.h"
#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"
#include "support/Spawn.h"

namespace {

constexpr char kSourceVariable[] = "QF_CRAFTED_SOURCE";
constexpr char kBundledVariable[] = "QF_CRAFTED_BUNDLED";

CraftedComponent Page(const std::string& id, const std::vector<std::string>& includes) {
    return CraftedComponent{id, "", "", includes, false, false, ""};
}

CraftedComponent Dictionary(const std::string& id) { return CraftedComponent{id, "", "", {}, true, true, ""}; }

struct CraftedSave {
    const char* what;
    std::function<std::string(const std::string& folder)> make;
    bool bundled;
};

const CraftedSave kCases[] = {
    {"the third page includes a component that includes itself by its title",
     [](const std::string& f) {
         const std::string path = f + "/crafted.djvu";
         EXPECT_TRUE(MakeCraftedDocument(path,
                                         {Page("p0001.djvu", {"dict.iff"}), Dictionary("dict.iff"),
                                          Page("p0002.djvu", {"dict.iff"}), Page("p0003.djvu", {"T"}),
                                          {"x.djvu", "", "T", {}, true, false, "p0003.djvu"}},
                                         false));
         return path;
     },
     true},
    {"the file of an indirect document's second page is a pipe",
     [](const std::string& f) {
         const std::string path = f + "/index.djvu";
         EXPECT_TRUE(MakeCraftedDocument(
             path, {Page("p0001.djvu", {"dict.iff"}), Dictionary("dict.iff"), Page("p0002.djvu", {"dict.iff"})}, true));
         std::filesystem::remove(f + "/p0002.djvu");
         EXPECT_EQ(::mkfifo((f + "/p0002.djvu").c_str(), 0600), 0);
         return path;
     },
     false},
};

}  // namespace

// Run by the test below in a process of its own.
TEST(SaveCrafted, SaveThisDocument) {
    const char* source = std::getenv(kSourceVariable);
    if (!source) GTEST_SKIP() << "run by CraftedDocumentsAreRefusedBeforeTheCopyIsMade";
    const std::string destination = std::string(source) + ".copy.djvu";
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    view.InsertBookmarkToTreeCtrl({{0, "A #1"}});
    dialogs.AnswerFile(destination);
    dialogs.AnswerMessage(std::getenv(kBundledVariable) == std::string("yes") ? platform::MessageAnswer::Yes
                                                                              : platform::MessageAnswer::No);
    view.SaveDjVuWithBookmark("file://" + std::string(source));
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"fail to open djvu file " + std::string(source)});
    EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST(SaveCrafted, CraftedDocumentsAreRefusedBeforeTheCopyIsMade) {
    const std::string root = fixtures::FreshTestFolder("save-crafted");
    int index = 0;
    for (const CraftedSave& crafted : kCases) {
        SCOPED_TRACE(crafted.what);
        const std::string folder = root + "/case" + std::to_string(index++);
        std::filesystem::create_directories(folder);
        const std::string source = crafted.make(folder);
        // The give-up is only against a save blocked for good.
        const fixtures::ToolResult child = fixtures::RunTestInChild(
            "SaveCrafted.SaveThisDocument", {std::string(kSourceVariable) + "=" + source,
                                             std::string(kBundledVariable) + "=" + (crafted.bundled ? "yes" : "no")});
        EXPECT_EQ(child.exitCode, 0) << source << ": " << fixtures::DescribeEnd(child);
    }
}
