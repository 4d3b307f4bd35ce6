#pragma once
// Pages of a document often draw their letters from one shared shape
// dictionary. The library guards every use of such a shared shape with one
// of a handful of global locks, taken for each letter drawn, so two pages
// rendered at once wait for each other far more than they draw, and one page
// alone still pays for the locks. A page given unshared copies of the shapes
// it draws renders the same pixels without any of those locks.
//
// The copies are made once for all pages that draw a shape, and kept as
// compressed as the library keeps the shape: a copy per page, or one
// uncompressed, would cost a large shape's full size on every page.

#include <GSmartPointer.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace DJVU {
class DjVuImage;
class GBitmap;
class JB2Dict;
}

class PrivateShapes {
public:
    // Replaces the decoded page's mask by an equal one whose shared shapes
    // are the copies held here, made when a page first draws them. To be
    // called once the page is decoded and before any thread renders it.
    // Returns false, leaving the page as it was, when the mask is not the
    // page's own, has no shared shapes or cannot be copied; the page then
    // renders as before.
    bool GiveTo(DJVU::DjVuImage& page);
    // The shapes copied so far.
    size_t ShapesCopied() const;
    // Lets go of the copies, and of the dictionaries they were made from;
    // pages given them keep theirs.
    void Clear();

private:
    struct Copies {
        GP<DJVU::JB2Dict> dictionary;  // held, so that its address names no other one
        std::vector<GP<DJVU::GBitmap>> shapes;
    };
    mutable std::mutex m_lock;
    std::map<const DJVU::JB2Dict*, Copies> m_copies;
    size_t m_shapesCopied = 0;
};
