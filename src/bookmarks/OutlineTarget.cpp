/*
 * Turns an outline entry's url into a label target. A '#name' naming a page file of a bundled or
 * indirect document becomes that file's 1-based page, and an empty target becomes "#-1". Any other
 * url goes through the text rule, which reads the number after its last slash.
 */
#include "bookmarks/OutlineTarget.h"

#include <DjVmDir.h>
#include <DjVuDocument.h>

#include <climits>
#include <optional>

#include "bookmarks/DjvuText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from `from` on, as a number; runs too long for an int give INT_MAX.
int ReadDigitRun(const std::string& text, size_t from) {
    long long value = 0;
    for (size_t i = from; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each step keeps the long long from overflowing: "99999999999" gives INT_MAX.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::string PageTarget(int page) { return "#" + std::to_string(page); }

std::optional<int> PageOfNamedFile(const DJVU::DjVuDocument& document, const DJVU::GUTF8String& url) {
    const int type = document.get_doc_type();
    if (type != DJVU::DjVuDocument::BUNDLED && type != DJVU::DjVuDocument::INDIRECT) return std::nullopt;
    if (url.length() < 2 || url[0] != '#') return std::nullopt;
    GP<DJVU::DjVmDir> dir = document.get_djvm_dir();
    if (!dir) return std::nullopt;
    const DJVU::GUTF8String name = url.substr(1, -1);
    GP<DJVU::DjVmDir::File> file = dir->id_to_file(name);
    // The text after '#' is tried as a file id first, then as a file name.
    if (!file) file = dir->name_to_file(name);
    if (!file || !file->is_page() || file->get_page_num() < 0) return std::nullopt;
    // The library counts pages from 0, labels from 1.
    return file->get_page_num() + 1;
}

}  // namespace

std::string NormalizeOutlineTarget(const std::string& target) {
    if (target.size() < 2 || (target[1] != 'f' && target[1] != 'F')) return target;
    const size_t slash = target.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "#-1";
    size_t digits = slash + 1;
    while (digits < target.size() && !IsDigit(target[digits])) ++digits;
    // Example: "#file/p0012.djvu" skips 'p', reads 0012 and gives "#12"; "#f/abc" has no digit and
    // gives "#-1".
    if (digits == target.size()) return "#-1";
    return PageTarget(ReadDigitRun(target, digits));
}

std::string LabelTargetOfOutlineEntry(const DJVU::DjVuDocument& document, const DJVU::GUTF8String& url) {
    const std::string target = AnsiFromUtf8String(url);
    if (target.empty()) return "#-1";
    if (std::optional<int> page = PageOfNamedFile(document, url)) return PageTarget(*page);
    return NormalizeOutlineTarget(target);
}
