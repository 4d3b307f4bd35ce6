#pragma once
// An outline entry's title and target exactly as a document stores them, in
// UTF-8: what an entry read from the document is written back with while the
// user leaves its label as it was.

#include <string>

struct StoredOutlineEntry {
    std::string title;
    std::string url;
};
