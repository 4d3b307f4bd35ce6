#pragma once
// Dialog templates are laid out in dialog units of their 10-point "System"
// font: a quarter of its 8-pixel average width across and an eighth of its
// 16-pixel height down, so two pixels each way.

#include <QRect>
#include <QSize>

inline constexpr int kPixelsPerDialogUnit = 2;

inline QRect DialogRect(int x, int y, int width, int height) {
    return QRect(x * kPixelsPerDialogUnit, y * kPixelsPerDialogUnit, width * kPixelsPerDialogUnit,
                 height * kPixelsPerDialogUnit);
}

inline QSize DialogSize(int width, int height) {
    return QSize(width * kPixelsPerDialogUnit, height * kPixelsPerDialogUnit);
}
