// The bounded reader of outline chunks, on chunks made with the library's
// encoder: what the library reads is read the same, what it fails on is
// refused, and an outline whose stated size passes the bound is refused
// before it is held, whether or not the library would read it.

#include <gtest/gtest.h>

#include <ByteStream.h>
#include <DjVmNav.h>
#include <GException.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/OutlineChunk.h"

using outline_chunk::Verdict;

namespace {

constexpr uint64_t kBound = envelope::kMaxOutlineBytes;
// Count, then per entry child count, title length and target length.
constexpr long kFixedBytes = 2 + 2 + 2 + 3;

using Entries = std::vector<std::tuple<int, std::string, std::string>>;

struct ChunkCase {
    const char* what;
    std::string chunk;
    uint64_t bound;
    Verdict verdict;
    Entries entries;  // when read
};

GP<DJVU::ByteStream> StreamOf(const std::string& bytes) { return DJVU::ByteStream::create(bytes.data(), bytes.size()); }

std::string Chunk(unsigned count, const std::vector<CraftedOutlineEntry>& entries) {
    return CompressedOutline(DecodedOutline(count, entries));
}

const std::vector<CraftedOutlineEntry> kIntact = {
    {2, "Глава 1", "#1"}, {0, "Раздел", "#p0002.djvu"}, {0, "", ""}, {300, "Wide", "https://example.org/"}};

// 40 titles of 4 KiB under a bound of 64 KiB: the library would hold them all.
std::vector<CraftedOutlineEntry> Bomb() {
    std::vector<CraftedOutlineEntry> entries;
    for (int i = 0; i < 40; ++i) entries.push_back({0, std::string(4096, static_cast<char>('a' + i % 26)), "#1"});
    return entries;
}

// One entry whose target states `length` bytes and holds none: the library
// allocates them all and reads the chunk without complaint.
std::string StatedTarget(long length) { return Chunk(1, {{0, "", "", length}}); }

Entries EntriesOf(const std::vector<CraftedOutlineEntry>& crafted) {
    Entries entries;
    for (const CraftedOutlineEntry& entry : crafted) entries.emplace_back(entry.nChild, entry.title, entry.url);
    return entries;
}

std::vector<ChunkCase> Cases() {
    const std::string intact = DecodedOutline(4, kIntact);
    return {
        {"an intact outline: nested, Cyrillic, a child count above 255, empty texts", CompressedOutline(intact), kBound,
         Verdict::Read, EntriesOf(kIntact)},
        {"no entries", Chunk(0, {}), kBound, Verdict::Read, {}},
        {"bytes after the last entry", CompressedOutline(DecodedOutline(1, {{0, "A", "#1"}}) + "more"), kBound,
         Verdict::Read, {{0, "A", "#1"}}},
        {"ending inside the last target: as far as it goes", Chunk(2, {{0, "A", "#1"}, {0, "B", "#2", 1000}}), kBound,
         Verdict::Read, {{0, "A", "#1"}, {0, "B", "#2"}}},
        {"an outline bomb", Chunk(40, Bomb()), 64 * 1024, Verdict::TooLarge, {}},
        {"stating exactly the bound", StatedTarget(static_cast<long>(kBound) - kFixedBytes), kBound, Verdict::Read,
         {{0, "", ""}}},
        {"stating one byte past the bound", StatedTarget(static_cast<long>(kBound) - kFixedBytes + 1), kBound,
         Verdict::TooLarge, {}},
        {"ending before an entry it counts", Chunk(2, {{0, "A", "#1"}}), kBound, Verdict::Malformed, {}},
        {"ending inside a title", CompressedOutline(intact.substr(0, 2 + 4 + 5)), kBound, Verdict::Malformed, {}},
        {"ending inside a child count", CompressedOutline(intact.substr(0, 3)), kBound, Verdict::Malformed, {}},
        {"no compressed stream", std::string(64, '\x5a'), kBound, Verdict::Malformed, {}},
    };
}

Entries EntriesOf(const outline_chunk::Reading& reading) {
    Entries entries;
    for (const outline_chunk::Entry& entry : reading.entries) entries.emplace_back(entry.nChild, entry.title, entry.url);
    return entries;
}

// The library's own decoder on the chunk; false when it fails. Its texts as
// the program takes them, up to their first NUL.
bool LibraryReads(const std::string& chunk, Entries* entries) {
    const GP<DJVU::DjVmNav> nav = DJVU::DjVmNav::create();
    try {
        nav->decode(StreamOf(chunk));
    } catch (const DJVU::GException&) {
        return false;
    }
    for (int i = 0; i < nav->getBookMarkCount(); ++i) {
        GP<DJVU::DjVmNav::DjVuBookMark> entry;
        nav->getBookMark(entry, i);
        entries->emplace_back(entry->count, static_cast<const char*>(entry->displayname),
                              static_cast<const char*>(entry->url));
    }
    return true;
}

}  // namespace

TEST(OutlineChunk, ReadsWhatTheLibraryReadsAndRefusesWhatPassesTheBoundOrEndsEarly) {
    for (const ChunkCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const outline_chunk::Reading kept = outline_chunk::Read(StreamOf(c.chunk), outline_chunk::Texts::Keep, c.bound);
        EXPECT_EQ(kept.verdict, c.verdict);
        EXPECT_EQ(EntriesOf(kept), c.entries);
        const outline_chunk::Reading skipped = outline_chunk::Read(StreamOf(c.chunk), outline_chunk::Texts::Skip, c.bound);
        EXPECT_EQ(skipped.verdict, c.verdict);
        EXPECT_TRUE(skipped.entries.empty());

        // The library reads every chunk but those refused as malformed, and reads them alike.
        Entries library;
        EXPECT_EQ(LibraryReads(c.chunk, &library), c.verdict != Verdict::Malformed);
        if (c.verdict == Verdict::Read) {
            EXPECT_EQ(library, c.entries);
        }
    }
}

TEST(OutlineChunk, ADocumentsOutlineIsFoundWhereTheLibrarysOpenLooksForIt) {
    const std::string folder = fixtures::FreshTestFolder("outline-chunk-documents");
    struct DocumentCase {
        const char* what;
        std::string chunk;  // the sample's outline chunk; empty: the sample as it is
        bool found;
        bool fits;
    } cases[] = {
        {"a bundle without outline", "", false, true},
        {"an intact outline", Chunk(4, kIntact), true, true},
        {"an outline past the bound", StatedTarget(static_cast<long>(kBound) - kFixedBytes + 1), true, false},
        {"an outline ending before an entry it counts", Chunk(2, {{0, "A", "#1"}}), true, false},
    };
    int index = 0;
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = fixtures::SampleDocument("lizard2002.djvu");
        if (!c.chunk.empty()) {
            path = folder + "/doc" + std::to_string(index++) + ".djvu";
            ASSERT_TRUE(MakeBundleWithOutlineChunk(path, c.chunk));
        }
        const std::string bytes = fixtures::ReadFileBytes(path);
        EXPECT_EQ(static_cast<bool>(outline_chunk::Find(StreamOf(bytes))), c.found);
        EXPECT_EQ(outline_chunk::DocumentOutlineFits(StreamOf(bytes)), c.fits);
    }
}
