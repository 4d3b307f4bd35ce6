#pragma once
// Bundles whose directory gives the pages names that no tool would write,
// built through the library's own document model.

#include <string>
#include <vector>

struct CraftedPage {
    std::string id;    // a plain file name
    std::string name;  // the name the page is saved under, any text
};

// A bundle at `path` with these pages, in their order. False when the pages
// cannot be made.
bool MakeBundleWithPages(const std::string& path, const std::vector<CraftedPage>& pages);

// The same, each page saved under one of `names`, its id a plain one.
bool MakeBundleWithPageNames(const std::string& path, const std::vector<std::string>& names);
