#include "djvuguard/ChunksInside.h"

#include <BSByteStream.h>
#include <ByteStream.h>
#include <GException.h>
#include <IFFByteStream.h>

#include <cstring>
#include <string>

#include "djvuguard/DocumentEnvelope.h"

using DJVU::GUTF8String;

namespace {

// The library reads an include chunk's text whole and then strips it in
// steps that each copy it; no name is anywhere near this long.
constexpr int kMaxIncludeBytes = 16 * 1024;

// An include chunk's text as the library makes it a name: read whole in
// pieces, then the line feeds at both ends stripped, one by one.
GUTF8String IncludedName(DJVU::ByteStream& chunk) {
    GUTF8String text;
    char buffer[1024];
    int length;
    while ((length = static_cast<int>(chunk.read(buffer, sizeof buffer)))) text += GUTF8String(buffer, length);
    while (text.length() && text[0] == '\n') text = text.substr(1, static_cast<unsigned int>(-1));
    while (text.length() > 0 && text[static_cast<int>(text.length()) - 1] == '\n') text.setat(text.length() - 1, 0);
    return text;
}

// A name the library refuses to look up.
bool IsMalformedName(const GUTF8String& name) {
    return std::strchr(name, '/') || std::strchr(name, '\\') || std::strchr(name, ':');
}

bool PixelsAreInside(unsigned width, unsigned height, uint64_t bound) {
    const uint64_t blocksWide = (static_cast<uint64_t>(width) + 31) / 32;
    const uint64_t blocksHigh = (static_cast<uint64_t>(height) + 31) / 32;
    return blocksWide * blocksHigh * 32 * 32 <= bound;
}

// The first `count` bytes of a chunk, fewer where it ends.
std::string Head(DJVU::ByteStream& chunk, size_t count) {
    std::string head(count, '\0');
    head.resize(chunk.readall(&head[0], count));
    return head;
}

unsigned Big16(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// The size a chunk gives its page or picture, where the library takes it
// from: the page information; an IW44 layer's first slices; an MMR mask.
bool PictureIsInside(const GUTF8String& id, DJVU::ByteStream& chunk) {
    if (id == "INFO") {
        const std::string head = Head(chunk, 4);
        return head.size() < 4 || PixelsAreInside(Big16(head, 0), Big16(head, 2), envelope::kMaxPicturePixels);
    }
    if (id == "BG44" || id == "FG44" || id == "BM44" || id == "PM44") {
        // Serial, slices; for the first serial: version, width, height.
        const std::string head = Head(chunk, 8);
        const uint64_t bound = id == "FG44" ? envelope::kMaxForegroundPixels : envelope::kMaxPicturePixels;
        return head.size() < 8 || head[0] != 0 || PixelsAreInside(Big16(head, 4), Big16(head, 6), bound);
    }
    if (id == "Smmr") {
        const std::string head = Head(chunk, 8);
        return head.size() < 8 || PixelsAreInside(Big16(head, 4), Big16(head, 6), envelope::kMaxPicturePixels);
    }
    return true;
}

// The pages an old index names, one a line as the library reads them.
bool IndexIsInside(DJVU::ByteStream& chunk) {
    int names = 0;
    bool inName = false;
    char buffer[4096];
    while (const size_t length = chunk.read(buffer, sizeof buffer)) {
        for (size_t i = 0; i < length; ++i) {
            if (buffer[i] == '\n') {
                inName = false;
            } else if (!inName) {
                inName = true;
                if (++names > envelope::kMaxIndexedPages) return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<GUTF8String>> IncludedNamesInside(const GP<DJVU::ByteStream>& bytes) {
    std::vector<GUTF8String> names;
    int chunks = 0;
    int includes = 0;
    try {
        const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(bytes);
        GUTF8String id;
        if (!iff->get_chunk(id)) return names;
        // The library's readers stop at a chunk of no bytes, as at the end.
        while (const int chunkSize = iff->get_chunk(id)) {
            if (++chunks > envelope::kMaxChunks) return std::nullopt;
            if (id == "INCL") {
                if (++includes > envelope::kMaxIncludeChunks || chunkSize > kMaxIncludeBytes) return std::nullopt;
                const GUTF8String name = IncludedName(*iff->get_bytestream());
                if (name.length() > 0 && !IsMalformedName(name)) names.push_back(name);
            } else if (id == "NDIR") {
                if (!IndexIsInside(*iff->get_bytestream())) return std::nullopt;
            } else if (!PictureIsInside(id, *iff->get_bytestream())) {
                return std::nullopt;
            }
            iff->seek_close_chunk();
        }
    } catch (const DJVU::GException&) {
        // The library's reader stops there too, at a chunk it cannot read.
    }
    return names;
}

bool DirectoryIsInside(const GP<DJVU::ByteStream>& chunk) {
    try {
        // Version (its top bit: bundled), count; a bundle's offsets (and,
        // in the first version, sizes) before the compressed part.
        const int version = chunk->read8();
        const int files = chunk->read16();
        if (version & 0x80) {
            // A chunk's stream reads forward only.
            std::string offsets(static_cast<size_t>(files) * ((version & 0x7f) == 0 ? 7 : 4), '\0');
            if (chunk->readall(&offsets[0], offsets.size()) != offsets.size()) return true;
        }
        const GP<DJVU::ByteStream> decoded = DJVU::BSByteStream::create(chunk);
        uint64_t size = 0;
        char buffer[64 * 1024];
        while (const size_t length = decoded->read(buffer, sizeof buffer))
            if ((size += length) > envelope::kMaxDirectoryBytes) return false;
    } catch (const DJVU::GException&) {
    }
    return true;
}
