#pragma once
// Pages of a document often draw their letters from one shared shape
// dictionary. The library guards every use of such a shared shape with one
// of a handful of global locks, taken for each letter drawn, so two pages
// rendered at once wait for each other far more than they draw, and one page
// alone still pays for the locks. A page given its own unshared copies of
// the shapes it draws renders the same pixels without any of those locks.

namespace DJVU {
class DjVuImage;
}

// Replaces the decoded page's mask by an equal one that holds its own copies
// of the shared shapes it draws. To be called once the page is decoded and
// before any thread renders it. Returns false, leaving the page as it was,
// when the mask is not the page's own, has no shared shapes or cannot be
// copied; the page then renders as before.
bool GivePagePrivateShapes(DJVU::DjVuImage& page);
