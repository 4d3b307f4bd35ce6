#pragma once
// The bookmark text file: "<body>", one line "<children> <label>" per
// bookmark in pre-order, then "</body>" with no line end after it.

#include <istream>
#include <string>
#include <vector>

#include "bookmarks/BookmarkItem.h"

// The file's text for a pre-order list whose element 0 is the root, which is
// left out; one line per bookmark, which reads back to the same child count
// and label. A label that ends in the bare '#' (no page) is written ending in
// "#-1"; one that the line rules would read otherwise is written whole, with
// a '#' at the end of its line.
std::string FormatBookmarkFile(const std::vector<BOOKMARKITEM>& list);

// Reads the bookmark lines up to "</body>" into records (a list without root
// element); LF, CR LF and a lone CR each end a line, and a byte-order mark
// before the first line is skipped. 0 when the end line was reached; 1 when
// the file is empty, ends before it or has a line that breaks the rules;
// kNotText when a line is not UTF-8 text (the program's code page), its
// 1-based number then in *lineNumber. Records then hold the valid lines
// before the one that stopped the reading.
inline constexpr int kNotText = 2;
int ReadBookmarkLines(std::istream& file, std::vector<BOOKMARKITEM>& records, int* lineNumber = nullptr);
