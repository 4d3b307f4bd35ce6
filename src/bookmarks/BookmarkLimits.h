#pragma once
// The largest bookmark trees the program takes in: as many bookmarks as a
// DjVu outline can hold, nested no deeper than every part of the program
// (the tree widget's own recursive code among them) handles safely.

#include <cstddef>
#include <string>

#include "bookmarks/BookmarkItem.h"
#include "bookmarks/DocBookmark.h"

// The outline stores its entry count, and so every child count, in 16 bits.
inline constexpr size_t kMaxOutlineEntries = 65535;
inline constexpr int kMaxBookmarkDepth = 1000;

// Why a pre-order list with child counts (no root element) is refused, or the
// empty text when it is within both limits. The depth is the one that the
// tree built from it would have.
std::string RefusalOfBookmarkList(int count, const BOOKMARKITEM* records);
std::string RefusalOfBookmarkList(int count, const DOCBOOKMARK* records);
