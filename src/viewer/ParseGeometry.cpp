// Geometry texts 'WxH+X+Y' read into library rectangles.

#include <GException.h>
#include <GRect.h>
#include <GString.h>

#include <cctype>

#include "viewer/LumenpaneCtrlView.h"

namespace {

// Optional blanks, an optional sign, then digits; with no digit the value
// is 0 and the end is the start.
int ReadNumber(const char* text, int length, int start, int* end) {
    int pos = start;
    while (pos < length && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    // Only '-' makes the value negative; a sign with no digit after it still yields 0 with the end
    // left at the start.
    if (pos < length && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos >= length || !std::isdigit(static_cast<unsigned char>(text[pos]))) {
        *end = start;
        return 0;
    }
    long long value = 0;
    while (pos < length && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Digits stop adding once the value reaches INT_MAX, and the clamp below catches the last
        // step's overshoot, so "99999999999" reads as 2147483647.
        if (value < 2147483647LL) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (value > 2147483647LL) value = 2147483647LL;
    *end = pos;
    return static_cast<int>(negative ? -value : value);
}

// The line number passed on tells which of the checks below refused the text.
[[noreturn]] void Syntax(int line) { throw DJVU::GException("ddjvu.syntax", "LumenpaneCtrlView", line, nullptr); }

bool IsSeparator(char c) { return c == '+' || c == '-'; }

}  // namespace

DJVU::GRect CLumenpaneCtrlView::ParseGeometry(const DJVU::GUTF8String& geometry) {
    const char* text = geometry;
    const int length = static_cast<int>(geometry.length());
    int end = 0;
    const int w = ReadNumber(text, length, 0, &end);
    // The width must be positive and followed directly by 'x', as in "640x480".
    if (w <= 0 || end >= length || text[end] != 'x') Syntax(1095);
    const int h = ReadNumber(text, length, end + 1, &end);
    if (h <= 0) Syntax(1098);
    int x = 0;
    int y = 0;
    if (end < length) {
        // The separator is skipped before reading, so its own sign never enters the value:
        // "640x480+10-5" gives x 10 and y 5.
        if (!IsSeparator(text[end])) Syntax(1105);
        // A separator with no digits after it, as in "640x480+", leaves the offset 0.
        x = ReadNumber(text, length, end + 1, &end);
        if (end < length) {
            if (!IsSeparator(text[end])) Syntax(1110);
            y = ReadNumber(text, length, end + 1, &end);
            // Any text left after the second offset is refused.
            if (end < length) Syntax(1113);
        }
    }
    return DJVU::GRect(x, y, w, h);
}
