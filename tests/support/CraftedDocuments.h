#pragma once
// Documents whose components name each other in ways no tool writes: ids,
// names and titles chosen freely, and include chunks of any bytes. Made
// from the two-page sample whose pages take their shapes from a shared
// dictionary, so that the library follows a page's includes as it decodes
// the page; bundles through the library's own document model.

#include <string>
#include <vector>

struct CraftedComponent {
    std::string id;
    std::string name;   // the file name it is saved under; empty: the id
    std::string title;  // empty: the id
    // A page's include chunks (in place of the sample page's one, which
    // names the dictionary); for the dictionary, none.
    std::vector<std::string> includes;
    bool dictionary = false;  // the sample's shared dictionary rather than its first page
    bool included = false;    // listed as a component that pages include, not as a page
    // In a bundle, when set: the directory puts this component at the start
    // of the bytes of the component of that id (its own size kept), as a
    // damaged directory may; it reads that one's include chunks as its own.
    std::string bytesOf;
    // When set: the component's bytes, in place of the sample's.
    std::string bytes = {};
};

// A document of these components, bundled at `path`; or indirect, the
// index at `path` and each component in the file of its name beside it.
// False (with a test failure added) when it cannot be made.
bool MakeCraftedDocument(const std::string& path, const std::vector<CraftedComponent>& components, bool indirect);

// A chunk added to a crafted page after the sample page's own: its id and bytes.
struct CraftedChunk {
    std::string id;
    std::string bytes;
};

// A file of one IFF form of that kind ("DJVU" for a page, "PM44" for a
// photo) holding these chunks.
std::string CraftedForm(const std::string& form, const std::vector<CraftedChunk>& chunks);
// The page information (INFO) of a page of that size.
std::string PageInformation(unsigned width, unsigned height);
// The first slice of a grey IW44 layer (BG44, PM44 ...) that declares a
// picture of that size and codes nothing: the library makes the picture's
// blocks from the declared size alone.
std::string FirstSliceDeclaring(unsigned width, unsigned height);

// The bytes of a page component with these include chunks, as written by
// MakeCraftedDocument, and these chunks after the page's own.
std::string CraftedPage(const std::vector<std::string>& includes, const std::vector<CraftedChunk>& added = {});

// Rewrites the directory of the bundle at `path` so that it gives the
// component `id` the size 0, the other components' bytes kept where they are.
bool GiveSizeZero(const std::string& path, const std::string& id);

// A DjVu header of `form` ("DJVU", "DJVM") at `path` followed by 64 MiB of
// zero bytes, which take no disk. False when the file cannot be made.
bool MakeZeroFilledDocument(const std::string& path, const std::string& form);

// One outline entry as an outline chunk (NAVM) holds it.
struct CraftedOutlineEntry {
    unsigned nChild = 0;
    std::string title;
    std::string url;
    // When not -1: the target's length as the chunk states it, whatever `url` holds.
    long statedUrlLength = -1;
};

// The decoded bytes of an outline chunk that states `count` entries and holds these.
std::string DecodedOutline(unsigned count, const std::vector<CraftedOutlineEntry>& entries);
// An outline chunk's bytes that decode to `decoded`, made by the library's encoder.
std::string CompressedOutline(const std::string& decoded);
// The two-page sample bundle with `chunk` as its outline chunk, right after
// its directory as the library writes it, at `path`. False (with a test
// failure added) when it cannot be made.
bool MakeBundleWithOutlineChunk(const std::string& path, const std::string& chunk);
