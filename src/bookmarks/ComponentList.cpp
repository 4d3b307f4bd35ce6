/*
 * Wraps the directory's list call, counting each listing atomically for ComponentListingsMade.
 */
#include "bookmarks/ComponentList.h"

#include <atomic>

namespace {
std::atomic<unsigned long> listings{0};
}

DJVU::GPList<DJVU::DjVmDir::File> ComponentsInOrder(const DJVU::DjVmDir& dir) {
    ++listings;
    return dir.get_files_list();
}

unsigned long ComponentListingsMade() { return listings.load(); }
