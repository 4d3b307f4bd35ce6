/*
 * Builds DjVu files that the usual tools would not write: pages copied from the sample bundle's
 * first page with their include chunks replaced, bare IFF forms, bundles and indirect documents
 * with freely chosen ids, names and titles, a bundle with an outline chunk inserted, and a bundle
 * whose directory gives one component size 0. SampleComponent parses the sample once through the
 * library's document model and hands out its components' bytes, which CraftedPage and
 * MakeCraftedDocument reuse. Fixed byte layouts are written by hand with PutBigEndian, while
 * compressed data and decoded directories go through the library's own coder and directory
 * classes.
 */
#include "support/CraftedDocuments.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <BSByteStream.h>
#include <ByteStream.h>
#include <DataPool.h>
#include <DjVmDir.h>
#include <DjVmDoc.h>
#include <GException.h>
#include <IFFByteStream.h>

#include <filesystem>

#include "support/DjvuFixtures.h"

namespace {

// The sample bundle, and the ids of its first page and of the shared dictionary its pages include.
constexpr char kSample[] = "lizard2002.djvu";
constexpr char kSamplePage[] = "p0001.djvu";
constexpr char kSampleDictionary[] = "dict0002.iff";

// The whole contents of a memory stream, read through get_data.
std::string BytesOf(DJVU::ByteStream& stream) {
    const DJVU::TArray<char> data = stream.get_data();
    return std::string(static_cast<const char*>(data), data.size());
}

// A component of the sample, as the library reads it out of the bundle.
std::string SampleComponent(const char* id) {
    // Read and parsed once per process on the first call; every later call reuses this document.
    static const GP<DJVU::DjVmDoc> sample = [] {
        const std::string bytes = fixtures::ReadFileBytes(fixtures::SampleDocument(kSample));
        const GP<DJVU::DjVmDoc> document = DJVU::DjVmDoc::create();
        document->read(*DJVU::ByteStream::create(bytes.data(), bytes.size()));
        return document;
    }();
    // Reads the component in 4096-byte pieces until read returns 0.
    const GP<DJVU::ByteStream> stream = sample->get_data(id)->get_stream();
    std::string bytes;
    char buffer[4096];
    while (const size_t length = stream->read(buffer, sizeof buffer)) bytes.append(buffer, length);
    return bytes;
}

// Appends the low `bytes` bytes of value, most significant first: value 0x012345 with bytes 3
// gives 01 23 45; with bytes 2 the top byte is dropped, giving 23 45.
void PutBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// The index of an indirect document with exactly these ids, names and
// titles: the library's own writer makes every name the id.
std::string IndirectIndex(const std::vector<CraftedComponent>& components, const std::vector<size_t>& sizes) {
    // The table is laid out column by column: first every size in 3 bytes, then one flag byte
    // each, then each component's strings.
    std::string packed;
    for (size_t size : sizes) PutBigEndian(packed, static_cast<uint32_t>(size), 3);
    // The flag holds the component's type; 0x80 marks that a name follows the id and 0x40 that a
    // title follows, matching the strings written at 151 and 152.
    for (const CraftedComponent& component : components)
        packed += static_cast<char>((component.included ? DJVU::DjVmDir::File::INCLUDE : DJVU::DjVmDir::File::PAGE) |
                                    (component.name.empty() ? 0 : 0x80) | (component.title.empty() ? 0 : 0x40));
    for (const CraftedComponent& component : components) {
        packed += component.id + '\0';
        if (!component.name.empty()) packed += component.name + '\0';
        if (!component.title.empty()) packed += component.title + '\0';
    }
    const GP<DJVU::ByteStream> compressed = DJVU::ByteStream::create();
    {
        const GP<DJVU::ByteStream> bzz = DJVU::BSByteStream::create(compressed, 50);
        bzz->writall(packed.data(), packed.size());
    }
    std::string directory(1, static_cast<char>(1));  // version 1, not bundled
    // Two-byte component count; no offsets are written here, so the compressed table follows at
    // once.
    PutBigEndian(directory, static_cast<uint32_t>(components.size()), 2);
    directory += BytesOf(*compressed);
    // IFF chunks are padded to an even length, so an odd directory gets one zero byte.
    const std::string padding(directory.size() & 1, '\0');
    std::string index = "AT&TFORM";
    // The FORM length counts "DJVM" (4), the DIRM chunk header (8), the directory and its padding:
    // a 21-byte directory gives 4 + 8 + 21 + 1 = 34.
    PutBigEndian(index, static_cast<uint32_t>(4 + 8 + directory.size() + padding.size()), 4);
    index += "DJVMDIRM";
    PutBigEndian(index, static_cast<uint32_t>(directory.size()), 4);
    return index + directory + padding;
}

// The bundle with the directory's offsets of the components that take
// another one's bytes replaced by that one's.
std::string WithMovedComponents(std::string bundle, const std::vector<CraftedComponent>& components) {
    // "AT&TFORM", length, "DJVMDIRM", length, version, count, then an offset per component.
    constexpr size_t kOffsets = 27;
    // Each component with bytesOf takes the 4-byte offset of the component of that id; when
    // several components share the id the last one wins, and when none has it the offset stays
    // unchanged. 27 is 8 + 4 + 8 + 4 for the headers, plus 1 version byte and 2 count bytes.
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].bytesOf.empty()) continue;
        for (size_t j = 0; j < components.size(); ++j)
            if (components[j].id == components[i].bytesOf)
                bundle.replace(kOffsets + 4 * i, 4, bundle.substr(kOffsets + 4 * j, 4));
    }
    return bundle;
}

}  // namespace

// Rebuilds the sample's first page chunk by chunk through the library's IFF reader and writer, so
// every chunk length and pad is written by the library.
std::string CraftedPage(const std::vector<std::string>& includes, const std::vector<CraftedChunk>& added) {
    const std::string page = SampleComponent(kSamplePage);
    const GP<DJVU::ByteStream> out = DJVU::ByteStream::create();
    const GP<DJVU::IFFByteStream> in = DJVU::IFFByteStream::create(DJVU::ByteStream::create(page.data(), page.size()));
    const GP<DJVU::IFFByteStream> iff = DJVU::IFFByteStream::create(out);
    DJVU::GUTF8String chunk;
    // The first get_chunk enters the outer FORM; true writes the file's "AT&T" prefix before it.
    in->get_chunk(chunk);
    iff->put_chunk(chunk, true);
    // A continue still runs in->close_chunk, so the INCL chunk being skipped is passed over.
    for (; in->get_chunk(chunk); in->close_chunk()) {
        if (chunk == "INCL") {
            // The page's INCL chunk is replaced by one chunk per given text, in order; an empty
            // list leaves the page with no include.
            for (const std::string& text : includes) {
                iff->put_chunk("INCL");
                iff->get_bytestream()->writall(text.data(), text.size());
                iff->close_chunk();
            }
            continue;
        }
        iff->put_chunk(chunk);
        iff->copy(*in->get_bytestream());
        iff->close_chunk();
    }
    for (const CraftedChunk& extra : added) {
        iff->put_chunk(extra.id.c_str());
        iff->get_bytestream()->writall(extra.bytes.data(), extra.bytes.size());
        iff->close_chunk();
    }
    iff->close_chunk();
    return BytesOf(*out);
}

// Written by hand, so chunks may hold any bytes; each is padded to even. Example: "DJVU" and one
// 5-byte chunk give a body of 4 + 8 + 5 + 1 = 18.
std::string CraftedForm(const std::string& form, const std::vector<CraftedChunk>& chunks) {
    std::string body = form;
    for (const CraftedChunk& chunk : chunks) {
        body += chunk.id;
        PutBigEndian(body, static_cast<uint32_t>(chunk.bytes.size()), 4);
        body += chunk.bytes + std::string(chunk.bytes.size() & 1, '\0');
    }
    std::string file = "AT&TFORM";
    PutBigEndian(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

std::string PageInformation(unsigned width, unsigned height) {
    std::string info;
    // Width, then height, each in 2 bytes, most significant first.
    PutBigEndian(info, width, 2);
    PutBigEndian(info, height, 2);
    // Minor and major version; 300 dpi, least significant byte first; gamma 2.2; upright.
    return info + std::string("\x1a\x00\x2c\x01\x16\x01", 6);
}

std::string FirstSliceDeclaring(unsigned width, unsigned height) {
    // Serial 0, one slice; major version 1 with the top bit (grey), minor 2.
    std::string slice("\x00\x01\x81\x02", 4);
    PutBigEndian(slice, width, 2);
    PutBigEndian(slice, height, 2);
    return slice + '\0';  // no chroma delay
}

// Each component's bytes are its given bytes if any, otherwise the sample dictionary when
// `dictionary` is set, otherwise a crafted page built from its includes; a dictionary's includes
// are not used.
bool MakeCraftedDocument(const std::string& path, const std::vector<CraftedComponent>& components, bool indirect) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    try {
        const GP<DJVU::DjVmDoc> document = DJVU::DjVmDoc::create();
        std::vector<size_t> sizes;
        for (const CraftedComponent& component : components) {
            const std::string bytes = !component.bytes.empty() ? component.bytes
                                      : component.dictionary  ? SampleComponent(kSampleDictionary)
                                                              : CraftedPage(component.includes);
            // Sizes are collected in component order for the indirect index, which stores them.
            sizes.push_back(bytes.size());
            if (indirect) {
                // Each component file is written beside the index, named by its name or, when that
                // is empty, by its id.
                fixtures::WriteFileBytes((folder / (component.name.empty() ? component.id : component.name)).string(), bytes);
                continue;
            }
            const GP<DJVU::ByteStream> data = DJVU::ByteStream::create(bytes.data(), bytes.size());
            // The library's writer takes the id first, then the name it is saved under.
            document->insert_file(*data, component.included ? DJVU::DjVmDir::File::INCLUDE : DJVU::DjVmDir::File::PAGE,
                                  component.id.c_str(), component.name.c_str(), component.title.c_str());
        }
        // Indirect: the index is written by hand because it must carry these exact ids, names and
        // titles.
        if (indirect) {
            fixtures::WriteFileBytes(path, IndirectIndex(components, sizes));
            return true;
        }
        const GP<DJVU::ByteStream> out = DJVU::ByteStream::create();
        document->write(out);
        // Bundled: the library writes the bundle, then the offsets of components with bytesOf are
        // redirected.
        fixtures::WriteFileBytes(path, WithMovedComponents(BytesOf(*out), components));
        return true;
    } catch (const DJVU::GException& error) {
        ADD_FAILURE() << "the crafted document " << path << " could not be made: " << error.get_cause();
        return false;
    }
}

bool MakeZeroFilledDocument(const std::string& path, const std::string& form) {
    // 64 MiB: 64 << 20 = 67108864 zero bytes.
    constexpr uint32_t kZeros = 64u << 20;
    std::string header = "AT&TFORM";
    // The FORM length is the 4-byte form kind plus the zeros, written most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(((kZeros + 4) >> shift) & 0xff);
    header += form;
    fixtures::WriteFileBytes(path, header);
    // truncate extends the file with zero bytes up to the length the header states; false when
    // that fails.
    return ::truncate(path.c_str(), static_cast<off_t>(header.size() + kZeros)) == 0;
}

std::string DecodedOutline(unsigned count, const std::vector<CraftedOutlineEntry>& entries) {
    std::string decoded;
    // The stated count is written on its own, so it may differ from the number of entries given.
    PutBigEndian(decoded, count, 2);
    for (const CraftedOutlineEntry& entry : entries) {
        decoded += static_cast<char>(entry.nChild & 0xff);  // the child count's low byte first
        decoded += static_cast<char>((entry.nChild >> 8) & 0xff);
        // Title length in 2 bytes, URL length in 3, both most significant first; larger values are
        // cut to those widths. Example: nChild 0, title "A", url "#1" gives 00 00 00 01 'A' 00 00
        // 02 '#' '1'.
        PutBigEndian(decoded, static_cast<uint32_t>(entry.title.size()), 2);
        decoded += entry.title;
        // A stated length of -1 means the real length of `url`; any other value is written as
        // given, whatever the url holds.
        const long urlLength = entry.statedUrlLength >= 0 ? entry.statedUrlLength : static_cast<long>(entry.url.size());
        PutBigEndian(decoded, static_cast<uint32_t>(urlLength), 3);
        decoded += entry.url;
    }
    return decoded;
}

std::string CompressedOutline(const std::string& decoded) {
    const GP<DJVU::ByteStream> compressed = DJVU::ByteStream::create();
    {
        const GP<DJVU::ByteStream> bzz = DJVU::BSByteStream::create(compressed, 1024);
        bzz->writall(decoded.data(), decoded.size());
    }
    return BytesOf(*compressed);
}

bool MakeBundleWithOutlineChunk(const std::string& path, const std::string& chunk) {
    std::string bundle = fixtures::ReadFileBytes(fixtures::SampleDocument(kSample));
    auto bigEndian = [&bundle](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(bundle[at + i]);
        return value;
    };
    // "AT&TFORM", length, "DJVMDIRM", length, then the directory: its
    // version, its count of components and their offsets in the file.
    if (bundle.size() < 27 || bundle.compare(0, 8, "AT&TFORM") != 0 || bundle.compare(12, 8, "DJVMDIRM") != 0) {
        ADD_FAILURE() << "the sample is not a bundle";
        return false;
    }
    const uint32_t directorySize = bigEndian(20, 4);
    // The directory chunk starts at 24 and is padded to even, so the next chunk begins at
    // directoryEnd.
    const size_t directoryEnd = 24 + directorySize + (directorySize & 1);
    if (bundle.compare(directoryEnd, 4, "NAVM") == 0) {
        ADD_FAILURE() << "the sample has an outline already";
        return false;
    }
    std::string inserted = "NAVM";
    PutBigEndian(inserted, static_cast<uint32_t>(chunk.size()), 4);
    inserted += chunk + std::string(chunk.size() & 1, '\0');
    auto putAt = [&bundle](size_t at, uint32_t value) {
        std::string bytes;
        PutBigEndian(bytes, value, 4);
        bundle.replace(at, 4, bytes);
    };
    // Every component lies after the inserted chunk, so each stored offset and the FORM length
    // grow by the chunk's padded size: an 11-byte chunk adds 8 + 11 + 1 = 20.
    const uint32_t shift = static_cast<uint32_t>(inserted.size());
    const uint32_t components = bigEndian(25, 2);
    for (uint32_t i = 0; i < components; ++i) putAt(27 + 4 * i, bigEndian(27 + 4 * i, 4) + shift);
    putAt(8, bigEndian(8, 4) + shift);
    // The patched header positions all lie before directoryEnd, so the insertion does not move
    // them.
    bundle.insert(directoryEnd, inserted);
    fixtures::WriteFileBytes(path, bundle);
    return true;
}

bool GiveSizeZero(const std::string& path, const std::string& id) {
    // "AT&TFORM", length, "DJVM", then the directory chunk: "DIRM", length, bytes.
    constexpr size_t kDirectory = 16;
    constexpr size_t kBytes = kDirectory + 8;
    const std::string bundle = fixtures::ReadFileBytes(path);
    if (bundle.size() < kBytes || bundle.compare(kDirectory, 4, "DIRM") != 0) return false;
    size_t oldSize = 0;
    for (size_t i = kDirectory + 4; i < kBytes; ++i) oldSize = (oldSize << 8) | static_cast<unsigned char>(bundle[i]);
    // Where the components begin: after the directory chunk and its pad byte.
    const size_t rest = kBytes + oldSize + (oldSize & 1);
    try {
        const GP<DJVU::DjVmDir> directory = DJVU::DjVmDir::create();
        directory->decode(DJVU::ByteStream::create(bundle.data() + kBytes, oldSize));
        const GP<DJVU::DjVmDir::File> file = directory->id_to_file(id.c_str());
        // An id the directory does not hold leaves the file untouched and gives false.
        if (!file) return false;
        file->size = 0;
        auto encoded = [&] {
            const GP<DJVU::ByteStream> out = DJVU::ByteStream::create();
            directory->encode(out, true, false);
            return BytesOf(*out);
        };
        // The offsets are stored uncompressed: shifting them keeps the directory's size.
        const long shift = static_cast<long>(encoded().size() + (encoded().size() & 1)) - static_cast<long>(oldSize + (oldSize & 1));
        DJVU::GPList<DJVU::DjVmDir::File> files = directory->get_files_list();
        for (DJVU::GPosition pos = files; pos; ++pos) files[pos]->offset += static_cast<int>(shift);
        // Encoded again after the offsets moved; since offsets are stored uncompressed, the size
        // measured above still holds.
        const std::string chunk = encoded();
        std::string body = "DJVMDIRM";
        PutBigEndian(body, static_cast<uint32_t>(chunk.size()), 4);
        body += chunk + std::string(chunk.size() & 1, '\0') + bundle.substr(rest);
        std::string out = "AT&TFORM";
        PutBigEndian(out, static_cast<uint32_t>(body.size()), 4);
        fixtures::WriteFileBytes(path, out + body);
        return true;
    } catch (const DJVU::GException& error) {
        ADD_FAILURE() << "the size of " << id << " in " << path << " could not be changed: " << error.get_cause();
        return false;
    }
}
