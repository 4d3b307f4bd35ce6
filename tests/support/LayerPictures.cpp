#include "support/LayerPictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <random>

#include "support/DjvuFixtures.h"

namespace {

unsigned Big16(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

void SetBig16(std::string& bytes, size_t at, unsigned value) {
    bytes[at] = static_cast<char>((value >> 8) & 0xff);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}

// The bytes of the first chunk of that id in a file of one IFF form.
std::string ChunkOfForm(const std::string& file, const std::string& id) {
    // "AT&T", "FORM", its size, its kind; then each chunk's id, size and bytes, padded to even.
    for (size_t at = 16; at + 8 <= file.size();) {
        const size_t size = (static_cast<size_t>(Big16(file, at + 4)) << 16) | Big16(file, at + 6);
        if (file.compare(at, 4, id) == 0) return file.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

std::string JpegPicture(int width, int height, JpegCoding coding, int r, int g, int b, int noise) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(r, g, b));
    if (noise > 0) {
        std::minstd_rand random(1);
        std::uniform_int_distribution<int> off(-noise, noise);
        auto near = [&](int value) { return std::clamp(value + off(random), 0, 255); };
        for (int y = 0; y < height; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) row[x] = qRgb(near(r), near(g), near(b));
        }
    }
    if (coding == JpegCoding::Grey) picture = picture.convertToFormat(QImage::Format_Grayscale8);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(80);
    writer.setProgressiveScanWrite(coding == JpegCoding::Progressive);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return buffer.data().toStdString();
}

std::string DeclaringSize(const std::string& jpeg, unsigned width, unsigned height) {
    std::string bytes = jpeg;
    // After the start of image, segments of a marker and a length, up to the frame header.
    for (size_t at = 2; at + 9 <= bytes.size(); at += 2 + Big16(bytes, at + 2)) {
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            // Length, precision, height, width.
            SetBig16(bytes, at + 5, height);
            SetBig16(bytes, at + 7, width);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

std::string Jb2Mask(const std::string& folder, int width, int height) {
    // A bitmap of one bit a pixel, rows padded to bytes, 1 black.
    const int rowBytes = (width + 7) / 8;
    std::string bitmap = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) bitmap += std::string(rowBytes, y < height / 5 ? '\xff' : '\0');
    const std::string in = folder + "/mask.pbm";
    const std::string out = folder + "/mask.djvu";
    fixtures::WriteFileBytes(in, bitmap);
    const fixtures::ToolResult made = fixtures::RunTool("cjb2", {in, out});
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    const std::string mask = ChunkOfForm(fixtures::ReadFileBytes(out), "Sjbz");
    EXPECT_FALSE(mask.empty());
    return mask;
}
