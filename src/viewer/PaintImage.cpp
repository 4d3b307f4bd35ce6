#include "viewer/PaintImage.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

uint32_t OpaquePixel(const unsigned char* bgr) { return 0xff000000u | bgr[2] << 16 | bgr[1] << 8 | bgr[0]; }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QF_SHUFFLE_ROWS 1
// Four pixels a step by one byte shuffle: about half the time of the word
// arithmetic below, on every processor that has the instruction.
__attribute__((target("ssse3"))) int ConvertRowShuffled(const unsigned char* in, uint32_t* out, int width) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    // A step reads 16 bytes for its 12: the last pixels of a row, whose read
    // could pass the picture's end, go the slow way.
    for (; x + 6 <= width; x += 4, in += 12, out += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_shuffle_epi8(pixels, spread), opaque));
    }
    return x;
}

// Sixteen pixels a step of a grey picture of 256 levels, whose level v
// shows as brightness 255 - v: the library's scaled pages are of that kind,
// and looking each pixel up took twice as long as the colour rows.
__attribute__((target("ssse3"))) int ConvertGreyRowShuffled(const unsigned char* in, uint32_t* out, int width) {
    const __m128i invert = _mm_set1_epi8(-1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i spread[4] = {
        _mm_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1),
        _mm_setr_epi8(4, 4, 4, -1, 5, 5, 5, -1, 6, 6, 6, -1, 7, 7, 7, -1),
        _mm_setr_epi8(8, 8, 8, -1, 9, 9, 9, -1, 10, 10, 10, -1, 11, 11, 11, -1),
        _mm_setr_epi8(12, 12, 12, -1, 13, 13, 13, -1, 14, 14, 14, -1, 15, 15, 15, -1)};
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i brightness = _mm_xor_si128(levels, invert);
        for (int i = 0; i < 4; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4 * i),
                             _mm_or_si128(_mm_shuffle_epi8(brightness, spread[i]), opaque));
    }
    return x;
}

bool CanShuffle() {
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}
#endif

}  // namespace

void ConvertBgrRow(const unsigned char* in, uint32_t* out, int width) {
    int x = 0;
#ifdef QF_SHUFFLE_ROWS
    if (CanShuffle()) {
        x = ConvertRowShuffled(in, out, width);
        in += 3 * x;
        out += x;
    }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four pixels from three words: a whole picture costs about half of
    // going byte by byte, and it is on the way to every new spread.
    for (; x + 4 <= width; x += 4, in += 12, out += 4) {
        uint32_t a, b, c;
        std::memcpy(&a, in, 4);
        std::memcpy(&b, in + 4, 4);
        std::memcpy(&c, in + 8, 4);
        out[0] = 0xff000000u | (a & 0xffffffu);
        out[1] = 0xff000000u | a >> 24 | (b & 0xffffu) << 8;
        out[2] = 0xff000000u | b >> 16 | (c & 0xffu) << 16;
        out[3] = 0xff000000u | c >> 8;
    }
#endif
    for (; x < width; ++x, in += 3, ++out) *out = OpaquePixel(in);
}

void ConvertGreyRow(const unsigned char* in, uint32_t* out, int width, int grays, const uint32_t words[256]) {
    int x = 0;
#ifdef QF_SHUFFLE_ROWS
    if (grays == 256 && CanShuffle()) x = ConvertGreyRowShuffled(in, out, width);
#else
    (void)grays;
#endif
    for (; x < width; ++x) out[x] = words[in[x]];
}

void FillTopDownPaintColumns(const RgbImage* image, unsigned char* paintBits, long long bytesPerLine, int column) {
    const int w = image->nWidth;
    const int h = image->nHeight;
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = image->pData + 3 * static_cast<size_t>(w) * (h - 1 - y);
        ConvertBgrRow(in, reinterpret_cast<uint32_t*>(paintBits + bytesPerLine * y) + column, w);
    }
}

void FillTopDownPaintImage(const RgbImage* image, QImage& paint) {
    if (!IsUsableImage(image)) {
        paint = QImage();
        return;
    }
    // A buffer that is written again costs no fresh pages from the system.
    if (!FitPaintImage(paint, image->nWidth, image->nHeight)) return;
    FillTopDownPaintColumns(image, paint.bits(), paint.bytesPerLine(), 0);
}

bool FitPaintImage(QImage& paint, int width, int height) {
    if (paint.width() != width || paint.height() != height || paint.format() != QImage::Format_RGB32)
        paint = QImage(width, height, QImage::Format_RGB32);
    return !paint.isNull();
}
