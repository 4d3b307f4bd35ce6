#pragma once
// Text conversions between the user-interface code page (the locale's
// multibyte charset, UTF-8 on a normal desktop), UTF-16 and UTF-8.
// Whole strings in, whole strings out: nothing is cut; a character the
// target cannot hold becomes '?'.

#include <string>
#include <string_view>

namespace platform {

// Call once at start-up, before any file name or text is converted: takes the
// user's locale and falls back to C.UTF-8 when that is not a UTF-8 one.
void InitLocale();

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view utf16);

// The name of the code page in use, as the C library reports it.
std::string AnsiCodePageName();

}  // namespace platform
