#pragma once
// 24-bit picture shared by rendering, composition, painting and page turns:
// blue, green, red bytes per pixel, rows packed with no gap, row 0 at the bottom.

struct RgbImage {
    unsigned char* pData;
    int nWidth;
    int nHeight;
};

// Each returns a new image that the caller releases with FreeRgbImage, or
// NULL on refusal or when memory runs out. None changes its inputs.
RgbImage* CreateSolidImage(int width, int height, int r, int g, int b);
// Paints every pixel of a usable image in (r, g, b); false, with nothing
// changed, for a colour out of 0..255 or an unusable image.
bool FillSolidImage(RgbImage* image, int r, int g, int b);
RgbImage* ScaleRgbImage(const RgbImage* source, int width, int height);
// Left and right side by side; in `into` instead of a new image when that
// has the joined size (its pixels are all written).
RgbImage* JoinImages(const RgbImage* left, const RgbImage* right, RgbImage* into = nullptr);
RgbImage* CopyRgbImage(const RgbImage* source);
// Copies `part` into the columns of `whole` from `column` on; false, with
// nothing copied, unless both are usable, of one height, and `part` fits.
// Parts side by side can be copied by different threads at once.
bool PasteImage(const RgbImage* part, RgbImage* whole, int column);
RgbImage* ShiftImage(const RgbImage* base, const RgbImage* band, const RgbImage* strip, int dx, int dy);
// Always NULL, so callers clear their pointer in the same statement.
RgbImage* FreeRgbImage(RgbImage* image);

// Present, with non-zero sizes and pixels.
bool IsUsableImage(const RgbImage* image);
