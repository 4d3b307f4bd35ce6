#pragma once
// The bounds that a document must keep before the DjVu library is given it.
// The library trusts what it reads: sizes, counts and nesting it finds in a
// file drive its recursion, its allocations and loops of its own that grow
// faster than the file. Real documents stay far inside each bound below; a
// document outside one is refused as a damaged one is.

#include <cstdint>

namespace envelope {

// The outline (NAVM) as decoded: real outlines of long books hold a few
// thousand entries of well under a hundred bytes, a few hundred KiB in all.
// The library holds the whole decoded outline as strings, so the decoded
// size bounds its memory.
constexpr uint64_t kMaxOutlineBytes = 16u << 20;

}  // namespace envelope
