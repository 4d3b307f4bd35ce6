#pragma once
// The size a page's chunk declares for the page or for a picture layer of
// it, read from the chunk's header where the library's decoder takes it:
// the page information; an IW44 layer's first slice; an MMR mask's header;
// a JPEG layer's frame header, after the segments before it, as libjpeg
// finds it.

#include <GString.h>

#include <optional>

namespace DJVU {
class ByteStream;
}

struct DeclaredSize {
    unsigned width = 0;
    unsigned height = 0;
};

// Whether the library hands a chunk of this id to libjpeg as it decodes the page.
bool IsJpegLayer(const DJVU::GUTF8String& id);

// What a chunk declares, read from its start: nothing for a chunk that
// declares no size, or one too short or malformed for its decoder to reach
// the size (which then fails before it decodes anything).
std::optional<DeclaredSize> PageSizeDeclared(const DJVU::GUTF8String& id, DJVU::ByteStream& chunk);
std::optional<DeclaredSize> LayerSizeDeclared(const DJVU::GUTF8String& id, DJVU::ByteStream& chunk);
