#pragma once
// Small DjVu documents built with the library's command-line tools, and
// readers that check documents from outside the program.

#include "support/Spawn.h"

#include <string>
#include <vector>

namespace fixtures {

// A fresh, empty folder <name> in this test process's own folder under
// QF_TEST_TMP: processes that ctest runs side by side never share one, and
// the whole folder goes when the tests have run.
std::string FreshTestFolder(const std::string& name);
// Removes this process's folder, unless QF_KEEP_TEST_FILES is set.
void RemoveProcessTestFolder();

// A real document shipped with the library's package (QF_SAMPLE_DOC_DIR).
std::string SampleDocument(const std::string& fileName);

struct DjvuDocRecipe {
    int pages = 3;            // 1 gives a single-page document (no directory, no outline)
    std::string outline;      // djvused "set-outline" text, e.g. (bookmarks ("A" "#1")); empty: none
    bool colour = false;      // colour photo pages (c44) instead of bilevel ones (cjb2)
    int width = 64;
    int height = 48;
};

// Builds a bundled document at path; its pages are named p0001.djvu, p0002.djvu ...
// and differ from each other. False (with a test failure added) when a tool fails.
bool MakeDjvuDocument(const std::string& path, const DjvuDocRecipe& recipe = {});
// The same document made indirect in `folder`: its index, index.djvu, and a
// file for each page, p0001.djvu ...; the index's path.
std::string MakeIndirectDjvuDocument(const std::string& folder, const DjvuDocRecipe& recipe);

// One of the library's command-line tools, found in PATH.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments);

// djvused -u -e print-outline: the outline as the library's tools read it.
std::string PrintOutline(const std::string& path);
// djvused -e n
int PageCountOf(const std::string& path);
// The chunk names directly inside the document's top FORM, in file order
// ("DIRM", "NAVM", "FORM:DJVU" ...), as djvudump shows them.
std::vector<std::string> TopLevelChunks(const std::string& path);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace fixtures
