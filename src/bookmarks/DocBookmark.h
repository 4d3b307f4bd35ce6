#pragma once
// One outline entry read from the document, texts in the user-interface code page.

#include <optional>
#include <string>

#include "bookmarks/StoredOutlineEntry.h"

struct DOCBOOKMARK {
    int nChild = 0;
    std::string strUrl;    // "#<page>", "#-1", or the target as stored
    std::string strTitle;
    // Title and target as the document holds them, for a record read from it.
    std::optional<StoredOutlineEntry> stored = std::nullopt;
};
