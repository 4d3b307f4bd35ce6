// A document's outline becomes DOCBOOKMARK records and then the tree: targets
// in label form, titles whole, the nesting as the document states it.

#include <gtest/gtest.h>

#include <DjVuDocument.h>

#include <map>
#include <sstream>

#include "bookmarks/BookmarkLabel.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/OutlineTarget.h"
#include "bookmarks/OutlineText.h"
#include "support/DjvuFixtures.h"
#include "viewer/ViewerState.h"

namespace {

// The page view's document state with a document opened into it.
struct LoadedState {
    explicit LoadedState(const std::string& path) { Open(path); }
    ~LoadedState() { state.Clear(); }
    // Open only replaces m_pDocument and keeps any outline records already in the state, so a
    // later LoadOutline meets the previous document's records; the test of documents without an
    // outline depends on that.
    void Open(const std::string& path) {
        state.m_pDocument = DJVU::DjVuDocument::create_wait(FileUrlOfPath(path));
        ASSERT_TRUE(state.m_pDocument && state.m_pDocument->is_init_ok()) << path;
    }
    // Copies m_nOutlineCount records starting at m_pOutline, so the pointer must hold that many; a
    // null pointer with a count of 0 gives an empty vector.
    std::vector<DOCBOOKMARK> Records() const {
        return std::vector<DOCBOOKMARK>(state.m_pOutline, state.m_pOutline + state.m_nOutlineCount);
    }
    CViewerState state;
};

// Page number of each page file, as djvused lists them.
std::map<std::string, int> PagesByFileName(const std::string& path) {
    // Each listed line is read as page number, kind, size and name, and only lines that parse with
    // kind "P" enter the map; for example, "2 P 1234 p0002.djvu" maps p0002.djvu to 2, and a later
    // line with the same name overwrites an earlier one.
    std::map<std::string, int> pages;
    std::istringstream listing(fixtures::RunTool("djvused", {"-e", "ls", path}).output);
    std::string line;
    while (std::getline(listing, line)) {
        std::istringstream fields(line);
        int page = 0;
        std::string kind, size, name;
        if (fields >> page >> kind >> size >> name && kind == "P") pages[name] = page;
    }
    return pages;
}

// Collects the view's pre-order list, whose element 0 is the root that EntriesOfList drops;
// EXPECT_EQ still returns what was collected when the result is nonzero.
std::vector<OutlineEntry> TreeEntries(CLeftView& view) {
    std::vector<BOOKMARKITEM> list;
    EXPECT_EQ(view.CollectBookmarks(list), 0);
    return EntriesOfList(list);
}

}  // namespace

// The cases pin the rule down. A target starting with "#f" or "#F" becomes "#" plus the number in
// it, with leading zeros dropped, "#-1" when it holds no number and 2147483647 when the number
// overflows an int. "#", a bare page-file name and a site link stay as they are.
TEST(OutlineTarget, PageFileUrlsBecomePageNumbersOtherTargetsStay) {
    const struct {
        const char* target;
        const char* expected;
    } cases[] = {
        {"#12", "#12"},
        {"#file:///C:/books/p0012.djvu", "#12"},
        {"#f/23", "#23"},
        {"#F/0007", "#7"},
        {"#Fig/a7b", "#7"},
        {"#foreword", "#-1"},
        {"#file:///C:/books/", "#-1"},
        {"#", "#"},
        {"#p0012.djvu", "#p0012.djvu"},
        {"http://example.org/x", "http://example.org/x"},
        {"#f/99999999999999999999", "#2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeOutlineTarget(c.target), c.expected) << c.target;
}

TEST(OutlineLoading, RecordsHoldTitlesAndLabelTargets) {
    const std::string folder = fixtures::FreshTestFolder("outline-loading-records");
    const std::string path = folder + "/doc.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(
        path, {3, OutlineSexpr({{2, "Part", "#p0002.djvu"},
                                {0, "", "#3"},
                                {0, "Lost", ""},
                                {0, "Preface", "#foreword"},
                                {0, "Web", "http://example.org/"}})}));
    LoadedState loaded(path);
    EXPECT_EQ(loaded.state.LoadOutline(), 0);
    EXPECT_EQ(loaded.state.m_bNoBookmarks, 0);
    // Asserted so that Records() and the five fixed rows of expected are indexed within bounds.
    ASSERT_EQ(loaded.state.m_nOutlineCount, 5);
    const std::vector<DOCBOOKMARK> records = loaded.Records();
    // In the three-page document "#p0002.djvu" names page 2's file and is expected as "#2",
    // although NormalizeOutlineTarget keeps that form. The empty target and "#foreword" both
    // become "#-1", the empty title stays empty and the site link passes through.
    const struct {
        int nChild;
        const char* url;
        const char* title;
    } expected[] = {{2, "#2", "Part"}, {0, "#3", ""}, {0, "#-1", "Lost"}, {0, "#-1", "Preface"},
                    {0, "http://example.org/", "Web"}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].nChild, expected[i].nChild) << i;
        EXPECT_EQ(records[i].strUrl, expected[i].url) << i;
        EXPECT_EQ(records[i].strTitle, expected[i].title) << i;
    }
}

TEST(OutlineLoading, ADocumentWithoutOutlineReleasesThePreviousRecords) {
    const std::string folder = fixtures::FreshTestFolder("outline-loading-none");
    ASSERT_TRUE(fixtures::MakeDjvuDocument(folder + "/with.djvu", {2, OutlineSexpr({{0, "A", "#1"}})}));
    ASSERT_TRUE(fixtures::MakeDjvuDocument(folder + "/without.djvu", {2, ""}));
    ASSERT_TRUE(fixtures::MakeDjvuDocument(folder + "/single.djvu", {1, ""}));
    LoadedState loaded(folder + "/with.djvu");
    // Each round starts with with.djvu's records loaded, asserted non-null, and opens the next
    // document without clearing them. LoadOutline itself must drop them: count 0 and a null
    // pointer when the new document has no outline, exactly one entry when it is with.djvu again.
    for (const char* next : {"without.djvu", "with.djvu", "single.djvu"}) {
        SCOPED_TRACE(next);
        ASSERT_EQ(loaded.state.LoadOutline(), 0);
        ASSERT_NE(loaded.state.m_pOutline, nullptr);
        loaded.Open(folder + "/" + next);
        EXPECT_EQ(loaded.state.LoadOutline(), 0);
        const bool none = std::string(next) != "with.djvu";
        EXPECT_EQ(loaded.state.m_bNoBookmarks, none ? 1 : 0);
        EXPECT_EQ(loaded.state.m_nOutlineCount, none ? 0 : 1);
        EXPECT_EQ(loaded.state.m_pOutline == nullptr, none);
        // Reopened so that the next round again starts from a loaded outline.
        loaded.Open(folder + "/with.djvu");
    }
}

TEST(OutlineLoading, RealNestedDocumentsLoadIntoATreeOfTheirOutlinesShape) {
    for (const char* name : {"djvulibre-book-ru.djvu", "djvu2spec.djvu", "djvulibre-book-en.djvu"}) {
        SCOPED_TRACE(name);
        const std::string path = fixtures::SampleDocument(name);
        // djvused's printed outline is the reference, so nesting and titles must match it entry
        // for entry.
        const std::vector<OutlineEntry> outline = ParseOutline(fixtures::PrintOutline(path));
        ASSERT_FALSE(outline.empty());
        const std::map<std::string, int> pages = PagesByFileName(path);

        LoadedState loaded(path);
        ASSERT_EQ(loaded.state.LoadOutline(), 0);
        CLeftView view;
        view.OnInitialUpdate();
        view.LoadDocumentBookmarks(loaded.state.m_pDocument->get_pages_num(), loaded.state.m_bNoBookmarks,
                                   loaded.state.m_nOutlineCount, loaded.state.m_pOutline);
        const std::vector<OutlineEntry> tree = TreeEntries(view);
        ASSERT_EQ(tree.size(), outline.size());
        for (size_t i = 0; i < tree.size(); ++i) {
            SCOPED_TRACE(outline[i].title);
            EXPECT_EQ(tree[i].nChild, outline[i].nChild);
            EXPECT_EQ(tree[i].title, outline[i].title);
            // A target naming a page file leads to that file's page; page numbers stay.
            const auto file = pages.find(outline[i].url.substr(1));
            // The lookup key drops the leading '#', so "#p0003.djvu" finds p0003.djvu and is
            // expected as "#3"; a target that finds no page file is expected unchanged.
            const std::string expected = file != pages.end() ? "#" + std::to_string(file->second) : outline[i].url;
            EXPECT_EQ(tree[i].url, expected);
        }
    }
}
