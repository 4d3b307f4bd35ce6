/*
 * Checks bookmark lists and single labels against a DjVu outline's limits on entry count, nesting
 * depth and title and target byte lengths. Each check returns a message naming the offending
 * bookmark, or an empty string when everything fits. One template walks both record types, and
 * only BOOKMARKITEM records have their texts checked.
 */
#include "bookmarks/BookmarkLimits.h"

#include "bookmarks/MessageText.h"
#include "bookmarks/OutlineEntryText.h"
#include "bookmarks/PreorderLevels.h"

namespace {

constexpr size_t kNamedLabelBytes = 40;

// The start of the label, cut between characters, to name it in a message.
std::string NamedLabel(const std::string& label) {
    if (label.size() <= kNamedLabelBytes) return "\"" + label + "\"";
    size_t end = kNamedLabelBytes;
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) --end;
    return "\"" + label.substr(0, end) + "...\"";
}

std::string RefusalOfText(const std::string& label, const char* what, size_t bytes, size_t limit) {
    if (bytes <= limit) return std::string();
    return FormatText("the %s of %s is %zu bytes long: a DjVu outline holds at most %zu bytes in a %s", what,
                      NamedLabel(label).c_str(), bytes, limit, what);
}

std::string RecordRefusal(const BOOKMARKITEM& record) { return RefusalOfOutlineTexts(record); }
std::string RecordRefusal(const DOCBOOKMARK&) { return std::string(); }  // read from an outline, so it fits one

template <typename Record>
std::string Refusal(int count, const Record* records) {
    // The count > 0 test keeps a negative count from converting to a huge size_t.
    if (count > 0 && static_cast<size_t>(count) > kMaxOutlineEntries)
        return FormatText("more than %zu bookmarks: a DjVu outline holds at most %zu", kMaxOutlineEntries,
                          kMaxOutlineEntries);
    PreorderLevels<int> levels(0);
    for (int i = 0; i < count; ++i) {
        // Checked before the record is placed, so the depth tested is the one at which record i
        // itself sits.
        if (levels.depth() > static_cast<size_t>(kMaxBookmarkDepth))
            return FormatText("bookmarks nested deeper than %d levels", kMaxBookmarkDepth);
        levels.Placed(0, records[i].nChild);
        if (std::string refusal = RecordRefusal(records[i]); !refusal.empty()) return refusal;
    }
    return std::string();
}

}  // namespace

std::string RefusalOfOutlineTexts(const BOOKMARKITEM& item) {
    const StoredOutlineEntry texts = OutlineTextsOf(item);
    std::string refusal = RefusalOfText(item.strText, "title", texts.title.size(), kMaxOutlineTitleBytes);
    // The target is checked only when the title fits, so a single reason is returned.
    return refusal.empty() ? RefusalOfText(item.strText, "target", texts.url.size(), kMaxOutlineUrlBytes) : refusal;
}

std::string RefusalOfLabel(const std::string& label) { return RefusalOfOutlineTexts(BOOKMARKITEM{0, label, {}}); }

std::string RefusalOfBookmarkList(int count, const BOOKMARKITEM* records) { return Refusal(count, records); }
std::string RefusalOfBookmarkList(int count, const DOCBOOKMARK* records) { return Refusal(count, records); }
