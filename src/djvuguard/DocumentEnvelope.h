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

// The directory (DIRM) as decoded: sizes, flags, ids, names and titles of
// every component. A book of 3,000 pages with titles takes well under
// 100 KiB (and the count of components is 16 bits). The library gathers
// the decoded names by growing one array a KiB at a time, which costs the
// square of their size.
constexpr uint64_t kMaxDirectoryBytes = 1u << 20;

// Levels of include chunks below a page: real pages include a shared
// dictionary or annotation, which rarely include anything again. The
// library follows each level in about eleven nested calls of its own, on
// the stack of whichever thread asks for the page.
constexpr int kMaxIncludeDepth = 16;

// Include paths from one page, the page itself counted: every path, not
// every component, since the library's picture getters walk each path
// anew. Real pages have two or three.
constexpr uint64_t kMaxIncludePaths = 256;

// Include chunks in one component: real ones have one or two.
constexpr int kMaxIncludeChunks = 64;

// Chunks in one component: a page holds its information, text, annotation,
// a mask and a few slices of each layer, a few dozen at most. The library
// looks its chunks up by counting from the first, the square of their count.
constexpr int kMaxChunks = 1024;

// Bytes of a component's file of its own (an indirect document's page or
// dictionary, a file that a page beside it includes): the library is given
// them in memory rather than the file's name. A page scanned at 600 dpi in
// colour takes a few MB; the library's pools count their bytes in int.
constexpr uint64_t kMaxComponentFileBytes = 256u << 20;

// Pages named by the index of a document of the oldest indexed kind: the
// library checks each name against all before it, the square of their count.
// Those documents are of short books; bundles hold the long ones.
constexpr int kMaxIndexedPages = 10000;

// Pixels of a page or a picture in it (page information, IW44 layers, MMR
// masks), each side rounded up to 32 as the wavelet coder's blocks round
// it. The library counts an IW44 picture's pixels in int: its count of
// blocks, (unsigned)(bw*bh)/1024 in IW44Image::Map, wraps to none from
// 65,505 pixels a side (2^32 once rounded), and its renderer then reads
// blocks it never made (Block::write_liftblock from Map::image); from 2^31
// the products overflow int, and the whole-picture paths (Map::image,
// GPixmap::init, GBitmap::init) throw. Below those, the blocks and the
// decoding of a picture declared that large cost a few bytes and a few
// nanoseconds a pixel whatever the file holds: 2^30 keeps a page at the
// bound shown in under two seconds and 250 MB. A page of 20,000 by 20,000
// pixels (1,200 dpi on 16 inches) is 0.4 * 2^30.
constexpr uint64_t kMaxPicturePixels = 1ull << 30;

// Pixels of a page's IW44 foreground (FG44), rounded the same way. The
// library turns the foreground whole into a pixmap as it decodes the page
// (DjVuFile's FG44 branch calls get_pixmap() for all of it), at about five
// bytes a pixel on the way, where a background is rendered only as far as
// it is shown: a foreground declared at the picture bound takes 5 GB.
// Foregrounds hold a page's colours at a twelfth or so of its resolution;
// that of a 20,000 by 20,000 page at a fifth is 16 million pixels.
constexpr uint64_t kMaxForegroundPixels = 1ull << 24;

// Pixels of a JPEG layer (BGjp, FGjp) as its frame header declares them.
// The library decodes a JPEG layer whole as it decodes the page, through
// libjpeg, at about six bytes a pixel (its rows gathered in memory, then
// copied into a picture), and cannot be stopped there; libjpeg fills a
// picture with grey where the data run out, so a few bytes declare any size
// up to 65,500 a side. A layer at the bound takes 400 MB; a background of
// A4 at 600 dpi is 35 million pixels (213 MB).
constexpr uint64_t kMaxJpegPixels = 1ull << 26;

}  // namespace envelope
