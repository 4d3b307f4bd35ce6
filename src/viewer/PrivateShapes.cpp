#include "viewer/PrivateShapes.h"

#include <DjVuFile.h>
#include <DjVuImage.h>
#include <GBitmap.h>
#include <GException.h>
#include <GThreads.h>
#include <JB2Image.h>

#include <cstring>
#include <exception>
#include <new>

namespace {

std::vector<bool> ShapesDrawn(const DJVU::JB2Image& mask) {
    std::vector<bool> drawn(mask.get_shape_count(), false);
    for (int b = 0; b < mask.get_blit_count(); ++b) drawn[mask.get_blit(b)->shapeno] = true;
    return drawn;
}

// An equal bitmap of the shape's runs, without the shared lock: the library
// keeps decoded shapes compressed, and copying the pixels would expand it.
GP<DJVU::GBitmap> CompressedCopy(DJVU::GBitmap& shape) {
    const DJVU::GMonitorLock lock(shape.monitor());
    unsigned int length = 0;
    const unsigned char* runs = shape.get_rle(length);
    GP<DJVU::GBitmap> copy = DJVU::GBitmap::create();
    if (!runs || length == 0) {
        copy->init(shape);
        return copy;
    }
    // The bitmap frees what it is given with operator delete.
    auto* owned = static_cast<unsigned char*>(::operator new(length));
    std::memcpy(owned, runs, length);
    copy->donate_rle(owned, length, shape.columns(), shape.rows());
    return copy;
}

}  // namespace

bool PrivateShapes::GiveTo(DJVU::DjVuImage& page) {
    try {
        // A mask in an included file may be shared by other pages: left alone.
        const GP<DJVU::DjVuFile> file = page.get_djvu_file();
        if (!file || !file->fgjb) return false;
        const DJVU::JB2Image& mask = *file->fgjb;
        const GP<DJVU::JB2Dict> dictionary = mask.get_inherited_dict();
        const int shared = mask.get_inherited_shape_count();
        if (!dictionary || shared == 0) return false;
        const std::vector<bool> drawn = ShapesDrawn(mask);

        // The same shapes, blits and size; the shared shapes it draws are the
        // copies, the shared ones it does not draw empty (drawing skips them).
        GP<DJVU::JB2Image> own = DJVU::JB2Image::create();
        own->set_dimension(mask.get_width(), mask.get_height());
        own->reproduce_old_bug = mask.reproduce_old_bug;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            Copies& copies = m_copies[dictionary];
            copies.dictionary = dictionary;
            if (copies.shapes.size() < static_cast<size_t>(shared)) copies.shapes.resize(shared);
            for (int s = 0; s < mask.get_shape_count(); ++s) {
                DJVU::JB2Shape shape = mask.get_shape(s);
                if (s < shared) {
                    GP<DJVU::GBitmap>& copy = copies.shapes[s];
                    if (!copy && shape.bits && drawn[s]) {
                        copy = CompressedCopy(*shape.bits);
                        ++m_shapesCopied;
                    }
                    shape.bits = drawn[s] ? copy : GP<DJVU::GBitmap>();
                }
                own->add_shape(shape);
            }
        }
        for (int b = 0; b < mask.get_blit_count(); ++b) own->add_blit(*mask.get_blit(b));
        file->fgjb = own;
        return true;
    } catch (const DJVU::GException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

size_t PrivateShapes::ShapesCopied() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_shapesCopied;
}

void PrivateShapes::Clear() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_copies.clear();
}
