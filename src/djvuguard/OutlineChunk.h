#pragma once
// A document's outline chunk (NAVM) read as the DjVu library reads it, with
// its decoded size bounded before any of it is held. The library decodes
// the chunk whole as it opens a bundle or an index and allocates every text
// at the length the chunk states for it: a chunk of a few KB can state
// hundreds of MB.
//
// The chunk, once decoded: a 16-bit count of entries, then per entry its
// child count (16 bits, low byte first), a 16-bit title length and the
// title, a 24-bit target length and the target.

#include <GSmartPointer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "djvuguard/DocumentEnvelope.h"

namespace DJVU {
class ByteStream;
}

namespace outline_chunk {

struct Entry {
    int nChild = 0;
    std::string title;  // as stored, UTF-8
    std::string url;
};

enum class Verdict {
    Read,
    TooLarge,   // its decoded size, as the chunk states it, passes the bound
    Malformed,  // the library fails on it too: it ends early or does not decode
};

enum class Texts { Keep, Skip };

struct Reading {
    Verdict verdict = Verdict::Read;
    std::vector<Entry> entries;  // with Texts::Keep, when read
};

// The chunk's own bytes (as the library's IFF reader gives a chunk). A chunk
// that the library reads is read the same: the target of the last entry
// ends where the chunk does, bytes after the last entry are ignored. The
// decoded size counts every length as stated, since the library allocates
// that much; reading stops as soon as it would pass `maxDecodedBytes`.
// With Texts::Skip nothing is held, for a check of the bound alone.
Reading Read(const GP<DJVU::ByteStream>& chunk, Texts texts, uint64_t maxDecodedBytes = envelope::kMaxOutlineBytes);

// The outline chunk of a document (a stream of its whole file) where the
// library's open looks for it: the chunk right after the directory of a
// FORM:DJVM, when it has bytes. Null when there is none; raises the
// library's errors when the file's chunks cannot be read that far.
GP<DJVU::ByteStream> Find(const GP<DJVU::ByteStream>& document);

// Before the library opens the document: false when it has an outline
// chunk outside the bound or one the library fails on. A file whose chunks
// cannot be read that far is left to the library, which refuses it.
bool DocumentOutlineFits(const GP<DJVU::ByteStream>& document);

}  // namespace outline_chunk
