#pragma once
// Whether a folder can hold a file of a given name, found out before the
// files of a copy are written: one refused only at its rename would fail the
// copy after others were in place.

#include <string>

// Why `folder` cannot hold a file named `name` (a plain file name): 0 when
// it can, or when it cannot be told. ENAMETOOLONG for more bytes than the
// folder's file system allows (NAME_MAX there). For a name with bytes other
// than ASCII letters, digits, '.', '-' and '_', the error of a probe file that
// carries them, made and removed at once (a memory stick's file system
// refuses some, such as ':'); an error that is not about the name is none.
int NameRefusedByFolder(const std::string& folder, const std::string& name);

// The most bytes a file name in `folder` may have; 0 when not known.
long NameLimitOf(const std::string& folder);
