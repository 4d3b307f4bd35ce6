// The document check's own work on a file that is no document.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <GURL.h>

#include <chrono>
#include <string>

#include "support/CraftedDocuments.h"
#include "support/LayerPictures.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/DocumentEnvelope.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/LibraryThreadWatch.h"

namespace {

DJVU::GURL UrlOf(const std::string& path) { return DJVU::GURL::Filename::UTF8(path.c_str()); }

// An MMR mask's header: its mark, then its width and height, most significant byte first.
std::string MmrHeader(unsigned width, unsigned height) {
    std::string header("MMR\0", 4);
    for (const unsigned side : {width, height}) header += {static_cast<char>(side >> 8), static_cast<char>(side & 0xff)};
    return header;
}

// The check before the open and for every page the library then has; the
// bytes it read, or -1 when it refused before the open. The library's
// threads for the document end before it is released, as in the view.
long long BytesTheCheckReads(const std::string& path) {
    const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, UrlOf(path));
    if (!check) return -1;
    const GP<LibraryThreadWatch> threads = LibraryThreadWatch::create();
    const GP<DJVU::DjVuDocument> document = GuardedDocument::CreateWait(check, threads->Port(check->Stoppable()));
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
    const auto mmr = MmrHeader;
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
        {"an MMR mask at the bound", "DJVU", {{"INFO", PageInformation(32768, 32768)}, {"Smmr", mmr(32768, 32768)}}, false},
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

namespace {

// A JPEG of 64 by 64 pixels whose frame header declares that size.
std::string JpegDeclaring(unsigned width, unsigned height, JpegCoding coding = JpegCoding::Baseline) {
    return DeclaringSize(JpegPicture(64, 64, coding, 200, 40, 40), width, height);
}

// `jpeg` with segments before its frame header, as encoders write them:
// application data, then a long comment that holds what looks like a frame
// header of 16 by 16 pixels, then fill bytes before the next marker.
std::string AfterSegments(const std::string& jpeg) {
    const std::string fakeFrame("\xff\xc0\x00\x11\x08\x00\x10\x00\x10\x03", 10);
    std::string comment = fakeFrame + std::string(60000, 'c');
    const size_t length = comment.size() + 2;
    std::string segments("\xff\xe1\x00\x06Exif", 8);
    segments += std::string("\xff\xfe") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xff) + comment;
    segments += "\xff\xff";
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

}  // namespace

namespace {

struct LayerCase {
    const char* what;
    std::vector<CraftedChunk> chunks;
    bool refused;
};

// Each case in a file of its own (the library keeps each name's file open
// once read: a file rewritten under one name is read as it was), at most
// 15 to a test: with more files open, the library's pruning of them takes
// two of its locks in the order opposite to its reads'.
void ExpectCheckedBeforeTheOpen(const std::string& name, const std::vector<LayerCase>& cases) {
    ASSERT_LE(cases.size(), 15u);
    const std::string folder = fixtures::FreshTestFolder(name);
    int index = 0;
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/layers" + std::to_string(index++) + ".djvu";
        fixtures::WriteFileBytes(path, CraftedForm("DJVU", c.chunks));
        EXPECT_EQ(DocumentCheck::BeforeOpen(path, UrlOf(path)) == nullptr, c.refused);
    }
}

const std::string kPage = PageInformation(400, 500);

}  // namespace

// Every layer is decoded as its page is, a JPEG layer whole, but the
// library's renderer shows a layer only at its page's size or a reduction
// of it: one wider or taller than its page is refused before the library
// decodes it. A JPEG layer's size is read from its frame header, wherever
// it is after the segments before it, and held against its own bound.
TEST(DocumentCheck, JpegLayersLargerThanTheirPageAreRefusedBeforeTheOpen) {
    static_assert(envelope::kMaxJpegPixels == 8192ull * 8192, "the sizes below are at the bound");
    ExpectCheckedBeforeTheOpen(
        "check-jpeg-layers",
        {
            {"a JPEG background declaring 30000 by 30000", {{"INFO", kPage}, {"BGjp", JpegDeclaring(30000, 30000)}}, true},
            {"a progressive one", {{"INFO", kPage}, {"BGjp", JpegDeclaring(30000, 30000, JpegCoding::Progressive)}}, true},
            {"a grey one", {{"INFO", kPage}, {"BGjp", JpegDeclaring(30000, 30000, JpegCoding::Grey)}}, true},
            {"a JPEG foreground declaring as much", {{"INFO", kPage}, {"FGjp", JpegDeclaring(30000, 30000)}}, true},
            {"a JPEG background at the page's size", {{"INFO", kPage}, {"BGjp", JpegDeclaring(400, 500)}}, false},
            {"a JPEG background a pixel wider", {{"INFO", kPage}, {"BGjp", JpegDeclaring(401, 500)}}, true},
            {"a JPEG background a pixel taller", {{"INFO", kPage}, {"BGjp", JpegDeclaring(400, 501)}}, true},
            {"a JPEG foreground at a twelfth", {{"INFO", kPage}, {"FGjp", JpegDeclaring(34, 42)}}, false},
            {"a large JPEG background after other segments",
             {{"INFO", kPage}, {"BGjp", AfterSegments(JpegDeclaring(30000, 30000))}}, true},
            {"a JPEG background at the page's size after other segments",
             {{"INFO", kPage}, {"BGjp", AfterSegments(JpegDeclaring(400, 500))}}, false},
            {"a JPEG layer with no frame header", {{"INFO", kPage}, {"BGjp", std::string("\xff\xd8\xff\xd9", 4)}}, true},
            {"a JPEG background at its bound",
             {{"INFO", PageInformation(8192, 8192)}, {"BGjp", JpegDeclaring(8192, 8192)}}, false},
            {"a JPEG background a row over its bound",
             {{"INFO", PageInformation(8192, 8193)}, {"BGjp", JpegDeclaring(8192, 8193)}}, true},
        });
}

// A mask is shown only at its page's size, a wavelet layer at a reduction of it.
TEST(DocumentCheck, MasksAndWaveletLayersLargerThanTheirPageAreRefusedBeforeTheOpen) {
    ExpectCheckedBeforeTheOpen(
        "check-other-layers",
        {
            {"an MMR mask of 65535 by 16384", {{"INFO", kPage}, {"Smmr", MmrHeader(65535, 16384)}}, true},
            {"an MMR mask at the page's size", {{"INFO", kPage}, {"Smmr", MmrHeader(400, 500)}}, false},
            {"an IW44 background a pixel wider", {{"INFO", kPage}, {"BG44", FirstSliceDeclaring(401, 500)}}, true},
            {"an IW44 background at a twelfth", {{"INFO", kPage}, {"BG44", FirstSliceDeclaring(34, 42)}}, false},
            {"an IW44 foreground a pixel taller", {{"INFO", kPage}, {"FG44", FirstSliceDeclaring(400, 501)}}, true},
        });
}

// The layers of what a page includes count as the page's; a page after the
// first is refused when the library is about to be asked for it.
TEST(DocumentCheck, LayersLargerThanTheirPageAreRefusedInIncludedComponentsAndLaterPages) {
    const std::string large = JpegDeclaring(30000, 30000);
    const struct {
        const char* what;
        std::vector<CraftedComponent> components;
    } cases[] = {
        {"in a component the second page includes",
         {{"p0001.djvu", "", "", {"dict.iff"}, false, false, ""},
          {"p0002.djvu", "", "", {"dict.iff", "layer.iff"}, false, false, ""},
          {"dict.iff", "", "", {}, true, true, ""},
          {"layer.iff", "", "", {}, false, true, "", CraftedForm("DJVI", {{"BGjp", large}})}}},
        {"in the second page itself",
         {{"p0001.djvu", "", "", {"dict.iff"}, false, false, ""},
          {"p0002.djvu", "", "", {}, false, false, "", CraftedPage({"dict.iff"}, {{"FGjp", large}})},
          {"dict.iff", "", "", {}, true, true, ""}}},
    };
    const std::string folder = fixtures::FreshTestFolder("check-included-layers");
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/bundle" + std::to_string(index++) + ".djvu";
        ASSERT_TRUE(MakeCraftedDocument(path, c.components, false));
        const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, UrlOf(path));
        ASSERT_TRUE(check);
        const GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(UrlOf(path));
        ASSERT_TRUE(document && document->is_init_ok());
        EXPECT_TRUE(check->PageIsSafe(*document, 0));
        EXPECT_FALSE(check->PageIsSafe(*document, 1));
    }
}
