// The document check's own work on a file that is no document.

#include <gtest/gtest.h>

#include <DjVuDocument.h>
#include <GURL.h>

#include <chrono>
#include <string>

#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"
#include "viewer/DocumentFiles.h"
#include "viewer/LibraryThreadWatch.h"

namespace {

DJVU::GURL UrlOf(const std::string& path) { return DJVU::GURL::Filename::UTF8(path.c_str()); }

// The check before the open and for every page the library then has; the
// bytes it read, or -1 when it refused before the open. The library's
// threads for the document end before it is released, as in the view.
long long BytesTheCheckReads(const std::string& path) {
    const std::shared_ptr<DocumentCheck> check = DocumentCheck::BeforeOpen(path, UrlOf(path));
    if (!check) return -1;
    const GP<LibraryThreadWatch> threads = LibraryThreadWatch::create();
    const GP<DJVU::DjVuDocument> document = DJVU::DjVuDocument::create_wait(UrlOf(path), threads->Port());
    if (!document) return -1;
    if (document->wait_for_complete_init() && document->is_init_ok())
        for (int page = 0; page < document->get_pages_num(); ++page) check->PageIsSafe(*document, page);
    threads->StopAndWait(*document, {}, std::chrono::seconds(10));
    return static_cast<long long>(check->BytesRead());
}

}  // namespace

// 64 MiB of zero bytes after a DjVu header, which take no disk: the check
// stops where the library's own reader stops, at the first chunk, and
// reads no more of it than of a small document.
TEST(DocumentCheck, AZeroFilledFileCostsNoMoreThanASmallDocument) {
    const long long small = BytesTheCheckReads(fixtures::SampleDocument("lizard2002.djvu"));
    ASSERT_GT(small, 0);
    const std::string folder = fixtures::FreshTestFolder("check-zeros");
    for (const char* form : {"DJVU", "DJVM"}) {
        SCOPED_TRACE(form);
        const std::string path = folder + "/zeros-" + form + ".djvu";
        ASSERT_TRUE(MakeZeroFilledDocument(path, form));
        const long long read = BytesTheCheckReads(path);
        EXPECT_GE(read, 0);
        EXPECT_LE(read, small);
    }
}
