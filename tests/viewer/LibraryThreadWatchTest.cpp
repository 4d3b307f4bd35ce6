// The library's own threads for a document are stopped and waited for.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>

#include <vector>

#include "ViewHarness.h"
#include "bookmarks/DjvuText.h"
#include "support/DjvuFixtures.h"
#include "viewer/LibraryThreadWatch.h"

TEST(LibraryThreadWatch, EveryDecodingOfADocumentEndsBeforeTheWaitDoes) {
    const std::string damaged = fixtures::FreshTestFolder("thread-watch") + "/damaged.djvu";
    std::string bytes = fixtures::ReadFileBytes(fixtures::SampleDocument("djvu2spec.djvu"));
    for (size_t i = bytes.size() / 4; i < bytes.size(); i += 997) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    fixtures::WriteFileBytes(damaged, bytes);

    for (const std::string& path : {fixtures::SampleDocument("djvu3spec.djvu"), damaged}) {
        SCOPED_TRACE(path);
        GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
        GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(FileUrlOfPath(path), watch->Port());
        ASSERT_TRUE(document && document->is_init_ok());
        // Decodings started and left running, as a closing view leaves them.
        std::vector<GP<DJVU::DjVuImage>> pages;
        for (int page = 0; page < document->get_pages_num(); ++page) pages.push_back(document->get_page(page, false));
        pages.clear();

        EXPECT_TRUE(watch->StopAndWait(*document, std::chrono::seconds(20)));
        for (int page = 0; page < document->get_pages_num(); ++page) {
            if (GP<DJVU::DjVuFile> file = document->get_djvu_file(page, true)) {
                EXPECT_FALSE(file->is_decoding());
            }
        }
    }
}

// The view's own workers report to the watch when they decode; their kept
// threads live on after the document, so the watch must not wait for them.
TEST(LibraryThreadWatch, TheViewsOwnWorkersAreNotWaitedFor) {
    HostedView host;
    ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(host.view));
    host.view->OnNextPage();
    ASSERT_TRUE(WaitForPicture(host.view));
    while (host.view->m_threads.CountActive() > 0) Pump(5);

    CViewerState& state = host.view->m_state;
    EXPECT_TRUE(state.m_pLibraryThreads->StopAndWait(*state.m_pDocument, std::chrono::seconds(5)));
}
