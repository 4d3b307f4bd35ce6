// The save's copy of a document is opened, made and let go while another
// document reads the same file, as the page view's decode worker does: the
// library shares the file's pools and its portcaster's note of the included
// file being resolved between the two. Only the lock of the library's file
// work keeps them apart, which the ThreadSanitizer build checks; elsewhere a
// clash shows as a page or a copy that fails.

#include <DjVuDocument.h>
#include <DjVuImage.h>
#include <GException.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "AppFixture.h"
#include "app/MainFrame.h"
#include "bookmarks/DjvuText.h"
#include "bookmarks/LeftView.h"
#include "resources/CommandIds.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/LibraryFilesLock.h"

namespace {

// Another document of the same file decodes its pages one after another,
// each under the lock of the library's file work, until it goes.
class OtherDocumentDecoding {
public:
    explicit OtherDocumentDecoding(const std::string& path) {
        m_worker = std::thread([this, url = FileUrlOfPath(path)] { DecodeUntilStopped(url); });
    }
    ~OtherDocumentDecoding() {
        m_stop = true;
        m_worker.join();
    }
    OtherDocumentDecoding(const OtherDocumentDecoding&) = delete;
    OtherDocumentDecoding& operator=(const OtherDocumentDecoding&) = delete;

    int PagesDecoded() const { return m_pages.load(); }
    int PagesFailed() const { return m_failed.load(); }

private:
    void DecodeUntilStopped(const DJVU::GURL& url) {
        for (int page = 0; !m_stop; ++page) {
            DecodePage(url, page);
            // The lock is no queue: without a pause the next page would take it again before the save does.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void DecodePage(const DJVU::GURL& url, int page) {
        const std::lock_guard<std::mutex> files(LibraryFilesLock());
        bool decoded = false;
        try {
            // A fresh document each time: its pages resolve their includes anew.
            const GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(url);
            if (document && document->is_init_ok()) {
                const GP<DJVU::DjVuImage> image = document->get_page(page % document->get_pages_num(), true);
                decoded = image && image->wait_for_complete_decode();
            }
        } catch (const DJVU::GException&) {
        }
        ++(decoded ? m_pages : m_failed);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_pages{0};
    std::atomic<int> m_failed{0};
    std::thread m_worker;
};

class SaveBesideLibraryWork : public AppFixture {};

}  // namespace

TEST_F(SaveBesideLibraryWork, TheCopyIsWholeAndThePagesDecode) {
    // Its pages include a dictionary that they share.
    const std::string source = fixtures::SampleDocument("djvu2spec.djvu");
    const std::string folder = fixtures::FreshTestFolder("save-beside-library-work");
    Tree()->InsertChildItem("Last #39", Tree()->topLevelItem(0));
    // The page view has no document yet: the save command opens this one there first.
    m_dialogs.AnswerFile(source);

    OtherDocumentDecoding other(source);
    while (other.PagesDecoded() == 0 && other.PagesFailed() == 0) std::this_thread::yield();
    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled" : "indirect");
        const std::string destination = folder + (bundled ? "/bundled.djvu" : "/index.djvu");
        m_dialogs.AnswerFile(destination);
        m_dialogs.AnswerMessage(bundled ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
        Frame()->CommandAction(ID_FILE_SAVE_WITH_BOOKMARKS)->trigger();
        ASSERT_FALSE(m_dialogs.MessageTexts().empty());
        EXPECT_EQ(m_dialogs.MessageTexts().back(), "Insertion of bookmark to " + destination + " completed");
        EXPECT_EQ(fixtures::PageCountOf(destination), 39);
    }
    EXPECT_EQ(other.PagesFailed(), 0);
}
