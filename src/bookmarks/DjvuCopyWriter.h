#pragma once
// Writing the edited copy of a document, bundled or indirect, without ever
// touching the files it was read from. The library writes the copy into
// memory; its files go to disk all or nothing.

#include <string>
#include <vector>

#include "bookmarks/FileSetWriter.h"

namespace DJVU {
class DjVuDocEditor;
}

// The files the source document consists of: its own file and, for an
// indirect document, each component file beside it.
std::vector<std::string> FilesOfSourceDocument(DJVU::DjVuDocEditor& editor, const std::string& sourcePath);

// The copy's files in memory, the index (or the bundle) last. The empty text
// on success, otherwise the text to show; it names a component whose name
// would put its file outside the destination's folder.
std::string MakeCopyFiles(DJVU::DjVuDocEditor& editor, const std::string& destination, bool bundled,
                          std::vector<PlannedFile>& files);

// True when the index of an indirect copy would have the name of one of its
// own component files, letter case aside, which would then be lost.
bool IndexNameIsAComponentName(const std::vector<PlannedFile>& files);

// The component files of a copy (every file but the last, the index) that
// would replace a file of the same name, in their order.
std::vector<std::string> ComponentsReplacingFiles(const std::vector<PlannedFile>& files);

// The files at these paths may replace what is there (the user agreed);
// every other file of the copy is only ever created.
void AllowReplacing(std::vector<PlannedFile>& files, const std::vector<std::string>& paths);

// Puts the files in place, replacing files of the same names only once every
// one was written. The empty text on success, otherwise the text to show,
// which names the file that failed; nothing is then left or changed. A copy
// in place whose folder could not be flushed afterwards gets a text that says
// so, with the system's reason.
std::string WriteCopyFiles(const std::vector<PlannedFile>& files, uint64_t byteLimit = kNoWriteLimit);
