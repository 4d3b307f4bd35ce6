/*
 * Gives the title and url a bookmark enters the outline with: an entry kept from the document as
 * stored, any other its label's parts, converted to UTF-8.
 */
#include "bookmarks/OutlineEntryText.h"

#include "bookmarks/BookmarkLabel.h"
#include "platform/TextCodec.h"

std::string OutlineUrlOfTarget(const std::string& target) {
    return target == "#" || target == "#-1" ? std::string() : target;
}

StoredOutlineEntry OutlineTextsOf(const BOOKMARKITEM& item) {
    if (item.stored) return *item.stored;
    return StoredOutlineEntry{platform::AnsiToUtf8(LabelTitle(item.strText)),
                              platform::AnsiToUtf8(OutlineUrlOfTarget(LabelTarget(item.strText)))};
}
