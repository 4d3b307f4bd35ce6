#pragma once
// A bundle whose pages all draw one large shape kept in a shared dictionary
// (Djbz in an included file), as a scanned book's pages share their letters.

#include <string>

// `pages` bilevel pages of side x side pixels at `path`, each drawing the
// dictionary's one shape, a side x side ring, once at its origin. False
// (with a test failure added) when it cannot be made.
bool MakeSharedShapeBook(const std::string& path, int pages, int side);
