// The check reading an indirect document's components while the library
// decodes its pages, as the save's check does beside the view's decode
// worker: with more component files than the library keeps open at once,
// its pools of files would close one another's files under their locks, in
// both orders. The ThreadSanitizer build reports any such order.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>
#include <GURL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/DjvuFixtures.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/LibraryFilesLock.h"
#include "djvuguard/LibraryThreadWatch.h"

namespace {

// The library's limit of files held open by its pools (MAX_OPEN_FILES in DataPool.cpp).
constexpr int kLibraryOpenFiles = 15;
constexpr int kPages = 3 * kLibraryOpenFiles;

}  // namespace

TEST(CheckBesideDecoding, TheSavesCheckBesideThePagesDecodings) {
    fixtures::DjvuDocRecipe recipe;
    recipe.pages = kPages;
    const std::string path = fixtures::MakeIndirectDjvuDocument(fixtures::FreshTestFolder("check-beside-decoding"), recipe);
    const DJVU::GURL url = DJVU::GURL::Filename::UTF8(path.c_str());
    const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, url);
    ASSERT_TRUE(check);
    const GP<LibraryThreadWatch> threads = LibraryThreadWatch::create();
    const GP<DJVU::DjVuDocument> document = GuardedDocument::CreateWait(check, threads->Port(check->Stoppable()));
    ASSERT_TRUE(document && document->is_init_ok());
    ASSERT_EQ(document->get_pages_num(), kPages);

    // The save's check, under the files lock as the save takes it.
    std::thread save([&] {
        for (int round = 0; round < 3; ++round) {
            const std::lock_guard<std::mutex> files(LibraryFilesLock());
            int pages = -1;
            EXPECT_TRUE(DocumentCheck::WholeDocumentIsSafe(path, url, &pages));
            EXPECT_EQ(pages, kPages);
        }
    });
    // The view's decode worker: each page checked, then decoded; all kept,
    // so that every page's file stays with the library.
    std::vector<GP<DJVU::DjVuImage>> decoded;
    std::vector<int> asked;
    for (int page = 0; page < kPages; ++page) {
        const std::lock_guard<std::mutex> files(LibraryFilesLock());
        ASSERT_TRUE(check->PageIsSafe(*document, page));
        asked.push_back(page);
        const GP<DJVU::DjVuImage> image = DJVU::DjVuImage::create(document->get_djvu_file(page));
        EXPECT_TRUE(image->wait_for_complete_decode()) << "page " << page;
        decoded.push_back(image);
    }
    save.join();
    threads->StopAndWait(*document, asked, std::chrono::seconds(60));
}
