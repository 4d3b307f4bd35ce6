#pragma once
// Documents whose components name each other in ways no tool writes: ids,
// names and titles chosen freely, and include chunks of any bytes. Built
// through the library's own document model from one small page.

#include <string>
#include <vector>

struct CraftedComponent {
    std::string id;
    std::string name;   // the file name it is saved under; empty: the id
    std::string title;  // empty: the id
    std::vector<std::string> includes;  // the include chunks' bytes, after the page's INFO chunk
};

// A document of pages, one per component, each a copy of one small page
// with its include chunks. Bundled at `path`; or indirect, the index at
// `path` and each component in the file of its name beside it. False (with
// a test failure added) when it cannot be made.
bool MakeCraftedDocument(const std::string& path, const std::vector<CraftedComponent>& components, bool indirect);

// The bytes of one page component as MakeCraftedDocument writes it.
std::string CraftedPage(const std::string& folder, const std::vector<std::string>& includes);

// A DjVu header of `form` ("DJVU", "DJVM") at `path` followed by 64 MiB of
// zero bytes, which take no disk. False when the file cannot be made.
bool MakeZeroFilledDocument(const std::string& path, const std::string& form);
