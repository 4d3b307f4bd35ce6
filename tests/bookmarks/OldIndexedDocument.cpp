/*
 * Builds a test document of the oldest multi-page kind. MakeOldIndexedDocument writes each page as
 * its own one-page file and gathers their names one per line. It then rewrites the first page
 * through PageHoldingTheList, which copies every chunk of that page's FORM:DJVU and inserts an
 * NDIR chunk holding the list right after INFO. Any failure ends with an empty path.
 */
#include "bookmarks/OldIndexedDocument.h"

#include <gtest/gtest.h>

#include <ByteStream.h>
#include <IFFByteStream.h>

#include "support/DjvuFixtures.h"

namespace {

// The page's chunks with the list of pages after its INFO chunk, where the
// library looks for it.
std::string PageHoldingTheList(const std::string& page, const std::string& list) {
    const GP<DJVU::ByteStream> out = DJVU::ByteStream::create();
    {
        const GP<DJVU::IFFByteStream> in = DJVU::IFFByteStream::create(DJVU::ByteStream::create(page.data(), page.size()));
        const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(out);
        DJVU::GUTF8String chunk;
        // A page whose first chunk is not FORM:DJVU gives an empty string, which the caller treats
        // as failure.
        if (!in->get_chunk(chunk) || chunk != "FORM:DJVU") return std::string();
        iff->put_chunk(chunk, true);
        // Each chunk is copied with its data; a page without INFO gets no NDIR chunk.
        for (; in->get_chunk(chunk); in->close_chunk()) {
            iff->put_chunk(chunk);
            iff->copy(*in->get_bytestream());
            iff->close_chunk();
            if (chunk == "INFO") {
                iff->put_chunk("NDIR");
                iff->get_bytestream()->writall(list.data(), list.size());
                iff->close_chunk();
            }
        }
        // Closes the FORM:DJVU opened before the loop.
        iff->close_chunk();
    }
    const DJVU::TArray<char> data = out->get_data();
    return std::string(static_cast<const char*>(data), data.size());
}

}  // namespace

std::string MakeOldIndexedDocument(const std::string& folder, int pages) {
    std::string list;
    for (int i = 1; i <= pages; ++i) {
        const std::string name = "p" + std::to_string(i) + ".djvu";
        if (!fixtures::MakeDjvuDocument(folder + "/" + name, {1, ""})) return std::string();
        // The names are relative to the folder, so the list points at the files beside the first
        // page.
        list += name + "\n";
    }
    const std::string first = folder + "/p1.djvu";
    const std::string bytes = PageHoldingTheList(fixtures::ReadFileBytes(first), list);
    EXPECT_FALSE(bytes.empty()) << first;
    // The first page keeps its plain bytes when the list cannot be added.
    if (bytes.empty()) return std::string();
    fixtures::WriteFileBytes(first, bytes);
    return first;
}
