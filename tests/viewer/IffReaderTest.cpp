// Reads at offsets answer with the file's own bytes wherever they fall
// against the window read ahead, and refuse what lies past the end.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "support/DjvuFixtures.h"
#include "viewer/IffReader.h"

TEST(FileBytes, ReadsGiveTheFilesBytesAroundTheWindowAndRefuseThePastTheEnd) {
    constexpr uint64_t kWindow = 64 * 1024;
    std::string content(3 * kWindow + 123, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7919) >> 3);
    const std::string path = fixtures::FreshTestFolder("iff-reader") + "/bytes.bin";
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));

    std::unique_ptr<FileBytes> file;
    ASSERT_EQ(FileBytes::Open(path, &file), FileBytes::Kind::Regular);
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
