#include "djvuguard/ChunksInside.h"

#include <BSByteStream.h>
#include <ByteStream.h>
#include <GException.h>
#include <IFFByteStream.h>

#include <algorithm>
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

// The size a chunk declares for its page or a picture, where the library
// takes it from, held against the envelope; noted in `pictures`. libjpeg
// reads a JPEG layer whose size the check cannot find in ways the check
// cannot answer for.
bool PictureIsInside(const GUTF8String& id, DJVU::ByteStream& chunk, ComponentPictures* pictures) {
    if (id == "INFO") {
        const std::optional<DeclaredSize> page = PageSizeDeclared(id, chunk);
        if (!page) return true;
        // The library refuses a second one.
        if (!pictures->page) pictures->page = page;
        return PixelsAreInside(page->width, page->height, envelope::kMaxPicturePixels);
    }
    const bool jpeg = IsJpegLayer(id);
    pictures->holdsJpeg = pictures->holdsJpeg || jpeg;
    const std::optional<DeclaredSize> layer = LayerSizeDeclared(id, chunk);
    if (!layer) return !jpeg;
    pictures->largestLayer.width = std::max(pictures->largestLayer.width, layer->width);
    pictures->largestLayer.height = std::max(pictures->largestLayer.height, layer->height);
    if (jpeg) return static_cast<uint64_t>(layer->width) * layer->height <= envelope::kMaxJpegPixels;
    const uint64_t bound = id == "FG44" ? envelope::kMaxForegroundPixels : envelope::kMaxPicturePixels;
    return PixelsAreInside(layer->width, layer->height, bound);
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

std::optional<std::vector<GUTF8String>> IncludedNamesInside(const GP<DJVU::ByteStream>& bytes,
                                                            ComponentPictures* pictures) {
    *pictures = ComponentPictures();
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
            } else if (!PictureIsInside(id, *iff->get_bytestream(), pictures)) {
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
