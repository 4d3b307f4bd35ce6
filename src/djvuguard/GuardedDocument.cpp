#include "djvuguard/GuardedDocument.h"

#include <DjVmDir.h>
#include <GURL.h>

#include "djvuguard/DocumentFiles.h"

GP<DJVU::DjVuDocument> GuardedDocument::CreateWait(const std::shared_ptr<DocumentCheck>& check,
                                                   const GP<DJVU::DjVuPort>& port) {
    auto* document = new GuardedDocument(check);
    const GP<DJVU::DjVuDocument> held = document;
    document->start_init(check->DocumentUrl(), port);
    document->wait_for_complete_init();
    return held;
}

GP<DJVU::DataPool> GuardedDocument::request_data(const DJVU::DjVuPort* source, const DJVU::GURL& url) {
    if (!ReadsAFileOfItsOwn(url)) return DjVuDocument::request_data(source, url);
    return m_check->ComponentBytesForLibrary(url);
}

bool GuardedDocument::ReadsAFileOfItsOwn(const DJVU::GURL& url) const {
    // The document's own file, and the names the library invents for pages
    // it does not know yet, are the library's.
    if (url == get_init_url() || !url.is_local_file_url()) return false;
    if (!(get_doc_flags() & DOC_TYPE_KNOWN)) return true;
    switch (get_doc_type()) {
    case BUNDLED:
    case OLD_BUNDLED:
        // Parts of the document's file.
        return false;
    case INDIRECT:
        // A name outside the directory, which the library refuses.
        return !(get_doc_flags() & DOC_DIR_KNOWN) || get_djvm_dir()->id_to_file(url.fname());
    default:
        return true;
    }
}
