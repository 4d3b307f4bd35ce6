// A component's file of an indirect document, or a bundle's own file, put
// in the place of an intact one after the check read it: the next time the
// library is to read it, the document is let go with the message, and
// nothing waits for the file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "ViewHarness.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"

namespace {

// More pages than the view keeps decoded: its first page's file is read
// again when the view goes back to it.
constexpr int kPages = 26;

}  // namespace

TEST(ReplacedComponent, APageFileThatIsNoLongerAFileLetsTheDocumentGo) {
    const struct {
        const char* what;
        std::function<int(const std::string& path)> make;
    } cases[] = {
        {"a named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600); }},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700); }},
    };
    // The document's path, and the file replaced: a page of its own, or the bundle itself.
    const struct {
        const char* what;
        std::function<std::string(const std::string& folder, const fixtures::DjvuDocRecipe& recipe)> make;
        std::function<std::string(const std::string& path)> replaced;
    } documents[] = {
        {"an indirect document's page", fixtures::MakeIndirectDjvuDocument,
         [](const std::string& path) { return std::filesystem::path(path).parent_path() / "p0001.djvu"; }},
        {"a bundle",
         [](const std::string& folder, const fixtures::DjvuDocRecipe& recipe) {
             std::filesystem::create_directories(folder);
             const std::string path = folder + "/bundle.djvu";
             EXPECT_TRUE(fixtures::MakeDjvuDocument(path, recipe));
             return path;
         },
         [](const std::string& path) { return path; }},
    };
    fixtures::DjvuDocRecipe recipe;
    recipe.pages = kPages;
    const std::string root = fixtures::FreshTestFolder("replaced-component");
    const std::string intact = fixtures::SampleDocument("lizard2002.djvu");
    int index = 0;
    for (const auto& d : documents)
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(d.what) + ", replaced by " + c.what);
        const std::string folder = root + "/case" + std::to_string(index++);
        const std::string path = d.make(folder, recipe);
        platform::ScriptedDialogs dialogs;
        HostedView host;
        CLumenpaneCtrlView* view = host.view;
        ASSERT_EQ(view->OpenLocalFile(path), 0);
        ASSERT_TRUE(WaitForPicture(view));
        // Far enough from page 1, past enough pages, for it to be let go of.
        for (const int left : {10, 16, 22}) {
            ASSERT_TRUE(JumpLikeTheUser(view, left));
            ASSERT_TRUE(WaitForPicture(view));
        }
        ASSERT_NE(view->IsPagePending(1), 0);
        // Replaced between reads, not under one: a bundle's decoding in
        // flight would open the replaced name itself.
        while (view->m_threads.CountActive() > 0) Pump(5);
        const std::string page = d.replaced(path);
        ASSERT_EQ(std::remove(page.c_str()), 0);
        ASSERT_EQ(c.make(page), 0);

        view->OnFirstPage();
        // The give-up is only the test run's own, against a window waiting for good.
        while (dialogs.Messages().empty()) Pump(10);
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"Invalid Djvu File Format!"});
        EXPECT_EQ(view->m_state.m_bDocOpen.load(), 0);
        EXPECT_EQ(view->OpenLocalFile(intact), 0) << "the next document opens";
        ASSERT_TRUE(WaitForPicture(view));
        EXPECT_EQ(view->m_state.m_nPageCount.load(), 2);
    }
}
