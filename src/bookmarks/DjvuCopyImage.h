#pragma once
// The edited document as the files of its copy, written by the library into
// memory: the program puts them on disk itself (FileSetWriter.h).

#include <string>
#include <vector>

#include "bookmarks/FileSetWriter.h"

namespace DJVU {
class DjVuDocEditor;
}

// One bundle file at the destination. Raises the library's errors.
std::vector<PlannedFile> BundledCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination);

// Raised for a component whose name, taken from the document, is no plain
// file name (FilePaths.h): joined to the folder it would reach another one.
struct UnsafeComponentName {
    std::string name;
};

// The component files in directory order, in the destination's folder (the
// folder a link there points into) under the names the library gives them,
// then the index at the destination.
// Raises the library's errors and UnsafeComponentName.
std::vector<PlannedFile> IndirectCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination);
