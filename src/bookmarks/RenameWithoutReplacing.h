#pragma once
// Giving a file a name that must be new: a file of that name, however it got
// there, is never replaced.

#include <string>

// 0 once `from` is named `to`; EEXIST when something already has that name
// (both then stay as they are), or the system's error of the rename.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// The same where the file system cannot refuse a rename over an existing
// file: the name is taken first by creating an empty file of it, which only
// succeeds when there was none, and the file is renamed over that one.
int RenameOntoNameTakenFirst(const std::string& from, const std::string& to);
