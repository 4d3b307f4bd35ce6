#pragma once
// The title and target (UTF-8) that a bookmark of the tree goes into the
// document's outline with.

#include <string>

#include "bookmarks/BookmarkItem.h"

// A label's target as the outline's url: a bare "#" and "#-1" are no target
// ("#-1" would lead to the page before the current one).
std::string OutlineUrlOfTarget(const std::string& target);

// An entry read from the document and left as it was: the entry as stored.
// Any other bookmark: its label's title and target.
StoredOutlineEntry OutlineTextsOf(const BOOKMARKITEM& item);
