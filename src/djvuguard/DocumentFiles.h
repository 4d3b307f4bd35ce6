#pragma once
// A check of a DjVu document's files made before the library reads them: the
// library follows the components' include chunks without end when they
// include each other in a circle (and overflows its stack), and blocks for
// good on a component that is a pipe or a device rather than a file.
//
// The check reads what the library will read and as it will read it: the
// directory, the lookups of names and the data pool of each part of the
// document's file are the library's own; a component's file of its own is
// read by the check alone, for itself and, each time, for the library (see
// GuardedDocument.h); the include chunks are read by the library's own
// reader and their texts taken as it takes them. A document outside the
// bounds of DocumentEnvelope.h is refused, and so is what the check cannot
// answer for.

#include <GSmartPointer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class StoppableFiles;

namespace DJVU {
class DataPool;
class DjVuDocument;
class GURL;
}  // namespace DJVU

class DocumentCheck {
public:
    // Before the library opens the document at `path` (a native path) as
    // `url`: null when its open already would recurse, block or read what
    // the check cannot answer for (the main file is not a regular file, a
    // document of one page includes in a circle or a pipe or holds a layer
    // larger than the page, a bundle of the oldest kind, an outline chunk
    // outside its bound or one the library fails on). A file that is missing or not a DjVu document at all is
    // left to the library, which refuses it.
    static std::shared_ptr<DocumentCheck> BeforeOpen(const std::string& path, const DJVU::GURL& url);
    ~DocumentCheck();
    DocumentCheck(const DocumentCheck&) = delete;
    DocumentCheck& operator=(const DocumentCheck&) = delete;

    // Before the library is asked for page `pageIndex` (from 0) of
    // `document`, the one opened after BeforeOpen: the page's component and
    // every one it includes, as far as not checked for an earlier page, and
    // their layers against the page's size. Once
    // one is refused, so is every page. Safe from any thread.
    bool PageIsSafe(const DJVU::DjVuDocument& document, int pageIndex);
    bool Refused() const { return m_refused.load(); }
    // Before the library reads every component of the document at `path`
    // opened as `url`, as a copy of it does: the open's check, then every
    // page and every component of the directory. `pages` is given the page
    // count of the document as the page view opens it; -1 when the library
    // cannot open it.
    static bool WholeDocumentIsSafe(const std::string& path, const DJVU::GURL& url, int* pages);
    // The document's URL, as given to BeforeOpen.
    const DJVU::GURL& DocumentUrl() const;
    // Each time the library is to read the file of a component of its own
    // (see GuardedDocument.h): its bytes, read by the check; when it is no
    // longer a file that the check allows, none, and every page is refused
    // from now on. Throws as the library does for a file that is not there.
    // Safe from any thread.
    GP<DJVU::DataPool> ComponentBytesForLibrary(const DJVU::GURL& url);
    // True once after a refusal, for the one who reports it.
    bool TakeRefusal() { return m_refused.load() && !m_refusalTaken.exchange(true); }
    // The components of the document that the check has passed and whose
    // decoding a stop may end, growing as pages pass. Safe from any thread.
    std::shared_ptr<const StoppableFiles> Stoppable() const;
    // What the check has read of the document's files so far.
    uint64_t BytesRead() const;

private:
    class Walk;
    // For the document at `url`; with `mainIsThere` false, every page is refused.
    DocumentCheck(const DJVU::GURL& url, bool mainIsThere);
    // Runs one decision of the walk under its lock; once one refuses, every later one does.
    template <typename Decide>
    bool Decided(Decide decide);
    bool EveryComponentIsSafe(const DJVU::DjVuDocument& document);

    mutable std::mutex m_lock;
    std::unique_ptr<Walk> m_walk;
    std::atomic<bool> m_refused{false};
    std::atomic<bool> m_refusalTaken{false};
};
