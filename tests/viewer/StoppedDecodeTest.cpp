// Letting go of a document ends the page decoding that its decode worker
// waits for at the decoding's next read instead of waiting for its end; a
// page whose decoding was stopped is never listed as decoded, and is
// decoded again when asked for once decodings are allowed.

#include <gtest/gtest.h>

#include <QTimer>

#include <DjVmDir.h>
#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ViewHarness.h"
#include "bookmarks/DjvuText.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/LibraryThreadWatch.h"

namespace {

using View = CLumenpaneCtrlView;

// The name of the file of a page (from 0) of a bundle.
std::string PageFileName(const std::string& path, int pageIndex) {
    GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(FileUrlOfPath(path));
    if (!document || !document->is_init_ok()) return {};
    const GP<DJVU::DjVmDir::File> file = document->get_djvm_dir()->page_to_file(pageIndex);
    return file ? std::string(file->get_load_name()) : std::string();
}

// Holds the first decoding of one file between two of its reads, as a long
// decoding would be, until the watch stops decodings or the test lets it go.
class HeldDecoding {
public:
    HeldDecoding(LibraryThreadWatch& watch, const std::string& fileName) : m_state(std::make_shared<State>()) {
        // Shared with the hook, which the library's threads may call after this test's end.
        const std::shared_ptr<State> state = m_state;
        LibraryThreadWatch* const holder = &watch;
        watch.SetProgressHookForTests([state, holder, fileName](const DJVU::DjVuFile& file) {
            if (std::string(file.get_url().fname()) != fileName) return;
            std::unique_lock<std::mutex> lock(state->lock);
            if (state->file) return;
            state->file = const_cast<DJVU::DjVuFile*>(&file);
            state->holding = true;
            // The stop is a flag of the watch: looked at again and again.
            while (!state->letGo && !holder->DecodingsStopped())
                state->changed.wait_for(lock, std::chrono::milliseconds(1));
            state->holding = false;
        });
    }
    ~HeldDecoding() { LetGo(); }
    HeldDecoding(const HeldDecoding&) = delete;
    HeldDecoding& operator=(const HeldDecoding&) = delete;

    bool Holding() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->holding;
    }
    GP<DJVU::DjVuFile> File() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->file;
    }
    void LetGo() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->letGo = true;
        m_state->changed.notify_all();
    }
    bool LetGoByTheTest() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->letGo;
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        GP<DJVU::DjVuFile> file;  // the held one, once held
        bool holding = false;
        bool letGo = false;
    };
    std::shared_ptr<State> m_state;
};

bool DecoderRunning(View* view) { return view->m_threads.IsRunning(&View::DecodePagesThread); }

}  // namespace

TEST(StoppedDecode, AnOpenEndsTheDecodingInProgressAndThePageIsDecodedAgain) {
    const std::string path = fixtures::SampleDocument("djvu3spec.djvu");
    const std::string page3 = PageFileName(path, 2);
    ASSERT_FALSE(page3.empty());
    HostedView host;
    View* view = host.view;
    HeldDecoding held(*view->m_state.m_pLibraryThreads, page3);
    ASSERT_EQ(view->OpenLocalFile(path), 0);
    ASSERT_TRUE(WaitForPicture(view));
    // The decode worker decodes page 2, then waits for page 3's decoding.
    while (!held.Holding()) {
        ASSERT_TRUE(DecoderRunning(view)) << "page 3 was never decoding";
        Pump(5);
    }
    EXPECT_EQ(view->IsPagePending(2), 0);

    // The open handles events while it waits for the previous document's
    // workers. Had it not stopped the decodings by its first round, it would
    // wait for the held one: the test lets it go then, so that it ends.
    bool stoppedAtFirstEvents = false;
    bool checked = false;
    QTimer::singleShot(0, view, [&] {
        checked = true;
        stoppedAtFirstEvents = view->m_state.m_pLibraryThreads->DecodingsStopped();
        if (!stoppedAtFirstEvents) held.LetGo();
    });
    ASSERT_EQ(view->OpenLocalFile(path), 0);
    while (!checked) Pump(5);
    EXPECT_TRUE(stoppedAtFirstEvents);
    EXPECT_FALSE(held.LetGoByTheTest());
    const GP<DJVU::DjVuFile> stopped = held.File();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->is_decode_stopped());

    // The new document decodes page 3 again, and shows it.
    ASSERT_TRUE(WaitForPicture(view));
    while (DecoderRunning(view)) Pump(5);
    EXPECT_EQ(view->IsPagePending(3), 0);
    ASSERT_TRUE(JumpLikeTheUser(view, 3));
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(view->m_state.m_nLeftPage.load(), 3);
}

// While decodings are stopped, one that starts ends at its first read, as
// stopped; once they are allowed, the next document's pages decode.
TEST(StoppedDecode, ADecodingStartedWhileStoppedEndsStopped) {
    const std::string path = fixtures::SampleDocument("djvu3spec.djvu");
    const DJVU::GURL url = FileUrlOfPath(path);
    GP<LibraryThreadWatch> watch = LibraryThreadWatch::create();
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "allowed");
        const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, url);
        ASSERT_TRUE(check);
        GP<DJVU::DjVuDocument> document = GuardedDocument::CreateWait(check, watch->Port(check->Stoppable()));
        ASSERT_TRUE(document && document->is_init_ok());
        ASSERT_TRUE(check->PageIsSafe(*document, 1));
        std::optional<LibraryThreadWatch::DecodingsStop> stop;
        if (stopped) stop.emplace(*watch);
        // Started once, as the view starts them.
        const GP<DJVU::DjVuFile> file = document->get_djvu_file(1);
        ASSERT_TRUE(file);
        EXPECT_EQ(DJVU::DjVuImage::create(file)->wait_for_complete_decode(), !stopped);
        EXPECT_EQ(file->is_decode_stopped(), stopped);
        EXPECT_TRUE(watch->StopAndWait(*document, {1}, std::chrono::seconds(20)));
    }
}
