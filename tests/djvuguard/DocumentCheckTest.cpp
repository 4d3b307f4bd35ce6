// The document check's own work on a file that is no document.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <GURL.h>

#include <chrono>
#include <string>

#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/DocumentEnvelope.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/LibraryThreadWatch.h"

namespace {

DJVU::GURL UrlOf(const std::string& path) { return DJVU::GURL::Filename::UTF8(path.c_str()); }

// The check before the open and for every page the library then has; the
// bytes it read, or -1 when it refused before the open. The library's
// threads for the document end before it is released, as in the view.
long long BytesTheCheckReads(const std::string& path) {
    const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, UrlOf(path));
    if (!check) return -1;
    const GP<LibraryThreadWatch> threads = LibraryThreadWatch::create();
    const GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(UrlOf(path), threads->Port());
    if (!document) return -1;
    if (document->wait_for_complete_init() && document->is_init_ok())
        for (int page = 0; page < document->get_pages_num(); ++page) check->PageIsSafe(*document, page);
    threads->StopAndWait(*document, {}, std::chrono::seconds(10));
    return static_cast<long long>(check->BytesRead());
}

}  // namespace

// 64 MiB of zero bytes after a DjVu header, which take no disk: the check
// stops where the library's own reader stops, at the first chunk, and
// reads no more of it than of a small document.
TEST(DocumentCheck, AZeroFilledFileCostsNoMoreThanASmallDocument) {
    const long long small = BytesTheCheckReads(fixtures::SampleDocument("lizard2002.djvu"));
    ASSERT_GT(small, 0);
    const std::string folder = fixtures::FreshTestFolder("check-zeros");
    for (const char* form : {"DJVU", "DJVM"}) {
        SCOPED_TRACE(form);
        const std::string path = folder + "/zeros-" + form + ".djvu";
        ASSERT_TRUE(MakeZeroFilledDocument(path, form));
        const long long read = BytesTheCheckReads(path);
        EXPECT_GE(read, 0);
        EXPECT_LE(read, small);
    }
}

// The size a page or a picture in it declares, wherever the library takes
// it from, held against the envelope's count of pixels with each side
// rounded up to the wavelet coder's blocks of 32: refused before the open.
TEST(DocumentCheck, PicturesLargerThanTheEnvelopeAreRefusedBeforeTheOpen) {
    static_assert(envelope::kMaxPicturePixels == 32768ull * 32768, "the sizes below are at the bounds");
    static_assert(envelope::kMaxForegroundPixels == 4096ull * 4096, "the sizes below are at the bounds");
    // An MMR mask's header: its mark, then its width and height, most significant byte first.
    auto mmr = [](unsigned width, unsigned height) {
        std::string header("MMR\0", 4);
        for (const unsigned side : {width, height}) header += {static_cast<char>(side >> 8), static_cast<char>(side & 0xff)};
        return header;
    };
    const struct {
        const char* what;
        std::string form;
        std::vector<CraftedChunk> chunks;
        bool refused;
    } cases[] = {
        {"a page at the bound", "DJVU", {{"INFO", PageInformation(32768, 32768)}}, false},
        {"a page a pixel taller, a row of blocks more", "DJVU", {{"INFO", PageInformation(32768, 32769)}}, true},
        {"a page a pixel wider and a pixel less tall, fewer pixels than the bound but a column of blocks more", "DJVU",
         {{"INFO", PageInformation(32769, 32767)}}, true},
        {"a background a pixel wider under a small page", "DJVU",
         {{"INFO", PageInformation(2000, 2000)}, {"BG44", FirstSliceDeclaring(32769, 32768)}}, true},
        {"a foreground at its bound", "DJVU",
         {{"INFO", PageInformation(32768, 32768)}, {"FG44", FirstSliceDeclaring(4096, 4096)}}, false},
        {"a foreground a pixel taller", "DJVU",
         {{"INFO", PageInformation(32768, 32768)}, {"FG44", FirstSliceDeclaring(4096, 4097)}}, true},
        {"a photo at the bound", "PM44", {{"PM44", FirstSliceDeclaring(32768, 32768)}}, false},
        {"a photo a pixel wider", "PM44", {{"PM44", FirstSliceDeclaring(32769, 32768)}}, true},
        {"a grey photo a pixel wider", "BM44", {{"BM44", FirstSliceDeclaring(32769, 32768)}}, true},
        {"an MMR mask at the bound", "DJVU", {{"INFO", PageInformation(2000, 2000)}, {"Smmr", mmr(32768, 32768)}}, false},
        {"an MMR mask a pixel taller", "DJVU", {{"INFO", PageInformation(2000, 2000)}, {"Smmr", mmr(32768, 32769)}}, true},
    };
    const std::string folder = fixtures::FreshTestFolder("check-pictures");
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/picture" + std::to_string(index++) + ".djvu";
        fixtures::WriteFileBytes(path, CraftedForm(c.form, c.chunks));
        EXPECT_EQ(DocumentCheck::BeforeOpen(path, UrlOf(path)) == nullptr, c.refused);
    }
}
