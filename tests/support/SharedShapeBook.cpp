/*
 * Builds a bundled DjVu document whose pages all draw one shape from a shared dictionary, and
 * writes it to `path`. A JB2 dictionary holding one ring shape is encoded as a Djbz chunk inside a
 * DJVI form and inserted as an include file under kDictionaryId. One page form is built once:
 * INFO, an INCL chunk naming that id, and an Sjbz mask that inherits the dictionary and blits its
 * shape 0 at the origin. The same page bytes are inserted `pages` times as p1.djvu, p2.djvu and so
 * on. Any GException from the library becomes a test failure and a false return.
 */
#include "support/SharedShapeBook.h"

#include <gtest/gtest.h>

#include <ByteStream.h>
#include <DjVmDir.h>
#include <DjVmDoc.h>
#include <GBitmap.h>
#include <GException.h>
#include <JB2Image.h>

#include "support/CraftedDocuments.h"
#include "support/DjvuFixtures.h"

namespace {

// The include file's id. Each page's INCL chunk carries these same bytes, so the library can
// resolve the dictionary.
constexpr char kDictionaryId[] = "shape.iff";

// Copies the stream's whole contents, from get_data, into a string, keeping any zero bytes.
std::string BytesOf(DJVU::ByteStream& stream) {
    const DJVU::TArray<char> data = stream.get_data();
    return std::string(static_cast<const char*>(data), data.size());
}

// A square ring a tenth of the side thick: few runs a row, as letters have.
GP<DJVU::GBitmap> Ring(int side) {
    GP<DJVU::GBitmap> ring = DJVU::GBitmap::create(side, side);
    // Adding 1 keeps the ring at least one pixel thick for small sides. For example, side 100
    // gives 11 and side 5 gives 1.
    const int thickness = side / 10 + 1;
    for (int y = 0; y < side; ++y) {
        unsigned char* row = (*ring)[y];
        const bool edgeRow = y < thickness || y >= side - thickness;
        // Pixels on the ring are 1 and all others 0. A middle row thus has two short runs, and an
        // edge row has one full run.
        for (int x = 0; x < side; ++x) row[x] = edgeRow || x < thickness || x >= side - thickness;
    }
    return ring;
}

// Serves both JB2Dict and JB2Image, since the body needs only an encode(GP<ByteStream>) method.
template <typename Coded>
std::string Encoded(const Coded& coded) {
    const GP<DJVU::ByteStream> out = DJVU::ByteStream::create();
    coded.encode(out);
    return BytesOf(*out);
}

void Insert(DJVU::DjVmDoc& document, const std::string& bytes, DJVU::DjVmDir::File::FILE_TYPE type,
            const std::string& id) {
    const GP<DJVU::ByteStream> data = DJVU::ByteStream::create(bytes.data(), bytes.size());
    // The id is given as both the component's id and its name.
    document.insert_file(*data, type, id.c_str(), id.c_str());
}

}  // namespace

bool MakeSharedShapeBook(const std::string& path, int pages, int side) {
    try {
        const GP<DJVU::JB2Dict> dictionary = DJVU::JB2Dict::create();
        DJVU::JB2Shape shape;
        // A parent of -1 marks the shape as standing alone rather than refining another shape.
        shape.parent = -1;
        shape.bits = Ring(side);
        dictionary->add_shape(shape);
        const GP<DJVU::DjVmDoc> document = DJVU::DjVmDoc::create();
        Insert(*document, CraftedForm("DJVI", {{"Djbz", Encoded(*dictionary)}}), DJVU::DjVmDir::File::INCLUDE,
               kDictionaryId);
        const GP<DJVU::JB2Image> mask = DJVU::JB2Image::create();
        // With the inherited dictionary, shape number 0 in the blit below refers to the ring. The
        // encoded Sjbz then holds only the blit, not the shape's bits.
        mask->set_inherited_dict(dictionary);
        mask->set_dimension(side, side);
        DJVU::JB2Blit blit;
        blit.left = 0;
        blit.bottom = 0;
        blit.shapeno = 0;
        mask->add_blit(blit);
        const std::string page = CraftedForm(
            "DJVU", {{"INFO", PageInformation(side, side)}, {"INCL", kDictionaryId}, {"Sjbz", Encoded(*mask)}});
        // Numbering starts at 1. A `pages` of zero or less inserts no page, leaving only the
        // include file.
        for (int i = 1; i <= pages; ++i)
            Insert(*document, page, DJVU::DjVmDir::File::PAGE, "p" + std::to_string(i) + ".djvu");
        const GP<DJVU::ByteStream> out = DJVU::ByteStream::create();
        document->write(out);
        fixtures::WriteFileBytes(path, BytesOf(*out));
        return true;
    } catch (const DJVU::GException& error) {
        ADD_FAILURE() << "the book " << path << " could not be made: " << error.get_cause();
        return false;
    }
}
