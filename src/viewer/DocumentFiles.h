#pragma once
// A check of a DjVu document's files made before the library reads them: the
// library follows the components' include chunks without end when they
// include each other in a circle (and overflows its stack), and blocks for
// good on a component that is a pipe or a device rather than a file.

#include <string>

// False when the document at `path` (a native path) is one of those: a file
// that is not a regular file, components whose includes come back to
// themselves, or an indirect document naming a component outside its
// folder. Everything else, also a file that cannot be read or parsed, is
// left to the library, which reports what it cannot open.
//
// Only the document's own bytes are read, and for an indirect document or
// one whose includes name files, the regular files of those names in the
// document's folder; every read is bounded by the sizes the files have.
bool DocumentFilesAreSafe(const std::string& path);
