#pragma once
// What the document check reads of a component's chunks and of a bundle's
// directory, read as the library's own readers read them, and held against
// the bounds of the document envelope.

#include <GSmartPointer.h>
#include <GString.h>

#include <optional>
#include <vector>

#include "djvuguard/LayerHeaders.h"

namespace DJVU {
class ByteStream;
}

// What a component declares of its pictures: the size of its page, the
// widest and the tallest of its layers, and whether one of them is a JPEG.
struct ComponentPictures {
    std::optional<DeclaredSize> page;
    DeclaredSize largestLayer;
    bool holdsJpeg = false;
};

// The names in the include chunks of the component whose bytes `bytes`
// gives, in the order of its chunks, as the library takes them (empty and
// malformed names, which it does not look up, left out), and what it
// declares of its pictures into `pictures`; nothing when the component is
// outside the envelope: too many chunks or include chunks, a page or
// picture too large, a JPEG layer whose size cannot be read, an index of
// too many pages.
std::optional<std::vector<DJVU::GUTF8String>> IncludedNamesInside(const GP<DJVU::ByteStream>& bytes,
                                                                  ComponentPictures* pictures);

// Whether the directory chunk (DIRM) that `chunk` gives decodes to no more
// than the envelope allows; one that does not decode is left to the library.
bool DirectoryIsInside(const GP<DJVU::ByteStream>& chunk);
