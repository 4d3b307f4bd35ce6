#pragma once
// One element of the pre-order bookmark list that leaves or enters the tree
// as a whole; the label is in the user-interface code page.

#include <string>

struct BOOKMARKITEM {
    int nChild = 0;  // number of direct children
    std::string strText;
};
