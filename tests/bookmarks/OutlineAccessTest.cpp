// Outline access against the real library: read a document's outline, append
// to an editable copy, save it bundled and indirect, read it back with djvused.

#include <gtest/gtest.h>

#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <DjVuDocument.h>

#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"
#include "bookmarks/OutlineText.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/OutlineAccess.h"

namespace {

// Only A has children (its count is 2); the others count none, and #2 is the target of two
// entries.
const std::vector<OutlineEntry> kNested = {
    {2, "A", "#1"}, {0, "B", "#2"}, {0, "C", "#3"}, {0, "D", "#2"}};

// Reads entry by entry, from index 0 up to get_bookmarks_num minus one, and turns each UTF-8 title
// and URL into the narrow text of OutlineEntry. When has_no_bookmarks holds, the count is never
// asked for.
std::vector<OutlineEntry> ReadAll(const DJVU::DjVuDocument& document) {
    std::vector<OutlineEntry> entries;
    if (has_no_bookmarks(document)) return entries;
    for (int i = 0; i < get_bookmarks_num(document); ++i) {
        OutlineEntry entry;
        DJVU::GUTF8String title, url;
        EXPECT_TRUE(get_bookmark_info(document, i, entry.nChild, title, url));
        entry.title = AnsiFromUtf8String(title);
        entry.url = AnsiFromUtf8String(url);
        entries.push_back(entry);
    }
    return entries;
}

// The same entries through the one walk of the whole outline.
std::vector<OutlineEntry> ReadAllInOneWalk(const DJVU::DjVuDocument& document) {
    std::vector<OutlineEntry> entries;
    // The stored title and URL are copied as they are, so this walk and ReadAll can be compared
    // with the same expected list.
    for (const OutlineEntryRead& entry : get_all_bookmarks(document))
        entries.push_back({entry.nChild, entry.stored.title, entry.stored.url});
    return entries;
}

template <typename Document>
GP<Document> Open(const std::string& path) {
    // A failed open adds a test failure but still returns what create_wait gave, which each caller
    // checks with ASSERT_TRUE.
    GP<Document> document = Document::create_wait(FileUrlOfPath(path));
    EXPECT_TRUE(document && document->is_init_ok()) << path;
    return document;
}

// A child count above 255 (its high byte used), long and multi-byte texts.
std::vector<OutlineEntry> WideOutline() {
    // 300 does not fit in one byte, so the count's high byte is used. The title and URL are 3000
    // and 2000 characters long. The first entry counts all 300 entries after it, and "After"
    // follows them.
    std::vector<OutlineEntry> entries{{300, "Über " + std::string(3000, 'u'), "https://example.org/" + std::string(2000, 'p')}};
    // i % 2 + 1 alternates the targets between #1 and #2, the two pages of the document (i=0 gives
    // #1, i=1 gives #2).
    for (int i = 0; i < 300; ++i) entries.push_back({0, "Раздел " + std::to_string(i), "#" + std::to_string(i % 2 + 1)});
    entries.push_back({0, "After", ""});
    return entries;
}

}  // namespace

TEST(OutlineAccess, ReadsOutlinesOfDocumentsWithAndWithoutOne) {
    const std::string folder = fixtures::FreshTestFolder("outline-access-read");
    struct Case {
        const char* name;
        fixtures::DjvuDocRecipe recipe;
        std::vector<OutlineEntry> expected;
    } cases[] = {
        {"nested.djvu", {3, OutlineSexpr(kNested)}, kNested},
        {"plain.djvu", {3, ""}, {}},
        {"single.djvu", {1, ""}, {}},
        {"emptyurl.djvu", {2, OutlineSexpr({{0, "No target", ""}, {0, "", "#2"}})},
         {{0, "No target", ""}, {0, "", "#2"}}},
        {"wide.djvu", {2, OutlineSexpr(WideOutline())}, WideOutline()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        ASSERT_TRUE(fixtures::MakeDjvuDocument(path, c.recipe));
        GP<DJVU::DjVuDocument> document = Open<DJVU::DjVuDocument>(path);
        ASSERT_TRUE(document);
        // An outline is reported as present exactly when entries are expected, and both readers
        // must give that same list.
        EXPECT_EQ(has_no_bookmarks(*document), c.expected.empty());
        EXPECT_EQ(ReadAll(*document), c.expected);
        EXPECT_EQ(ReadAllInOneWalk(*document), c.expected);

        // Past the last entry nothing is read and the out-arguments stay.
        int nChild = 77;
        DJVU::GUTF8String title("keep"), url("keep");
        // The index equals the entry count, so it is one past the last entry.
        EXPECT_FALSE(get_bookmark_info(*document, static_cast<int>(c.expected.size()), nChild, title, url));
        EXPECT_EQ(nChild, 77);
        EXPECT_EQ(std::string(title), "keep");
        EXPECT_EQ(std::string(url), "keep");
    }
}

// The library reads such a chunk without complaint; the text it holds for
// the last target is the bytes the chunk has, at the length the chunk states.
TEST(OutlineAccess, AnOutlineEndingInsideItsLastTargetReadsAsFarAsTheFileGoes) {
    const std::string path = fixtures::FreshTestFolder("outline-access-cut") + "/doc.djvu";
    ASSERT_TRUE(MakeBundleWithOutlineChunk(
        path, CompressedOutline(DecodedOutline(2, {{0, "Whole", "#1"}, {0, "Cut", "#2", 1000}}))));
    GP<DJVU::DjVuDocument> document = Open<DJVU::DjVuDocument>(path);
    ASSERT_TRUE(document);
    const std::vector<OutlineEntry> expected = {{0, "Whole", "#1"}, {0, "Cut", "#2"}};
    EXPECT_EQ(ReadAllInOneWalk(*document), expected);
}

TEST(OutlineAccess, AnOutlineWithoutEntriesCountsAsNone) {
    const std::string path = fixtures::FreshTestFolder("outline-access-empty") + "/doc.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(path, {2, ""}));
    GP<DJVU::DjVuDocEditor> editor = Open<DJVU::DjVuDocEditor>(path);
    ASSERT_TRUE(editor);
    // An empty outline set on the editor is present, yet it counts as no outline.
    editor->set_djvm_nav(DJVU::DjVmNav::create());
    ASSERT_TRUE(editor->get_djvm_nav());
    EXPECT_TRUE(has_no_bookmarks(*editor));
}

TEST(OutlineAccess, AppendsAfterTheDocumentsOwnEntriesAndCutsCountsTo16Bits) {
    const std::string path = fixtures::FreshTestFolder("outline-access-append") + "/doc.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(path, {3, OutlineSexpr({{0, "One", "#1"}, {0, "Two", "#2"}})}));
    GP<DJVU::DjVuDocEditor> editor = Open<DJVU::DjVuDocEditor>(path);
    ASSERT_TRUE(editor);
    // Counts keep only their low 16 bits: 65537 is 65536 + 1, so it is stored as 1, and -1 becomes
    // 65535.
    insert_bookmark(*editor, 65537, "Wide", "#3");
    insert_bookmark(*editor, -1, "Negative", "");
    // Both new entries come after the document's own One and Two.
    const std::vector<OutlineEntry> expected = {
        {0, "One", "#1"}, {0, "Two", "#2"}, {1, "Wide", "#3"}, {65535, "Negative", ""}};
    EXPECT_EQ(ReadAll(*editor), expected);
}

TEST(OutlineAccess, RoundTripThroughTheLibraryBundledAndIndirect) {
    const std::string folder = fixtures::FreshTestFolder("outline-access-roundtrip");
    struct Case {
        const char* name;
        fixtures::DjvuDocRecipe recipe;
    } sources[] = {{"nested.djvu", {3, OutlineSexpr(kNested)}}, {"plain.djvu", {3, ""}}, {"single.djvu", {1, ""}}};
    for (const Case& source : sources) {
        for (const bool bundled : {true, false}) {
            SCOPED_TRACE(std::string(source.name) + (bundled ? " bundled" : " indirect"));
            const std::string path = folder + "/" + source.name;
            // The source is written again before each of the two saves, bundled and indirect.
            ASSERT_TRUE(fixtures::MakeDjvuDocument(path, source.recipe));
            GP<DJVU::DjVuDocEditor> editor = Open<DJVU::DjVuDocEditor>(path);
            ASSERT_TRUE(editor);
            // The expected list starts from the entries the source already holds, which for plain
            // and single is none.
            std::vector<OutlineEntry> expected = ReadAll(*editor);
            // The first added entry counts one child, the Child entry after it, and its Cyrillic
            // title tests non-ASCII text.
            const OutlineEntry added[] = {{1, "Добавлено", "#1"}, {0, "Child", "#1"}};
            for (const OutlineEntry& entry : added) {
                // The narrow test texts are turned into the UTF-8 strings that insert_bookmark
                // takes.
                insert_bookmark(*editor, entry.nChild, Utf8StringFromAnsi(entry.title), Utf8StringFromAnsi(entry.url));
                expected.push_back(entry);
            }
            // Each save gets a freshly made folder, so an indirect save's files cannot mix with
            // those of an earlier pass.
            const std::string out = fixtures::FreshTestFolder("outline-access-roundtrip-out") + "/copy.djvu";
            editor->save_as(FileUrlOfPath(out), bundled);

            // The copy must hold the source's entries followed by the two added ones, with the
            // source's page count.
            ExpectDocumentWithOutline(out, expected, source.recipe.pages);
        }
    }
}
