/*
 * Converts between the library's UTF-8 strings and the user-interface code page through the
 * platform codec, and builds the library's file URLs and error texts on top of those conversions.
 */
#include "bookmarks/DjvuText.h"

#include <DjVuMessage.h>
#include <DjVuMessageLite.h>
#include <GException.h>
#include <GURL.h>
#include <MMX.h>

#include "platform/TextCodec.h"

std::string AnsiFromUtf8String(const DJVU::GUTF8String& text) {
    // The length is passed explicitly, so every byte of the text is converted, not just those
    // before a first zero byte.
    return platform::Utf8ToAnsi(std::string(static_cast<const char*>(text), text.length()));
}

DJVU::GUTF8String Utf8StringFromAnsi(const std::string& text) { return Utf8String(platform::AnsiToUtf8(text)); }

DJVU::GUTF8String Utf8String(const std::string& utf8) {
    return DJVU::GUTF8String(utf8.data(), static_cast<unsigned int>(utf8.size()));
}

DJVU::GURL FileUrlOfPath(const std::string& path) { return DJVU::GURL::Filename::UTF8(Utf8StringFromAnsi(path)); }

std::string LibraryErrorText(const DJVU::GException& error) {
    return AnsiFromUtf8String(DJVU::DjVuMessageLite::LookUpUTF8(error.get_cause()));
}

void LoadLibraryMessages() {
    DJVU::DjVuMessage::use_language();
    DJVU::DjVuMessageLite::create();
    DJVU::MMXControl::enable_mmx();
}
