#pragma once
// A document of the oldest multi-page kind: single-page files beside each
// other, the first of which holds the list of all of them (an NDIR chunk).

#include <string>

// Pages p1.djvu ... p<pages>.djvu in `folder`; the path of the first, which
// opens the document. Empty (with a test failure added) when it cannot be made.
std::string MakeOldIndexedDocument(const std::string& folder, int pages);
