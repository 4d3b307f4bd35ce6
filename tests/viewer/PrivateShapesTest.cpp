// Pages given unshared copies of a shared shape dictionary render exactly
// as before, and no longer depend on the shared shapes; pages that draw one
// shape share one copy of it, as compressed as the library keeps the shape.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>
#include <GBitmap.h>
#include <GPixmap.h>
#include <GURL.h>
#include <JB2Image.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/DjvuFixtures.h"
#include "support/SharedShapeBook.h"
#include "viewer/PrivateShapes.h"

namespace {

// Every page is rendered at this fixed size, so pixels are compared byte for byte at it rather
// than at the page's own size.
constexpr int kWidth = 424;
constexpr int kHeight = 550;
// Limits how many leading pages each document has decoded and checked.
constexpr int kPagesChecked = 8;

// The page as the view asks the library for it: colour, or else grey.
std::string Render(const DJVU::DjVuImage& page) {
    // Tries get_pixmap first and falls back to get_bitmap when the page gives no pixmap. That
    // yields 3 bytes per pixel for colour and 1 for grey. An empty string means neither call
    // rendered anything, and the callers assert against that.
    const DJVU::GRect all(0, 0, kWidth, kHeight);
    std::string bytes;
    if (GP<DJVU::GPixmap> pixmap = page.get_pixmap(all, all, 0.0)) {
        for (int y = 0; y < kHeight; ++y)
            bytes.append(reinterpret_cast<const char*>((*pixmap)[y]), 3 * kWidth);
    } else if (GP<DJVU::GBitmap> bitmap = page.get_bitmap(all, all, 1)) {
        for (int y = 0; y < kHeight; ++y) bytes.append(reinterpret_cast<const char*>((*bitmap)[y]), kWidth);
    }
    return bytes;
}

std::vector<GP<DJVU::DjVuImage>> DecodedPages(DJVU::DjVuDocument& document) {
    std::vector<GP<DJVU::DjVuImage>> pages;
    // Pages whose decode fails are skipped, so the result can be shorter than min(page count,
    // kPagesChecked).
    const int n = std::min(document.get_pages_num(), kPagesChecked);
    for (int i = 0; i < n; ++i) {
        GP<DJVU::DjVuImage> page = document.get_page(i, true);
        if (page && page->wait_for_complete_decode()) pages.push_back(page);
    }
    return pages;
}

GP<DJVU::DjVuDocument> OpenPath(const std::string& path) {
    GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(DJVU::GURL::Filename::UTF8(path.c_str()));
    // Returns null unless the document finished initialising and reports success.
    return document && document->wait_for_complete_init() && document->is_init_ok() ? document : nullptr;
}

GP<DJVU::DjVuDocument> OpenDocument(const std::string& name) { return OpenPath(fixtures::SampleDocument(name)); }

struct Sample {
    const char* name;
    // Whether its pages draw from a shared dictionary.
    bool shared;
};

}  // namespace

TEST(PrivateShapes, PagesRenderTheSamePixelsWithoutTheSharedShapes) {
    // Bilevel and compound pages with a shared dictionary, and a book without one.
    const Sample samples[] = {{"djvu3spec.djvu", true},
                              {"djvulibre-book-en.djvu", true},
                              {"lizard2007.djvu", true},
                              {"djvulibre-book-ru.djvu", false}};
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        GP<DJVU::DjVuDocument> document = OpenDocument(sample.name);
        ASSERT_TRUE(document);
        const std::vector<GP<DJVU::DjVuImage>> pages = DecodedPages(*document);
        ASSERT_FALSE(pages.empty());
        PrivateShapes copies;
        int converted = 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            DJVU::DjVuImage& page = *pages[i];
            const std::string before = Render(page);
            ASSERT_FALSE(before.empty());
            // GiveTo reports whether it replaced inherited shapes. After it does, the page
            // inherits none and must render the same bytes, and a second call finds nothing to
            // copy.
            const bool done = copies.GiveTo(page);
            converted += done;
            if (!done) continue;
            EXPECT_EQ(page.get_fgjb()->get_inherited_shape_count(), 0);
            EXPECT_TRUE(Render(page) == before);
            // Nothing shared is left to copy.
            EXPECT_FALSE(copies.GiveTo(page));
        }
        // Each shared-dictionary sample must convert at least one page, and the book without a
        // dictionary must convert none.
        EXPECT_EQ(converted > 0, sample.shared);
    }
}

TEST(PrivateShapes, TwoPagesRenderedAtOnceGiveTheirOwnPixels) {
    GP<DJVU::DjVuDocument> document = OpenDocument("djvu3spec.djvu");
    ASSERT_TRUE(document);
    const std::vector<GP<DJVU::DjVuImage>> pages = DecodedPages(*document);
    ASSERT_GE(pages.size(), 4u);
    std::vector<std::string> alone;
    PrivateShapes copies;
    for (const auto& page : pages) {
        alone.push_back(Render(*page));
        copies.GiveTo(*page);
    }
    // The pages are rendered in pairs on two threads after their shapes have been copied. Each
    // result must equal that page's earlier single-threaded rendering.
    for (size_t left = 0; left + 1 < pages.size(); left += 2) {
        std::string a, b;
        std::thread first([&] { a = Render(*pages[left]); });
        std::thread second([&] { b = Render(*pages[left + 1]); });
        first.join();
        second.join();
        EXPECT_TRUE(a == alone[left]) << "page " << left + 1;
        EXPECT_TRUE(b == alone[left + 1]) << "page " << left + 2;
    }
}

TEST(PrivateShapes, PagesWithoutSharedShapesAreLeftAlone) {
    // A photo page has no mask; a bilevel page made alone has no dictionary.
    const std::string folder = fixtures::FreshTestFolder("private-shapes");
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "photo" : "bilevel");
        const std::string path = folder + (colour ? "/photo.djvu" : "/bilevel.djvu");
        fixtures::DjvuDocRecipe recipe;
        recipe.pages = 1;
        recipe.colour = colour;
        ASSERT_TRUE(fixtures::MakeDjvuDocument(path, recipe));
        GP<DJVU::DjVuDocument> document =
            DJVU::DjVuDocument::create_wait(DJVU::GURL::Filename::UTF8(path.c_str()));
        ASSERT_TRUE(document && document->wait_for_complete_init());
        GP<DJVU::DjVuImage> page = document->get_page(0, true);
        ASSERT_TRUE(page && page->wait_for_complete_decode());
        const std::string before = Render(*page);
        // A temporary PrivateShapes is enough here, since it is expected to copy nothing.
        EXPECT_FALSE(PrivateShapes().GiveTo(*page));
        EXPECT_TRUE(Render(*page) == before);
    }
}

TEST(PrivateShapes, PagesDrawingOneSharedShapeShareOneCopyAsCompressedAsTheLibrarys) {
    const std::string path = fixtures::FreshTestFolder("private-shapes-book") + "/book.djvu";
    // The built book has four pages that draw the same shared shape, read back below as shape 0 of
    // the first page.
    ASSERT_TRUE(MakeSharedShapeBook(path, 4, 1600));
    GP<DJVU::DjVuDocument> document = OpenPath(path);
    ASSERT_TRUE(document);
    const std::vector<GP<DJVU::DjVuImage>> pages = DecodedPages(*document);
    ASSERT_EQ(pages.size(), 4u);
    const GP<DJVU::GBitmap> shared = pages[0]->get_fgjb()->get_shape(0).bits;
    ASSERT_TRUE(shared);
    // The library shape's memory use before copying; the copy and the original must both keep this
    // figure.
    const unsigned sharedBytes = shared->get_memory_usage();
    std::vector<std::string> before;
    for (const auto& page : pages) before.push_back(Render(*page));

    PrivateShapes copies;
    for (const auto& page : pages) ASSERT_TRUE(copies.GiveTo(*page));
    // Four pages but only one shape copied: the copy is made once and handed to every page.
    EXPECT_EQ(copies.ShapesCopied(), 1u);
    const GP<DJVU::GBitmap> copy = pages[0]->get_fgjb()->get_shape(0).bits;
    ASSERT_TRUE(copy);
    // The pages' shape is a new bitmap rather than the shared one, has no monitor, and is the same
    // object on all four pages.
    EXPECT_NE(copy, shared);
    EXPECT_EQ(copy->monitor(), nullptr);
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(pages[i]->get_fgjb()->get_shape(0).bits, copy);
        EXPECT_TRUE(Render(*pages[i]) == before[i]);
    }
    // Neither the copy nor the library's shape holds the pixels expanded.
    EXPECT_EQ(copy->get_memory_usage(), sharedBytes);
    // The original is measured again after copying, so the copy must not have expanded the shared
    // shape in place.
    EXPECT_EQ(shared->get_memory_usage(), sharedBytes);
}
