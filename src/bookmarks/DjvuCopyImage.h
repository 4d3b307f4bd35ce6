#pragma once
// The edited document as the files of its copy, written by the library into
// memory: the program puts them on disk itself (FileSetWriter.h). None of
// them may replace a file yet: that is for the user to allow.

#include <string>
#include <vector>

#include "bookmarks/FileSetWriter.h"

namespace DJVU {
class DjVuDocEditor;
}

// One bundle file at the destination. Raises the library's errors and
// ComponentsOnOneFile (below).
std::vector<PlannedFile> BundledCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination);

// Raised for a component whose name, taken from the document, is no plain
// file name (FilePaths.h): joined to the folder it would reach another one.
struct UnsafeComponentName {
    std::string name;
};

// Raised for a component whose name the destination's folder cannot hold
// (NameInFolder.h): its rename would fail once others were in place.
struct ComponentNameRefused {
    std::string name;
    std::string folder;
    int error = 0;  // ENAMETOOLONG, or the probe's error
};

// Raised for two components that would be saved under one name, or in an
// indirect copy under names that differ only in letter case, which a file
// system that ignores case (a memory stick's) takes for one file.
struct ComponentsOnOneFile {
    std::string first, second;          // the components' names in the document
    std::string firstFile, secondFile;  // the names they would be saved under
};

// The component files in directory order, in the destination's folder (the
// folder a link there points into) under the names the library gives them,
// then the index at the destination.
// Raises the library's errors, UnsafeComponentName, ComponentNameRefused and
// ComponentsOnOneFile.
std::vector<PlannedFile> IndirectCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination);
