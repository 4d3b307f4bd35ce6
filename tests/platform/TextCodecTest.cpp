/*
 * Checks the platform text conversions between UTF-8, the locale's narrow encoding and UTF-16:
 * whole texts of any length survive both round trips byte for byte, a character the narrow
 * encoding lacks turns into '?' while the text after it is kept, and InitLocale leaves the narrow
 * encoding at UTF-8.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/TextCodec.h"

namespace {

TEST(TextCodecTest, RoundTripsWholeTextsOfAnyLength) {
    const std::string samples[] = {
        "",
        "Chapter 1 #12",
        "\xD0\x9E\xD0\xB3\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5",  // Cyrillic
        "djvu \xED\x8C\x8C\xEC\x9D\xBC",                                                      // Korean
        std::string(5000, 'x') + "\xE2\x82\xAC",                                             // long, ends in a 3-byte character
    };
    for (const std::string& s : samples) {
        EXPECT_EQ(platform::AnsiToUtf8(platform::Utf8ToAnsi(s)), s);
        EXPECT_EQ(platform::Utf16ToAnsi(platform::AnsiToUtf16(s)), s);
    }
    // The three-byte character becomes a single UTF-16 unit, so the size counts code units: 1 for
    // 'A' plus 1.
    EXPECT_EQ(platform::AnsiToUtf16("A\xE2\x82\xAC").size(), 2u);
}

TEST(TextCodecTest, ACodePageWithoutTheCharacterMarksItInsteadOfCuttingTheText) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(platform::Utf8ToAnsi("a\xD0\x96z"), "a?z");
    EXPECT_EQ(platform::Utf16ToAnsi(u"a\u0416z"), "a?z");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextCodecTest, InitLocaleEndsOnAUtf8CodePage) {
    platform::InitLocale();
    EXPECT_EQ(platform::AnsiCodePageName(), "UTF-8");
}

}  // namespace
