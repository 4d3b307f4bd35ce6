#pragma once
// One element of the pre-order bookmark list that leaves or enters the tree
// as a whole; the label is in the user-interface code page.

#include <optional>
#include <string>

#include "bookmarks/StoredOutlineEntry.h"

struct BOOKMARKITEM {
    int nChild = 0;  // number of direct children
    std::string strText;
    // For a bookmark read from the document's outline whose label is still the
    // one it was given then: the entry as the document stored it.
    std::optional<StoredOutlineEntry> stored = std::nullopt;
};
