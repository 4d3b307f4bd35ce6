#pragma once
// The threads that the DjVu library runs for a document of its own accord:
// the initialisation thread and one decoding thread per file being decoded.
// The view's document is opened through this port, which serves the data
// and reports errors as the library's simple port does, and which learns of
// every such thread; before the document is released they are stopped and
// waited for, so that none outlives the document or the process's statics.

#include <DjVuPort.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class StoppableFiles;

namespace DJVU {
class DjVuDocument;
class DjVuFile;
}

class LibraryThreadWatch : public DJVU::DjVuSimplePort {
public:
    // Made on the user-interface thread, which is never waited for.
    static GP<LibraryThreadWatch> create();
    // As the port a document is created with: of its files, those that
    // `stoppable` holds (null: none) are the ones that a stop of decodings
    // and StopAndWait end; the others are waited for.
    GP<DJVU::DjVuPort> Port(std::shared_ptr<const StoppableFiles> stoppable);

    // Stops every stoppable decoding that the library runs for the document and waits,
    // at most `bound`, until each thread that worked for it has ended (the
    // program's own workers excepted: their owner waits for them); false
    // when the bound was reached first. `pageIndexes` are the pages (from 0)
    // that were asked of the document: no other page can be decoding.
    bool StopAndWait(DJVU::DjVuDocument& document, const std::vector<int>& pageIndexes,
                     std::chrono::milliseconds bound);

    // While one lives, every stoppable decoding of a document opened
    // through this port ends at its next read, as stopped, and no page is
    // to be asked for: for letting go of the document without waiting for
    // a decoding's end. The others (which run libjpeg, through which no
    // throw may go) are waited for. The library's own stop of a file is not
    // used there: it wakes the file's readers through fields they read
    // outside its locks. Stops nest: decodings are allowed again once the last ends.
    class DecodingsStop {
    public:
        explicit DecodingsStop(LibraryThreadWatch& watch) : m_watch(watch) { ++m_watch.m_decodingsStops; }
        ~DecodingsStop() { --m_watch.m_decodingsStops; }
        DecodingsStop(const DecodingsStop&) = delete;
        DecodingsStop& operator=(const DecodingsStop&) = delete;

    private:
        LibraryThreadWatch& m_watch;
    };
    bool DecodingsStopped() const { return m_decodingsStops.load() > 0; }

    // Tests only: called on every report of a decoding's progress, on the
    // decoding's thread, before the stop is looked at; so that a test can
    // hold a decoding between two of its reads.
    using ProgressHook = std::function<void(const DJVU::DjVuFile& file)>;
    void SetProgressHookForTests(ProgressHook hook);

    // What the library reports from its threads.
    void notify_doc_flags_changed(const DJVU::DjVuDocument* source, long set_mask, long clr_mask) override;
    void notify_file_flags_changed(const DJVU::DjVuFile* source, long set_mask, long clr_mask) override;
    bool notify_error(const DJVU::DjVuPort* source, const DJVU::GUTF8String& msg) override;
    bool notify_status(const DJVU::DjVuPort* source, const DJVU::GUTF8String& msg) override;
    // A decoding reports its progress as it reads, every 256 bytes.
    void notify_decode_progress(const DJVU::DjVuPort* source, float done) override;

    struct Tally;

private:
    LibraryThreadWatch();
    // Counts the calling thread until it ends, unless it is the creator's or one of the program's workers.
    void CountCallingThread();
    // Whether a throw may end the decoding of `file`.
    bool MayStop(const DJVU::DjVuFile& file) const;

    std::shared_ptr<Tally> m_tally;
    const std::thread::id m_creator;
    std::atomic<int> m_decodingsStops{0};
    mutable std::mutex m_stoppableLock;
    std::shared_ptr<const StoppableFiles> m_stoppable;  // under m_stoppableLock
    // Looked at on every report; the hook itself only when set.
    std::atomic<bool> m_hasProgressHook{false};
    std::mutex m_hookLock;
    ProgressHook m_progressHook;  // under m_hookLock
};
