#pragma once
// Bundles whose directory gives the pages names that no tool would write,
// built through the library's own document model.

#include <string>
#include <vector>

// A bundle at `path` with one page per name, each page saved under that
// name (its id is a plain one). False when the pages cannot be made.
bool MakeBundleWithPageNames(const std::string& path, const std::vector<std::string>& names);
