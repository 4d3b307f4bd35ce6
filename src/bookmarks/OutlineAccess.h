#pragma once
// Access to a DjVu document's outline (its bookmarks), held by the library as
// one list of entries in pre-order, each with its number of direct children.

#include <GString.h>

#include <vector>

#include "bookmarks/StoredOutlineEntry.h"

namespace DJVU {
class DjVuDocument;
class DjVuDocEditor;
}

// True when the document has no outline or an outline without entries.
bool has_no_bookmarks(const DJVU::DjVuDocument& document);
int get_bookmarks_num(const DJVU::DjVuDocument& document);
// Entry i's child count, title and target (UTF-8); false, leaving the three
// untouched, when there is no entry i.
bool get_bookmark_info(const DJVU::DjVuDocument& document, int i, int& nChild, DJVU::GUTF8String& title,
                       DJVU::GUTF8String& url);
struct OutlineEntryRead {
    int nChild = 0;
    StoredOutlineEntry stored;
};
// Every entry in order, read in one walk of the outline: get_bookmark_info
// finds entry i by walking the library's list from its start. The entries
// are those of the document's file, as the library read them when it opened
// the document. Raises the library's errors, and raises when the file's
// outline is not the one in memory.
std::vector<OutlineEntryRead> get_all_bookmarks(const DJVU::DjVuDocument& document);

// Appends one entry at the end of the outline, creating the outline first when
// there is none. The library stores child counts in 16 bits: the count is cut
// to them here, so callers that care must refuse larger counts first.
void insert_bookmark(DJVU::DjVuDocEditor& editor, int nChild, DJVU::GUTF8String title, DJVU::GUTF8String url);
