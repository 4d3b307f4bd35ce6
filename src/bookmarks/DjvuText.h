#pragma once
// The library's UTF-8 strings to and from the user-interface code page, whole.

#include <string>

#include <GString.h>

std::string AnsiFromUtf8String(const DJVU::GUTF8String& text);
DJVU::GUTF8String Utf8StringFromAnsi(const std::string& text);
// Bytes that are UTF-8 already, unchanged.
DJVU::GUTF8String Utf8String(const std::string& utf8);

namespace DJVU {
class GException;
class GURL;
}

// Has the library report its errors in the user's language, and loads its
// message catalogue now, on the calling thread: the library loads it lazily
// without a lock, and two of its threads reporting at once would both load it.
// Its choice of processor instructions for wavelet images, made as lazily on
// two rendering threads at once otherwise, is made here too.
void LoadLibraryMessages();

// The library's URL of a file given by its path in the user-interface code page.
DJVU::GURL FileUrlOfPath(const std::string& path);
// The library's own text for an error it raised.
std::string LibraryErrorText(const DJVU::GException& error);
