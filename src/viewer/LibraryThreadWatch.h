#pragma once
// The threads that the DjVu library runs for a document of its own accord:
// the initialisation thread and one decoding thread per file being decoded.
// The view's document is opened through this port, which serves the data
// and reports errors as the library's simple port does, and which learns of
// every such thread; before the document is released they are stopped and
// waited for, so that none outlives the document or the process's statics.

#include <DjVuPort.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace DJVU {
class DjVuDocument;
class DjVuFile;
}

class LibraryThreadWatch : public DJVU::DjVuSimplePort {
public:
    // Made on the user-interface thread, which is never waited for.
    static GP<LibraryThreadWatch> create();
    // As the port a document is created with.
    GP<DJVU::DjVuPort> Port() { return this; }

    // Stops every decoding that the library runs for the document and waits,
    // at most `bound`, until each thread that worked for it has ended (the
    // program's own workers excepted: their owner waits for them); false
    // when the bound was reached first. `pageIndexes` are the pages (from 0)
    // that were asked of the document: no other page can be decoding.
    bool StopAndWait(DJVU::DjVuDocument& document, const std::vector<int>& pageIndexes,
                     std::chrono::milliseconds bound);

    // What the library reports from its threads.
    void notify_doc_flags_changed(const DJVU::DjVuDocument* source, long set_mask, long clr_mask) override;
    void notify_file_flags_changed(const DJVU::DjVuFile* source, long set_mask, long clr_mask) override;
    bool notify_error(const DJVU::DjVuPort* source, const DJVU::GUTF8String& msg) override;
    bool notify_status(const DJVU::DjVuPort* source, const DJVU::GUTF8String& msg) override;

    struct Tally;

private:
    LibraryThreadWatch();
    // Counts the calling thread until it ends, unless it is the creator's or one of the program's workers.
    void CountCallingThread();

    std::shared_ptr<Tally> m_tally;
    const std::thread::id m_creator;
};
