#pragma once
// The library's document whose components' files of their own the check
// reads for it: each time the library is to read one, it is given the bytes
// that the check reads from the file, when the file is still one the check
// allows, and never the file's name (see ComponentFile.h).

#include <DjVuDocument.h>

#include <memory>

class DocumentCheck;

class GuardedDocument : public DJVU::DjVuDocument {
public:
    // The document that `check` was made for before the open, opened
    // through `port` as DjVuDocument::create_wait opens it.
    static GP<DJVU::DjVuDocument> CreateWait(const std::shared_ptr<DocumentCheck>& check,
                                             const GP<DJVU::DjVuPort>& port);

    GP<DJVU::DataPool> request_data(const DJVU::DjVuPort* source, const DJVU::GURL& url) override;

private:
    explicit GuardedDocument(std::shared_ptr<DocumentCheck> check) : m_check(std::move(check)) {}
    // Whether the library reads the component at `url` from a file of its
    // own, rather than from the document's file or from nowhere.
    bool ReadsAFileOfItsOwn(const DJVU::GURL& url) const;

    const std::shared_ptr<DocumentCheck> m_check;
};
