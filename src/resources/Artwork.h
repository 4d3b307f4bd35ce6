#pragma once
// The program's pictures by resource number: the toolbar strips, the tree's
// item pictures, the page view's cursors and the window icons.

#include <QCursor>
#include <QIcon>
#include <QImage>

// The bitmap as stored: 24-bit pictures whose transparent colour, where they
// have one, is that of their bottom-left pixel. A null image for an unknown id.
QImage LoadBitmapResource(int id);
// One of the cursors 133 to 136 and 138; the arrow for an unknown id.
QCursor LoadCursorResource(int id);
// Icon 128 (the program) or 129 (its document); a null icon for an unknown id.
QIcon LoadIconResource(int id);
// The picture with every pixel of the key colour made transparent.
QPixmap MaskedPixmap(const QImage& image, QRgb key);
