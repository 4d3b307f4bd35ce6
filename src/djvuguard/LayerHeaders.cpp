#include "djvuguard/LayerHeaders.h"

#include <ByteStream.h>

#include <string>

namespace {

// The first `count` bytes of a chunk, fewer where it ends.
std::string Head(DJVU::ByteStream& chunk, size_t count) {
    std::string head(count, '\0');
    head.resize(chunk.readall(&head[0], count));
    return head;
}

unsigned Big16(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// A chunk's bytes one at a time, through a buffer.
class Bytes {
public:
    explicit Bytes(DJVU::ByteStream& chunk) : m_chunk(chunk) {}
    // False at the chunk's end.
    bool Next(unsigned* byte) {
        if (m_at == m_length) {
            m_length = m_chunk.read(m_buffer, sizeof m_buffer);
            m_at = 0;
            if (m_length == 0) return false;
        }
        *byte = static_cast<unsigned char>(m_buffer[m_at++]);
        return true;
    }
    bool Next16(unsigned* value) {
        unsigned high = 0;
        unsigned low = 0;
        if (!Next(&high) || !Next(&low)) return false;
        *value = (high << 8) | low;
        return true;
    }
    bool Skip(unsigned count) {
        unsigned byte = 0;
        for (unsigned i = 0; i < count; ++i)
            if (!Next(&byte)) return false;
        return true;
    }

private:
    DJVU::ByteStream& m_chunk;
    char m_buffer[4096];
    size_t m_length = 0;
    size_t m_at = 0;
};

// libjpeg's next marker: bytes up to a 0xFF skipped, then the 0xFF fill;
// a zero after 0xFF is stuffed data, skipped too.
bool NextMarker(Bytes& bytes, unsigned* marker) {
    for (;;) {
        unsigned byte = 0;
        do {
            if (!bytes.Next(&byte)) return false;
        } while (byte != 0xFF);
        do {
            if (!bytes.Next(&byte)) return false;
        } while (byte == 0xFF);
        if (byte != 0) {
            *marker = byte;
            return true;
        }
    }
}

// The frame header's size as libjpeg reads the header: the start of image
// first, then markers, until the first frame header of a kind it decodes
// (baseline, extended, progressive; Huffman or arithmetic). It fails on the
// other frame kinds, on a scan or the end before a frame, and on markers it
// does not know, before it decodes anything; so does the check, on a
// segment whose length cannot hold itself.
std::optional<DeclaredSize> JpegFrameSize(DJVU::ByteStream& chunk) {
    Bytes bytes(chunk);
    unsigned first = 0;
    unsigned second = 0;
    if (!bytes.Next(&first) || !bytes.Next(&second) || first != 0xFF || second != 0xD8) return std::nullopt;
    unsigned marker = 0;
    while (NextMarker(bytes, &marker)) {
        const bool decodedFrame = marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
        if (decodedFrame) {
            // Length, precision, height, width.
            unsigned length = 0;
            unsigned precision = 0;
            DeclaredSize size;
            if (!bytes.Next16(&length) || !bytes.Next(&precision) || !bytes.Next16(&size.height) ||
                !bytes.Next16(&size.width))
                return std::nullopt;
            return size;
        }
        // Markers without a segment: the restarts and TEM.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        // Segments libjpeg reads or skips by their length: tables, restart
        // interval, application data, comments, a line count.
        const bool segment = marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDD || marker == 0xDC ||
                             (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!segment) return std::nullopt;
        unsigned length = 0;
        if (!bytes.Next16(&length) || length < 2 || !bytes.Skip(length - 2)) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool IsJpegLayer(const DJVU::GUTF8String& id) { return id == "BGjp" || id == "FGjp"; }

std::optional<DeclaredSize> PageSizeDeclared(const DJVU::GUTF8String& id, DJVU::ByteStream& chunk) {
    if (id != "INFO") return std::nullopt;
    const std::string head = Head(chunk, 4);
    if (head.size() < 4) return std::nullopt;
    return DeclaredSize{Big16(head, 0), Big16(head, 2)};
}

std::optional<DeclaredSize> LayerSizeDeclared(const DJVU::GUTF8String& id, DJVU::ByteStream& chunk) {
    if (id == "BG44" || id == "FG44" || id == "BM44" || id == "PM44") {
        // Serial, slices; for the first serial: version, width, height.
        const std::string head = Head(chunk, 8);
        if (head.size() < 8 || head[0] != 0) return std::nullopt;
        return DeclaredSize{Big16(head, 4), Big16(head, 6)};
    }
    if (id == "Smmr") {
        // Its mark, then width and height.
        const std::string head = Head(chunk, 8);
        if (head.size() < 8 || head.compare(0, 3, "MMR") != 0 || (head[3] & ~3) != 0) return std::nullopt;
        return DeclaredSize{Big16(head, 4), Big16(head, 6)};
    }
    if (IsJpegLayer(id)) return JpegFrameSize(chunk);
    return std::nullopt;
}
