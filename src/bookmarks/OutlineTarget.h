#pragma once
// Turns an outline entry's target into the target part of a bookmark label:
// "#<page>" wherever the target names a page, otherwise as stored.

#include <string>

#include <GString.h>

namespace DJVU {
class DjVuDocument;
}

// The text rule alone, on a target in the user-interface code page: a target
// whose second character is 'f' or 'F' is taken for "#" + the URL of a page
// file and becomes "#<number found in its file name>", or "#-1" when it has
// none; every other target stays as it is.
std::string NormalizeOutlineTarget(const std::string& target);

// The whole rule for an entry of the document: an empty target gives "#-1";
// "#name" where name is the id or name of one of the document's page files
// gives "#<that page, 1-based>"; anything else follows NormalizeOutlineTarget.
std::string LabelTargetOfOutlineEntry(const DJVU::DjVuDocument& document, const DJVU::GUTF8String& url);
