#pragma once
// Writing the edited copy of a document, bundled or indirect, without ever
// touching the files it was read from.

#include <string>
#include <vector>

namespace DJVU {
class DjVuDocEditor;
}

// The files the source document consists of: its own file and, for an
// indirect document, each component file beside it.
std::vector<std::string> FilesOfSourceDocument(DJVU::DjVuDocEditor& editor, const std::string& sourcePath);

// The files an indirect save at `destination` would write: the index and one
// file per component in the same folder.
std::vector<std::string> FilesOfIndirectCopy(DJVU::DjVuDocEditor& editor, const std::string& destination);

// True when the index of an indirect save at `destination` would have the
// name of one of its own component files, which would then be lost.
bool IndexNameIsAComponentName(DJVU::DjVuDocEditor& editor, const std::string& destination);

// Each gives the empty text on success, otherwise the text to show. The
// bundle goes to a temporary file beside the destination that replaces it
// only once complete, so a failure leaves no partial file and an existing
// destination intact.
std::string WriteBundledCopy(DJVU::DjVuDocEditor& editor, const std::string& destination);
std::string WriteIndirectCopy(DJVU::DjVuDocEditor& editor, const std::string& destination);
