// Reads at offsets answer with the file's own bytes wherever they fall
// against the window read ahead, and refuse what lies past the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/DjvuFixtures.h"
#include "viewer/FileBytes.h"

#include <ByteStream.h>

namespace {

// A file of `size` bytes that differ from their neighbours, in a folder of
// its own, opened; null when it cannot be.
std::unique_ptr<FileBytes> FileOfBytes(const std::string& folder, size_t size, std::string* content) {
    content->assign(size, '\0');
    for (size_t i = 0; i < size; ++i) (*content)[i] = static_cast<char>((i * 7919) >> 3);
    const std::string path = fixtures::FreshTestFolder(folder) + "/bytes.bin";
    fixtures::WriteFileBytes(path, *content);
    std::unique_ptr<FileBytes> file;
    if (FileBytes::Open(path, &file) != FileBytes::Kind::Regular) return nullptr;
    return file;
}

}  // namespace

TEST(FileBytes, ReadsGiveTheFilesBytesAroundTheWindowAndRefuseThePastTheEnd) {
    constexpr uint64_t kWindow = 4 * 1024;
    std::string content;
    const std::unique_ptr<FileBytes> file = FileOfBytes("file-bytes", 3 * kWindow + 123, &content);
    ASSERT_TRUE(file);
    const struct {
        uint64_t offset;
        uint32_t length;
        bool ok;
    } reads[] = {
        {0, 12, true},                                     // fills the window
        {100, 8, true},                                    // inside it
        {kWindow - 4, 8, true},                            // across its end
        {10, 4, true},                                     // before the new window
        {kWindow + 5, static_cast<uint32_t>(kWindow), true},  // a whole window's length
        {1, static_cast<uint32_t>(2 * kWindow), true},     // longer than a window
        {content.size() - 8, 8, true},                     // the last bytes
        {content.size(), 0, true},
        {content.size() - 4, 8, false},                    // past the end
        {content.size() + 1, 0, false},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(std::to_string(r.offset) + "+" + std::to_string(r.length));
        std::string got;
        ASSERT_EQ(file->Read(r.offset, r.length, &got), r.ok);
        if (r.ok) {
            EXPECT_EQ(got, content.substr(r.offset, r.length));
        }
    }
}

// The library's reader over a part of a file sees that part only, as it
// sees a component of a bundle: reads end at the part's end or the file's.
TEST(FileBytes, APartReadsAndSeeksWithinItself) {
    std::string content;
    const std::unique_ptr<FileBytes> file = FileOfBytes("file-part", 10000, &content);
    ASSERT_TRUE(file);
    const struct {
        uint64_t offset;
        uint64_t size;
        size_t visible;
    } parts[] = {{100, 5000, 5000}, {9000, 5000, 1000}, {10000, 10, 0}, {20000, 10, 0}};
    for (const auto& part : parts) {
        SCOPED_TRACE(std::to_string(part.offset) + "+" + std::to_string(part.size));
        const GP<DJVU::ByteStream> stream = StreamOfPart(*file, part.offset, part.size);
        std::string all(part.visible + 10, '\0');
        EXPECT_EQ(stream->readall(&all[0], all.size()), part.visible);
        all.resize(part.visible);
        char last[4];
        if (part.visible) {
            EXPECT_EQ(all, content.substr(part.offset, part.visible));
            stream->seek(-2, SEEK_END);
            EXPECT_EQ(stream->read(last, sizeof last), 2u);
            EXPECT_EQ(std::string(last, 2), content.substr(part.offset + part.visible - 2, 2));
        }
        stream->seek(static_cast<long>(part.visible) + 100, SEEK_SET);
        EXPECT_EQ(stream->read(last, sizeof last), 0u);
    }
}
