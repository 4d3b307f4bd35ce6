// The library's own threads for a document are stopped and waited for.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>

#include <memory>
#include <vector>

#include "bookmarks/DjvuText.h"
#include "platform/Clock.h"
#include "platform/WorkerThread.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/LibraryThreadWatch.h"

TEST(LibraryThreadWatch, EveryDecodingOfADocumentEndsBeforeTheWaitDoes) {
    const std::string damaged = fixtures::FreshTestFolder("thread-watch") + "/damaged.djvu";
    std::string bytes = fixtures::ReadFileBytes(fixtures::SampleDocument("djvu2spec.djvu"));
    for (size_t i = bytes.size() / 4; i < bytes.size(); i += 997) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    fixtures::WriteFileBytes(damaged, bytes);

    for (const std::string& path : {fixtures::SampleDocument("djvu3spec.djvu"), damaged}) {
        SCOPED_TRACE(path);
        GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
        const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, FileUrlOfPath(path));
        ASSERT_TRUE(check);
        GP<DJVU::DjVuDocument> document =
            GuardedDocument::CreateWait(check, watch->Port(check->Stoppable()));
        ASSERT_TRUE(document && document->is_init_ok());
        // Decodings started and left running, as a closing view leaves them.
        std::vector<GP<DJVU::DjVuImage>> pages;
        std::vector<int> asked;
        for (int page = 0; page < document->get_pages_num(); ++page) {
            check->PageIsSafe(*document, page);
            pages.push_back(document->get_page(page, false));
            asked.push_back(page);
        }
        pages.clear();

        EXPECT_TRUE(watch->StopAndWait(*document, asked, std::chrono::seconds(20)));
        for (int page = 0; page < document->get_pages_num(); ++page) {
            if (GP<DJVU::DjVuFile> file = document->get_djvu_file(page, true)) {
                EXPECT_FALSE(file->is_decoding());
            }
        }
    }
}

namespace {

struct DecodeJob {
    DJVU::DjVuDocument* document;
    bool decoded = false;
};

unsigned DecodeFirstPage(void* param) {
    auto* job = static_cast<DecodeJob*>(param);
    GP<DJVU::DjVuImage> page = job->document->get_page(0, true);
    job->decoded = page && page->wait_for_complete_decode();
    return 0;
}

}  // namespace

// A program worker's thread is kept for the next worker long after its work:
// the wait is for the library's threads, not for it.
TEST(LibraryThreadWatch, AFinishedProgramWorkerDoesNotHoldTheWait) {
    GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
    GP<DJVU::DjVuDocument> document =
        DJVU::DjVuDocument::create_wait(FileUrlOfPath(fixtures::SampleDocument("djvu3spec.djvu")), watch->Port(nullptr));
    ASSERT_TRUE(document && document->is_init_ok());
    DecodeJob job{document};
    const std::shared_ptr<platform::WorkerThread> worker = platform::WorkerThread::Start(&DecodeFirstPage, &job, 0);
    ASSERT_TRUE(worker);
    while (worker->IsRunning()) platform::SleepMs(1);
    ASSERT_TRUE(job.decoded);

    // A give-up well short of the kept thread's 30 s of idleness.
    EXPECT_TRUE(watch->StopAndWait(*document, {0}, std::chrono::seconds(15)));
}

// Stops nest: decodings stay stopped until the outermost ends.
TEST(LibraryThreadWatch, ANestedStopLeavesDecodingsStoppedUntilTheOuterEnds) {
    GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
    {
        const LibraryThreadWatch::DecodingsStop outer(*watch);
        { const LibraryThreadWatch::DecodingsStop inner(*watch); }
        EXPECT_TRUE(watch->DecodingsStopped());
    }
    EXPECT_FALSE(watch->DecodingsStopped());
}
