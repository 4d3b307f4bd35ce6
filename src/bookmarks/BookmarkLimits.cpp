#include "bookmarks/BookmarkLimits.h"

#include "bookmarks/MessageText.h"
#include "bookmarks/PreorderLevels.h"

namespace {

template <typename Record>
std::string Refusal(int count, const Record* records) {
    if (count > 0 && static_cast<size_t>(count) > kMaxOutlineEntries)
        return FormatText("more than %zu bookmarks: a DjVu outline holds at most %zu", kMaxOutlineEntries,
                          kMaxOutlineEntries);
    PreorderLevels<int> levels(0);
    for (int i = 0; i < count; ++i) {
        if (levels.depth() > static_cast<size_t>(kMaxBookmarkDepth))
            return FormatText("bookmarks nested deeper than %d levels", kMaxBookmarkDepth);
        levels.Placed(0, records[i].nChild);
    }
    return std::string();
}

}  // namespace

std::string RefusalOfBookmarkList(int count, const BOOKMARKITEM* records) { return Refusal(count, records); }
std::string RefusalOfBookmarkList(int count, const DOCBOOKMARK* records) { return Refusal(count, records); }
