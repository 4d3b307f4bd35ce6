#pragma once
// Reads the outline text that djvused prints into its entries in pre-order,
// and makes test trees and outlines from compact descriptions.

#include <string>
#include <vector>

#include "bookmarks/BookmarkItem.h"

struct OutlineEntry {
    int nChild = 0;
    std::string title;
    std::string url;
    bool operator==(const OutlineEntry& other) const {
        return nChild == other.nChild && title == other.title && url == other.url;
    }
};

// "(bookmarks (title url child...) ...)" with djvused's string escapes.
std::vector<OutlineEntry> ParseOutline(const std::string& text);

// Pre-order entries as the text that djvused's set-outline takes.
std::string OutlineSexpr(const std::vector<OutlineEntry>& entries);

// Tree labels of a pre-order list: element 0 (the root) left out.
std::vector<OutlineEntry> EntriesOfList(const std::vector<BOOKMARKITEM>& list);

// The document at path, read by the library's tools, has exactly this outline,
// written right after its directory, and this many pages.
void ExpectDocumentWithOutline(const std::string& path, const std::vector<OutlineEntry>& outline, int pages);
