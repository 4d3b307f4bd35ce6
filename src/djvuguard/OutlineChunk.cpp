#include "djvuguard/OutlineChunk.h"

#include <BSByteStream.h>
#include <ByteStream.h>
#include <GException.h>
#include <GString.h>
#include <IFFByteStream.h>

#include <algorithm>

using DJVU::ByteStream;

namespace outline_chunk {

namespace {

// Texts are read in pieces of this size, so that what is held grows with
// the bytes the chunk has rather than with the length it states.
constexpr size_t kPiece = 64 * 1024;

// `length` bytes of text, or those up to the stream's end, as the library
// reads a text; kept in `text` unless it is null.
void ReadText(ByteStream& in, uint32_t length, std::string* text) {
    char skipped[4096];
    for (size_t done = 0; done < length;) {
        const size_t want = std::min<size_t>(length - done, text ? kPiece : sizeof skipped);
        size_t got;
        if (text) {
            text->resize(done + want);
            got = in.read(&(*text)[done], want);
            text->resize(done + got);
        } else {
            got = in.read(skipped, want);
        }
        if (got < want) return;  // the decoder stops short only at the end
        done += got;
    }
}

}  // namespace

Reading Read(const GP<ByteStream>& chunk, Texts texts, uint64_t maxDecodedBytes) {
    Reading reading;
    const bool keep = texts == Texts::Keep;
    try {
        const GP<ByteStream> in = DJVU::BSByteStream::create(chunk);
        const unsigned count = in->read16();
        uint64_t decoded = 2;
        for (unsigned i = 0; i < count; ++i) {
            Entry entry;
            const unsigned low = in->read8();
            entry.nChild = static_cast<int>((in->read8() << 8) | low);
            const unsigned titleLength = in->read16();
            decoded += 4 + titleLength;
            if (decoded > maxDecodedBytes) return Reading{Verdict::TooLarge, {}};
            ReadText(*in, titleLength, keep ? &entry.title : nullptr);
            const unsigned urlLength = in->read24();
            decoded += 3 + urlLength;
            if (decoded > maxDecodedBytes) return Reading{Verdict::TooLarge, {}};
            ReadText(*in, urlLength, keep ? &entry.url : nullptr);
            if (keep) reading.entries.push_back(std::move(entry));
        }
    } catch (const DJVU::GException&) {
        return Reading{Verdict::Malformed, {}};
    }
    return reading;
}

GP<ByteStream> Find(const GP<ByteStream>& document) {
    const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(document);
    DJVU::GUTF8String id;
    if (!iff->get_chunk(id) || id != "FORM:DJVM") return nullptr;
    iff->get_chunk(id);
    if (id != "DIRM") return nullptr;
    iff->close_chunk();
    if (!iff->get_chunk(id) || id != "NAVM") return nullptr;
    return iff->get_bytestream();
}

bool DocumentOutlineFits(const GP<ByteStream>& document) {
    GP<ByteStream> chunk;
    try {
        chunk = Find(document);
    } catch (const DJVU::GException&) {
        return true;
    }
    return !chunk || Read(chunk, Texts::Skip).verdict == Verdict::Read;
}

}  // namespace outline_chunk
