#include "djvuguard/LibraryThreadWatch.h"

#include <DataPool.h>
#include <DjVmDir.h>
#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <GException.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <set>
#include <vector>

#include "djvuguard/StoppableFiles.h"
#include "platform/Clock.h"
#include "platform/WorkerThread.h"

using DJVU::DjVuFile;

// Shared with the threads, which may end after the watch.
struct LibraryThreadWatch::Tally {
    std::mutex lock;
    int liveThreads = 0;
    // Files whose decoding thread has sent its last report.
    std::set<const DjVuFile*> reportedEnd;
};

namespace {

// The library prints every document's errors and statuses to one stream of
// its own, which it does not guard; its decoding threads report at once.
std::mutex& LibraryErrorStreamLock() {
    static std::mutex lock;
    return lock;
}

// One per thread that reported to a watch: a thread-local object's
// destructor runs when its thread ends, after everything the thread did.
struct ThreadEndSignal {
    std::vector<std::shared_ptr<LibraryThreadWatch::Tally>> tallies;
    ~ThreadEndSignal() {
        for (const auto& tally : tallies) {
            std::lock_guard<std::mutex> lock(tally->lock);
            --tally->liveThreads;
        }
    }
};
thread_local ThreadEndSignal t_threadEnd;

bool HasDecoded(const DjVuFile& file) {
    return file.is_decode_ok() || file.is_decode_failed() || file.is_decode_stopped();
}

// The files of the given pages that exist now, and the shared components.
// Asking for every page's file costs several microseconds a page; only the
// pages that were asked for can have a decoding, or a thread that reports.
std::vector<GP<DjVuFile>> ExistingFiles(DJVU::DjVuDocument& document, const std::vector<int>& pageIndexes) {
    std::vector<GP<DjVuFile>> files;
    auto add = [&files](const GP<DjVuFile>& file) {
        if (file && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    };
    try {
        if (!document.is_init_complete()) return files;
        const int n = document.get_pages_num();
        for (int page : pageIndexes)
            if (page >= 0 && page < n) add(document.get_djvu_file(page, true));
        if (const GP<DJVU::DjVmDir> dir = document.get_djvm_dir()) {
            DJVU::GPList<DJVU::DjVmDir::File> list = dir->get_files_list();
            for (DJVU::GPosition pos = list; pos; ++pos)
                if (!list[pos]->is_page()) add(document.get_djvu_file(list[pos]->get_load_name(), true));
        }
    } catch (const DJVU::GException&) {
    } catch (const std::exception&) {
    }
    return files;
}

}  // namespace

LibraryThreadWatch::LibraryThreadWatch()
    : m_tally(std::make_shared<Tally>()), m_creator(std::this_thread::get_id()) {}

GP<LibraryThreadWatch> LibraryThreadWatch::create() { return new LibraryThreadWatch(); }

GP<DJVU::DjVuPort> LibraryThreadWatch::Port(std::shared_ptr<const StoppableFiles> stoppable) {
    std::lock_guard<std::mutex> lock(m_stoppableLock);
    m_stoppable = std::move(stoppable);
    return this;
}

bool LibraryThreadWatch::MayStop(const DjVuFile& file) const {
    std::shared_ptr<const StoppableFiles> stoppable;
    {
        std::lock_guard<std::mutex> lock(m_stoppableLock);
        stoppable = m_stoppable;
    }
    return stoppable && stoppable->Contains(file.get_url());
}

void LibraryThreadWatch::CountCallingThread() {
    if (std::this_thread::get_id() == m_creator) return;
    // The program's own workers report too, when they decode; the view's
    // registry waits for them, and their kept threads outlive every document.
    if (platform::WorkerThread::Current()) return;
    for (const auto& tally : t_threadEnd.tallies)
        if (tally == m_tally) return;
    t_threadEnd.tallies.push_back(m_tally);
    std::lock_guard<std::mutex> lock(m_tally->lock);
    ++m_tally->liveThreads;
}

void LibraryThreadWatch::notify_doc_flags_changed(const DJVU::DjVuDocument*, long, long) {
    // The initialisation thread reports before it ends.
    CountCallingThread();
}

void LibraryThreadWatch::notify_file_flags_changed(const DjVuFile* source, long set_mask, long clr_mask) {
    CountCallingThread();
    std::lock_guard<std::mutex> lock(m_tally->lock);
    // A file with that address is new: what an earlier one reported is not its.
    if (set_mask & DjVuFile::DATA_PRESENT) m_tally->reportedEnd.erase(source);
    // Every decoding thread ends with this report, whichever way it ended.
    if (clr_mask & DjVuFile::DECODING) m_tally->reportedEnd.insert(source);
}

bool LibraryThreadWatch::notify_error(const DJVU::DjVuPort* source, const DJVU::GUTF8String& msg) {
    CountCallingThread();
    const std::lock_guard<std::mutex> printing(LibraryErrorStreamLock());
    return DjVuSimplePort::notify_error(source, msg);
}

bool LibraryThreadWatch::notify_status(const DJVU::DjVuPort* source, const DJVU::GUTF8String& msg) {
    CountCallingThread();
    const std::lock_guard<std::mutex> printing(LibraryErrorStreamLock());
    return DjVuSimplePort::notify_status(source, msg);
}

void LibraryThreadWatch::notify_decode_progress(const DJVU::DjVuPort* source, float) {
    const bool hooked = m_hasProgressHook.load();
    if (!hooked && !DecodingsStopped()) return;
    const auto* file = dynamic_cast<const DjVuFile*>(source);
    if (!file) return;
    if (hooked) {
        ProgressHook hook;
        {
            std::lock_guard<std::mutex> lock(m_hookLock);
            hook = m_progressHook;
        }
        if (hook) hook(*file);
    }
    // Thrown where a stopped file's read throws it: the decoding's thread
    // ends the decoding as stopped, the file's reading left as it was.
    if (DecodingsStopped() && MayStop(*file)) G_THROW(DJVU::DataPool::Stop);
}

void LibraryThreadWatch::SetProgressHookForTests(ProgressHook hook) {
    std::lock_guard<std::mutex> lock(m_hookLock);
    m_progressHook = std::move(hook);
    m_hasProgressHook = static_cast<bool>(m_progressHook);
}

bool LibraryThreadWatch::StopAndWait(DJVU::DjVuDocument& document, const std::vector<int>& pageIndexes,
                                     std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The initialisation thread has reported all it will once it has finished.
    document.stop_init();
    const std::vector<GP<DjVuFile>> files = ExistingFiles(document, pageIndexes);
    for (const GP<DjVuFile>& file : files) {
        file->stop_decode(false);
        // Reads fail from now on, so a decoding in progress ends soon;
        // also those of the files it includes, within libjpeg where one
        // holds a JPEG layer: those are waited for.
        if (MayStop(*file)) file->stop(false);
    }
    auto allEnded = [&] {
        std::lock_guard<std::mutex> lock(m_tally->lock);
        for (const GP<DjVuFile>& file : files) {
            if (file->is_decoding()) return false;
            // Decoded, but its thread may still be between its last step and its last report.
            if (HasDecoded(*file) && !m_tally->reportedEnd.count(file)) return false;
        }
        return m_tally->liveThreads == 0;
    };
    bool ended = allEnded();
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        platform::SleepMs(1);
        ended = allEnded();
    }
    std::lock_guard<std::mutex> lock(m_tally->lock);
    for (const GP<DjVuFile>& file : files) m_tally->reportedEnd.erase(file);
    return ended;
}
