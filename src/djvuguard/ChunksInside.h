#pragma once
// What the document check reads of a component's chunks and of a bundle's
// directory, read as the library's own readers read them, and held against
// the bounds of the document envelope.

#include <GSmartPointer.h>
#include <GString.h>

#include <optional>
#include <vector>

namespace DJVU {
class ByteStream;
}

// The names in the include chunks of the component whose bytes `bytes`
// gives, in the order of its chunks, as the library takes them (empty and
// malformed names, which it does not look up, left out); nothing when the
// component is outside the envelope: too many chunks or include chunks, a
// page or picture too large, an index of too many pages.
std::optional<std::vector<DJVU::GUTF8String>> IncludedNamesInside(const GP<DJVU::ByteStream>& bytes);

// Whether the directory chunk (DIRM) that `chunk` gives decodes to no more
// than the envelope allows; one that does not decode is left to the library.
bool DirectoryIsInside(const GP<DJVU::ByteStream>& chunk);
