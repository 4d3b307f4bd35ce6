/*
 * Loads the program's pictures from an embedded Qt resource file, mapping resource ids to fixed
 * resource paths. Every loader registers the resource file first. Cursors and icons are masked
 * with a magenta key colour; an unknown id or an unreadable image gives a null image, null icon or
 * arrow cursor.
 */
#include "resources/Artwork.h"

#include <QBitmap>
#include <QPixmap>

#include "resources/CommandIds.h"

// Resources of a static library are registered only when asked for by name.
static void RegisterArtwork() {
    // A function-local static, so the registration runs only once, even when several threads call
    // in at the same time.
    static const bool registered = [] {
        Q_INIT_RESOURCE(Artwork);
        return true;
    }();
    (void)registered;
}

namespace {

// Cursor and icon images mark their masked pixels with pure magenta.
const QRgb kMagentaKey = qRgb(255, 0, 255);

const char* BitmapPath(int id) {
    switch (id) {
    case IDB_TOOLBAR_NORMAL: return ":/art/toolbar-normal.bmp";
    case IDB_TOOLBAR_HOT: return ":/art/toolbar-hot.bmp";
    case IDB_TOOLBAR_DISABLED: return ":/art/toolbar-disabled.bmp";
    case IDB_BOOKMARK_TREE: return ":/art/tree-icons.bmp";
    case IDB_ABOUT: return ":/art/about-banner.bmp";
    default: return nullptr;
    }
}

struct CursorArt {
    int id;
    const char* path;
    int hotX, hotY;
};

// Hot spots are given in pixels from the image's top-left corner.
const CursorArt kCursors[] = {
    {IDC_CURSOR_ZOOM_IN, ":/art/cursor-zoom-in.bmp", 10, 10},
    {IDC_CURSOR_SELECT, ":/art/cursor-select.bmp", 0, 0},
    {IDC_CURSOR_GRAB, ":/art/cursor-grab.bmp", 13, 14},
    {IDC_CURSOR_ZOOM_OUT, ":/art/cursor-zoom-out.bmp", 10, 10},
    {IDC_CURSOR_HAND, ":/art/cursor-hand.bmp", 10, 2},
};

}  // namespace

QImage LoadBitmapResource(int id) {
    RegisterArtwork();
    const char* path = BitmapPath(id);
    return path ? QImage(QString::fromLatin1(path)) : QImage();
}

QPixmap MaskedPixmap(const QImage& image, QRgb key) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // The key colour decides the mask, which is built through createMaskFromColor in MaskInColor
    // mode.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    return pixmap;
}

QCursor LoadCursorResource(int id) {
    RegisterArtwork();
    for (const CursorArt& art : kCursors) {
        if (art.id != id) continue;
        QImage image(QString::fromLatin1(art.path));
        // An image that cannot be read falls back to the arrow, the same as an unknown id.
        if (image.isNull()) break;
        return QCursor(MaskedPixmap(image, kMagentaKey), art.hotX, art.hotY);
    }
    return QCursor(Qt::ArrowCursor);
}

QIcon LoadIconResource(int id) {
    RegisterArtwork();
    // Only ids 128 and 129 have icon art.
    const char* path = id == IDR_MAINFRAME ? ":/art/icon-app.bmp" : id == IDR_QUILFETYPE ? ":/art/icon-doc.bmp" : nullptr;
    if (!path) return QIcon();
    QImage image(QString::fromLatin1(path));
    return image.isNull() ? QIcon() : QIcon(MaskedPixmap(image, kMagentaKey));
}
