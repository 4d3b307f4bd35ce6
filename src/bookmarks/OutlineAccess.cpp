#include "bookmarks/OutlineAccess.h"

#include <BSByteStream.h>
#include <ByteStream.h>
#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <DjVuDocument.h>
#include <GException.h>

using DJVU::ByteStream;
using DJVU::DjVmNav;

namespace {

std::string ReadText(ByteStream& in, size_t length) {
    std::string text(length, '\0');
    if (length > 0 && in.readall(text.data(), length) != length) G_THROW(ByteStream::EndOfFile);
    return text;
}

}  // namespace

bool has_no_bookmarks(const DJVU::DjVuDocument& document) {
    GP<DjVmNav> nav = document.get_djvm_nav();
    return !nav || nav->getBookMarkCount() <= 0;
}

int get_bookmarks_num(const DJVU::DjVuDocument& document) {
    GP<DjVmNav> nav = document.get_djvm_nav();
    return nav ? nav->getBookMarkCount() : 0;
}

bool get_bookmark_info(const DJVU::DjVuDocument& document, int i, int& nChild, DJVU::GUTF8String& title,
                       DJVU::GUTF8String& url) {
    GP<DjVmNav> nav = document.get_djvm_nav();
    GP<DjVmNav::DjVuBookMark> entry;
    if (!nav || i < 0 || !nav->getBookMark(entry, i) || !entry) return false;
    nChild = entry->count;
    title = entry->displayname;
    url = entry->url;
    return true;
}

// The library's list can be walked in one pass only by its own encoder: the
// entries are taken from the outline chunk it makes, read field by field as
// the library reads that chunk from a file.
std::vector<OutlineEntryRead> get_all_bookmarks(const DJVU::DjVuDocument& document) {
    std::vector<OutlineEntryRead> entries;
    GP<DjVmNav> nav = document.get_djvm_nav();
    if (!nav || nav->getBookMarkCount() <= 0) return entries;
    const GP<ByteStream> chunk = ByteStream::create();
    nav->encode(chunk);
    chunk->seek(0);
    const GP<ByteStream> in = DJVU::BSByteStream::create(chunk);
    const int count = static_cast<int>(in->read16());
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        OutlineEntryRead entry;
        const unsigned low = in->read8();
        entry.nChild = static_cast<int>((in->read8() << 8) | low);
        entry.stored.title = ReadText(*in, in->read16());
        entry.stored.url = ReadText(*in, in->read24());
        entries.push_back(std::move(entry));
    }
    return entries;
}

void insert_bookmark(DJVU::DjVuDocEditor& editor, int nChild, DJVU::GUTF8String title, DJVU::GUTF8String url) {
    const auto count = static_cast<unsigned short>(nChild & 0xFFFF);
    GP<DjVmNav::DjVuBookMark> entry = DjVmNav::DjVuBookMark::create(count, title, url);
    if (!editor.get_djvm_nav()) editor.set_djvm_nav(DjVmNav::create());
    editor.get_djvm_nav()->append(entry);
}
