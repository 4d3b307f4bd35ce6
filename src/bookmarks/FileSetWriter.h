#pragma once
// Writing a set of files all or nothing: each file is written completely
// under a temporary name beside its destination, and only when every one was
// written and flushed to disk are they renamed into place, in their order;
// a replaced file is kept aside until the last is in place, so that a failed
// rename can put everything back. The folders are flushed after the renames.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PlannedFile {
    std::string path;  // the destination
    std::string bytes;
    // The user named this path: a symbolic link there stays one and the file
    // goes where it points. Other files never reach beyond their folder.
    bool throughLinks = false;
    // A file that is there may be replaced (the user agreed). Otherwise the
    // file is only ever created: a file of its name, even one that appears
    // while the others are written, fails the write ("File exists") and stays.
    bool mayReplace = false;
};

struct FileSetFailure {
    std::string path;    // the destination whose file could not be written; once placed, the folder
    std::string reason;  // the system's text for the error
    // Every file is in place: only the flush of this folder after the renames failed.
    bool placed = false;
};

inline constexpr uint64_t kNoWriteLimit = UINT64_MAX;

// Nothing when every file is in place. Otherwise the file that failed and
// why; every temporary file is then removed. An existing file that the user
// may not write is not replaced (permission denied). A failed write changes no
// existing file; a rename that fails once all were written takes back the
// renames before it: each replaced file has its name again, each new file is
// gone. A folder that cannot be flushed after the renames is reported as placed.
// Writes beyond byteLimit bytes in all fail as on a full disk (for tests).
std::optional<FileSetFailure> WriteFilesInPlace(const std::vector<PlannedFile>& files,
                                                uint64_t byteLimit = kNoWriteLimit);
