#include "viewer/PrivateShapes.h"

#include <DjVuFile.h>
#include <DjVuImage.h>
#include <GBitmap.h>
#include <GException.h>
#include <JB2Image.h>

#include <exception>
#include <vector>

namespace {

std::vector<bool> ShapesDrawn(const DJVU::JB2Image& mask) {
    std::vector<bool> drawn(mask.get_shape_count(), false);
    for (int b = 0; b < mask.get_blit_count(); ++b) drawn[mask.get_blit(b)->shapeno] = true;
    return drawn;
}

// The same shapes, blits and size; the shared shapes it draws copied, the
// shared ones it does not draw left empty (drawing skips empty shapes).
GP<DJVU::JB2Image> WithPrivateShapes(const DJVU::JB2Image& mask) {
    const int shared = mask.get_inherited_shape_count();
    const std::vector<bool> drawn = ShapesDrawn(mask);
    GP<DJVU::JB2Image> copy = DJVU::JB2Image::create();
    copy->set_dimension(mask.get_width(), mask.get_height());
    copy->reproduce_old_bug = mask.reproduce_old_bug;
    for (int s = 0; s < mask.get_shape_count(); ++s) {
        DJVU::JB2Shape shape = mask.get_shape(s);
        // Copying makes a bitmap without the shared lock; the page's own
        // shapes never had one.
        if (s < shared) shape.bits = shape.bits && drawn[s] ? DJVU::GBitmap::create(*shape.bits) : GP<DJVU::GBitmap>();
        copy->add_shape(shape);
    }
    for (int b = 0; b < mask.get_blit_count(); ++b) copy->add_blit(*mask.get_blit(b));
    return copy;
}

}  // namespace

bool GivePagePrivateShapes(DJVU::DjVuImage& page) {
    try {
        // A mask in an included file may be shared by other pages: left alone.
        const GP<DJVU::DjVuFile> file = page.get_djvu_file();
        if (!file || !file->fgjb || file->fgjb->get_inherited_shape_count() == 0) return false;
        file->fgjb = WithPrivateShapes(*file->fgjb);
        return true;
    } catch (const DJVU::GException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}
