/*
 * Stores components by the text of their URL in a set under one lock. The text is built before
 * locking, so only the set operation runs under the lock.
 */
#include "djvuguard/StoppableFiles.h"

#include <GURL.h>

namespace {

std::string KeyOf(const DJVU::GURL& url) { return static_cast<const char*>(url.get_string()); }

}  // namespace

void StoppableFiles::Add(const DJVU::GURL& url) {
    std::string key = KeyOf(url);
    std::lock_guard<std::mutex> lock(m_lock);
    m_urls.insert(std::move(key));
}

bool StoppableFiles::Contains(const DJVU::GURL& url) const {
    const std::string key = KeyOf(url);
    std::lock_guard<std::mutex> lock(m_lock);
    return m_urls.count(key) > 0;
}
