#pragma once
// File-name rules shared by the save dialogs and the save.

#include <optional>
#include <string>

// The path with `extension` (".txt") appended when its file name has none.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// True when both paths name one existing file, however they are spelled
// (links, "./", ".." ...): compared by identity, not by text.
bool IsSameFile(const std::string& a, const std::string& b);

// True when `name` can only name a file in the folder it is joined to: not
// empty, not "." or "..", no folder part ('/', nor a backslash, which is one
// where the copy may be taken), and no control character.
bool IsPlainFileName(const std::string& name);

// A file name as a file system that ignores letter case (a memory stick's)
// sees it: two names with equal folded forms may be one file there.
std::string CaseFoldedName(const std::string& name);

// The file that a write to `path` reaches: symbolic links are followed to the
// file they name, which need not exist yet. Nothing for a loop of links.
std::optional<std::string> FileBehindLinks(const std::string& path);
