/*
 * Converts text between the locale's charset, UTF-8 and UTF-16LE through iconv, and always returns
 * whole strings. When the locale's codeset name is one of the accepted UTF-8 spellings, the UTF-8
 * functions return their input unchanged. In every other case Convert does the work: it writes a
 * replacement for each input character that iconv rejects, steps past that character and carries
 * on. AnsiCodePageName reads the codeset of the current C locale, so InitLocale has to run first
 * for the results to follow the user's locale.
 */
#include "platform/TextCodec.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Only these three exact spellings count as UTF-8; any other spelling, such as lower-case "utf-8",
// is converted through iconv.
bool IsUtf8Name(const std::string& name) {
    return name == "UTF-8" || name == "utf8" || name == "UTF8";
}

// Gives the sequence length from the lead byte's high bits: 0xE3 gives 3 and 0xC3 gives 2. ASCII
// bytes and stray continuation bytes (0x80..0xBF) give 1, so a stray byte is skipped on its own.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Converts `in` from one charset to another; unconvertible input becomes '?'
// (or its UTF-16 equivalent) and conversion goes on after it. `inUnit` is the
// size of one input character, 0 for UTF-8 input.
std::string Convert(const char* from, const char* to, const char* data, size_t size, const char* replacement,
                    size_t replacementSize, size_t inUnit) {
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot open this charset pair, the input bytes come back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(data, size);
    std::string out;
    // Four output bytes per input byte plus slack usually holds the whole result in one call. If
    // it does not, E2BIG causes another pass that resumes where iconv stopped, after the output so
    // far has been appended.
    std::vector<char> buffer(4 * size + 16);
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        // A call that did not fail has consumed all of the input.
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one input character and mark the gap.
        out.append(replacement, replacementSize);
        // The skipped unit is fixed for single-byte or UTF-16 input, or is the lead byte's
        // sequence length for UTF-8. It is clipped to what is left, so a sequence cut off at the
        // end (EINVAL) ends the loop.
        size_t skip = inUnit ? inUnit : Utf8SequenceLength(static_cast<unsigned char>(*in));
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

const char kUtf16[] = "UTF-16LE";
// A UTF-16LE '?' written as two bytes, including its zero high byte; this is why the callers pass
// a replacement size of 2.
const char kQuestion16[] = {'?', 0};

}  // namespace

void InitLocale() {
    std::setlocale(LC_ALL, "");
    // When the user's locale is not UTF-8, C.UTF-8 is tried instead. If C.UTF-8 is not installed,
    // setlocale fails and the locale set on the line above stays in force.
    if (!IsUtf8Name(AnsiCodePageName())) std::setlocale(LC_ALL, "C.UTF-8");
}

std::string AnsiCodePageName() { return nl_langinfo(CODESET); }

std::string AnsiToUtf8(std::string_view ansi) {
    std::string page = AnsiCodePageName();
    if (IsUtf8Name(page)) return std::string(ansi);
    return Convert(page.c_str(), "UTF-8", ansi.data(), ansi.size(), "?", 1, 1);
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string page = AnsiCodePageName();
    if (IsUtf8Name(page)) return std::string(utf8);
    return Convert("UTF-8", page.c_str(), utf8.data(), utf8.size(), "?", 1, 0);
}

std::u16string AnsiToUtf16(std::string_view ansi) {
    std::string bytes = Convert(AnsiCodePageName().c_str(), kUtf16, ansi.data(), ansi.size(), kQuestion16, 2, 1);
    // The bytes are reinterpreted as UTF-16 code units; an odd trailing byte is dropped by the
    // division.
    std::u16string out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::string Utf16ToAnsi(std::u16string_view utf16) {
    // An input unit of 2 means an unconvertible UTF-16 character, such as a lone surrogate, is
    // skipped one code unit at a time.
    return Convert(kUtf16, AnsiCodePageName().c_str(), reinterpret_cast<const char*>(utf16.data()),
                   utf16.size() * 2, "?", 1, 2);
}

}  // namespace platform
