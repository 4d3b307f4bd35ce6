#include "bookmarks/OutlineAccess.h"

#include <DjVmNav.h>
#include <DjVuDocEditor.h>
#include <DjVuDocument.h>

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

void insert_bookmark(DJVU::DjVuDocEditor& editor, int nChild, DJVU::GUTF8String title, DJVU::GUTF8String url) {
    const auto count = static_cast<unsigned short>(nChild & 0xFFFF);
    GP<DjVmNav::DjVuBookMark> entry = DjVmNav::DjVuBookMark::create(count, title, url);
    if (!editor.get_djvm_nav()) editor.set_djvm_nav(DjVmNav::create());
    editor.get_djvm_nav()->append(entry);
}
