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
// It stores the length of a title in 16 bits and that of a target in 24.
inline constexpr size_t kMaxOutlineTitleBytes = 0xFFFF;
inline constexpr size_t kMaxOutlineUrlBytes = 0xFFFFFF;

// Why the bookmark cannot go into an outline (its title or target, in UTF-8,
// too long for it), or the empty text. The text names the bookmark by the
// start of its label.
std::string RefusalOfOutlineTexts(const BOOKMARKITEM& item);
std::string RefusalOfLabel(const std::string& label);

// Why a pre-order list with child counts (no root element) is refused, or the
// empty text when it is within the limits: count, depth (the one that the
// tree built from it would have) and, for bookmarks, the texts above.
std::string RefusalOfBookmarkList(int count, const BOOKMARKITEM* records);
std::string RefusalOfBookmarkList(int count, const DOCBOOKMARK* records);
