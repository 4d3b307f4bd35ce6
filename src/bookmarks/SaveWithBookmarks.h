#pragma once
// Appending one bookmark to the outline of a document opened for editing.

#include <string>

#include <GSmartPointer.h>

namespace DJVU {
class DjVuDocEditor;
}

// nBranch: number of direct children; name and page (the target, "#12") in
// the user-interface code page. A bare "#" is no target. Always 0.
int InsertBookmarkToDjVu(int nBranch, const std::string& name, const std::string& page,
                         GP<DJVU::DjVuDocEditor> editor);
