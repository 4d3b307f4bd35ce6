#pragma once
// The components of one document whose decoding a throw from its reads may
// end: neither the component nor any it includes holds a JPEG layer. The
// library decodes those in libjpeg, C code that calls back into the
// library for its reads; a throw from there skips libjpeg's release of the
// decoder, whose memory is lost. Filled by the document's check as it
// passes pages, read by the library's decoding threads.

#include <mutex>
#include <string>
#include <unordered_set>

namespace DJVU {
class GURL;
}

class StoppableFiles {
public:
    void Add(const DJVU::GURL& url);
    // False for a component never added: one the check has not passed, or whose decoding runs libjpeg.
    bool Contains(const DJVU::GURL& url) const;

private:
    mutable std::mutex m_lock;
    std::unordered_set<std::string> m_urls;  // under m_lock
};
