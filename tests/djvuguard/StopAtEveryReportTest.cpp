// A decoding stopped at any report of its progress ends without leaving
// anything behind: the stop is thrown only through the library's own code,
// never through libjpeg's, so a page holding a JPEG layer decodes to its
// end instead, also when its document is released. Small pages of each
// kind, each stopped at every report.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bookmarks/DjvuText.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/LibraryThreadWatch.h"
#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"
#include "support/LayerPictures.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QF_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QF_LEAK_CHECK 1
#endif
#ifdef QF_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct Decoding {
    int reports = 0;  // progress reports of the page's files
    bool decoded = false;  // to its end, with no error
};

// Decodes the first page of the document at `path`, opened through a watch
// as the view opens it, with decodings stopped from the report numbered
// `stopAt` (from 1; 0: never) on.
Decoding DecodeFirstPage(const std::string& path, int stopAt) {
    const DJVU::GURL url = FileUrlOfPath(path);
    const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, url);
    EXPECT_TRUE(check);
    if (!check) return {};
    GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
    struct Shared {
        std::mutex lock;
        int reports = 0;
        std::optional<LibraryThreadWatch::DecodingsStop> stop;
    };
    const auto shared = std::make_shared<Shared>();
    LibraryThreadWatch* const stopping = watch;
    watch->SetProgressHookForTests([shared, stopping, stopAt](const DJVU::DjVuFile&) {
        std::lock_guard<std::mutex> lock(shared->lock);
        if (++shared->reports == stopAt) shared->stop.emplace(*stopping);
    });
    Decoding decoding;
    {
        GP<DJVU::DjVuDocument> document = GuardedDocument::CreateWait(check, watch->Port(check->Stoppable()));
        EXPECT_TRUE(document && document->is_init_ok());
        if (!document || !document->is_init_ok()) return {};
        EXPECT_TRUE(check->PageIsSafe(*document, 0));
        const GP<DJVU::DjVuFile> file = document->get_djvu_file(0);
        EXPECT_TRUE(file);
        if (file) {
            decoding.decoded = DJVU::DjVuImage::create(file)->wait_for_complete_decode();
        }
        EXPECT_TRUE(watch->StopAndWait(*document, {0}, std::chrono::seconds(60)));
    }
    watch->SetProgressHookForTests(nullptr);
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->stop.reset();
    decoding.reports = shared->reports;
    return decoding;
}

std::string MmrPage(int width, int height) {
    // A blank bitmap in MMR: each line coded as the blank line above it, one bit.
    std::string mask("MMR\0", 4);
    for (const int side : {width, height}) mask += {static_cast<char>(side >> 8), static_cast<char>(side & 0xff)};
    mask += std::string((height + 7) / 8, '\xff');
    return CraftedForm("DJVU", {{"INFO", PageInformation(width, height)}, {"Smmr", mask}});
}

// A photo page coded by c44 from a picture of stripes.
std::string Iw44Page(const std::string& folder) {
    const int width = 320;
    const int height = 240;
    std::string picture = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture += {static_cast<char>(x * 7), static_cast<char>(y * 5), static_cast<char>((x ^ y) * 3)};
    fixtures::WriteFileBytes(folder + "/stripes.ppm", picture);
    const fixtures::ToolResult made = fixtures::RunTool("c44", {folder + "/stripes.ppm", folder + "/iw44.djvu"});
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    return fixtures::ReadFileBytes(folder + "/iw44.djvu");
}

}  // namespace

TEST(StopAtEveryReport, NoPageKindLeaksAndJpegPagesDecodeToTheirEnd) {
    const std::string folder = fixtures::FreshTestFolder("stop-every-report");
    const int width = 240;
    const int height = 320;
    // A JPEG layer of width by height pixels; a foreground at a twelfth of its page.
    auto jpegPage = [&](const char* id, JpegCoding coding) {
        const bool foreground = std::string(id) == "FGjp";
        const int pageWidth = foreground ? 12 * width : width;
        const int pageHeight = foreground ? 12 * height : height;
        std::vector<CraftedChunk> chunks{{"INFO", PageInformation(pageWidth, pageHeight)}};
        if (foreground) chunks.push_back({"Sjbz", Jb2Mask(folder, pageWidth, pageHeight)});
        chunks.push_back({id, JpegPicture(width, height, coding, 200, 60, 40, 40)});
        return CraftedForm("DJVU", chunks);
    };
    const struct {
        const char* what;
        std::string bytes;  // a page; empty: the bundle below
        bool jpeg;
    } pages[] = {
        {"a baseline JPEG background", jpegPage("BGjp", JpegCoding::Baseline), true},
        {"a progressive JPEG background", jpegPage("BGjp", JpegCoding::Progressive), true},
        {"a JPEG foreground over a mask", jpegPage("FGjp", JpegCoding::Progressive), true},
        {"an IW44 photo", Iw44Page(folder), false},
        {"an MMR mask", MmrPage(width, 16384), false},
        {"a JB2 mask with a shared dictionary", "", false},
    };
    int index = 0;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        const std::string path = folder + "/page" + std::to_string(index++) + ".djvu";
        if (page.bytes.empty()) {
            ASSERT_TRUE(MakeCraftedDocument(
                path, {{"p0001.djvu", "", "", {"dict.iff"}, false, false, ""}, {"dict.iff", "", "", {}, true, true, ""}},
                false));
        } else {
            fixtures::WriteFileBytes(path, page.bytes);
        }
        const Decoding whole = DecodeFirstPage(path, 0);
        ASSERT_TRUE(whole.decoded);
        ASSERT_GT(whole.reports, 1);
        for (int stopAt = 1; stopAt <= whole.reports; ++stopAt) {
            SCOPED_TRACE("stopped at report " + std::to_string(stopAt));
            // Stopped in the file whose report it was, or failed for the stop of what it includes.
            EXPECT_EQ(DecodeFirstPage(path, stopAt).decoded, page.jpeg);
        }
    }
#ifdef QF_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the library's memory was lost";
#endif
}

// The wait for a document's decodings at its release stops the reads of
// those it may stop; one in libjpeg reads on, and is waited for.
TEST(StopAtEveryReport, TheReleaseOfADocumentLetsAJpegDecodingInProgressEnd) {
    const std::string folder = fixtures::FreshTestFolder("release-jpeg");
    const std::string path = folder + "/page.djvu";
    fixtures::WriteFileBytes(path, CraftedForm("DJVU", {{"INFO", PageInformation(240, 320)},
                                                        {"BGjp", JpegPicture(240, 320, JpegCoding::Baseline, 200, 60, 40, 40)}}));
    const DJVU::GURL url = FileUrlOfPath(path);
    const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, url);
    ASSERT_TRUE(check);
    GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
    // The decoding held at its third report, which is within the JPEG layer, until let go.
    struct Held {
        std::mutex lock;
        std::condition_variable changed;
        int reports = 0;
        bool holding = false;
        bool letGo = false;
    };
    const auto held = std::make_shared<Held>();
    watch->SetProgressHookForTests([held](const DJVU::DjVuFile&) {
        std::unique_lock<std::mutex> lock(held->lock);
        if (++held->reports != 3) return;
        held->holding = true;
        held->changed.notify_all();
        held->changed.wait(lock, [&] { return held->letGo; });
    });
    GP<DJVU::DjVuDocument> document = GuardedDocument::CreateWait(check, watch->Port(check->Stoppable()));
    ASSERT_TRUE(document && document->is_init_ok());
    ASSERT_TRUE(check->PageIsSafe(*document, 0));
    const GP<DJVU::DjVuImage> page = document->get_page(0, false);
    ASSERT_TRUE(page);
    {
        std::unique_lock<std::mutex> lock(held->lock);
        held->changed.wait(lock, [&] { return held->holding; });
    }
    EXPECT_FALSE(watch->StopAndWait(*document, {0}, std::chrono::milliseconds(50)));
    {
        std::lock_guard<std::mutex> lock(held->lock);
        held->letGo = true;
        held->changed.notify_all();
    }
    EXPECT_TRUE(page->wait_for_complete_decode());
    EXPECT_TRUE(watch->StopAndWait(*document, {0}, std::chrono::seconds(60)));
    watch->SetProgressHookForTests(nullptr);
}
