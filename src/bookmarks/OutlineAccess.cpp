#include "bookmarks/OutlineAccess.h"

#include <ByteStream.h>
#include <DataPool.h>
#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <DjVuDocument.h>
#include <GException.h>

#include <mutex>

#include "djvuguard/LibraryFilesLock.h"
#include "djvuguard/OutlineChunk.h"

using DJVU::ByteStream;
using DJVU::DjVmNav;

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

// Every entry in one pass: the library's list gives an entry only by counting
// from its first (the square of the count for all of them), so the entries
// are read from the outline chunk that the library decoded into it,
// through the library's own pool of the document's bytes (a read of the
// document's files, so under their lock), with the bound its open was
// checked against.
std::vector<OutlineEntryRead> get_all_bookmarks(const DJVU::DjVuDocument& document) {
    std::vector<OutlineEntryRead> entries;
    GP<DjVmNav> nav = document.get_djvm_nav();
    if (!nav || nav->getBookMarkCount() <= 0) return entries;
    const GP<DJVU::DataPool> pool = document.get_init_data_pool();
    if (!pool) G_THROW(ByteStream::EndOfFile);
    outline_chunk::Reading reading;
    {
        const std::lock_guard<std::mutex> files(LibraryFilesLock());
        const GP<ByteStream> chunk = outline_chunk::Find(pool->get_stream());
        if (!chunk) G_THROW(ByteStream::EndOfFile);
        reading = outline_chunk::Read(chunk, outline_chunk::Texts::Keep);
    }
    // Also when the file under the document's name is no longer the one the library read.
    if (reading.verdict != outline_chunk::Verdict::Read ||
        reading.entries.size() != static_cast<size_t>(nav->getBookMarkCount()))
        G_THROW("The document's outline chunk is not the outline the library read");
    entries.reserve(reading.entries.size());
    for (outline_chunk::Entry& read : reading.entries)
        entries.push_back(OutlineEntryRead{read.nChild, StoredOutlineEntry{std::move(read.title), std::move(read.url)}});
    return entries;
}

void insert_bookmark(DJVU::DjVuDocEditor& editor, int nChild, DJVU::GUTF8String title, DJVU::GUTF8String url) {
    const auto count = static_cast<unsigned short>(nChild & 0xFFFF);
    GP<DjVmNav::DjVuBookMark> entry = DjVmNav::DjVuBookMark::create(count, title, url);
    if (!editor.get_djvm_nav()) editor.set_djvm_nav(DjVmNav::create());
    editor.get_djvm_nav()->append(entry);
}
