#pragma once
// Giving a written file the name of a file it replaces so that the rename
// can be undone: the replaced file is kept under another name until the
// whole copy is in place.

#include <string>

// 0 once `from` is named `to`, or the system's error (both then stay as they
// were). What had the name `to` has the name `aside` then; `aside` is empty
// when nothing had it.
int RenameKeepingReplaced(const std::string& from, const std::string& to, std::string& aside);

// The same where the file system cannot swap two names: the replaced file is
// renamed to `from` + ".old" first, then `from` to `to`.
int RenameMovingReplacedAside(const std::string& from, const std::string& to, std::string& aside);

// Undoes either rename: the replaced file gets its name back, or, when there
// was none, the new file goes. 0 or the system's error.
int UndoRename(const std::string& to, const std::string& aside);
