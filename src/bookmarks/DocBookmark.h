#pragma once
// One outline entry read from the document, texts in the user-interface code page.

#include <string>

struct DOCBOOKMARK {
    int nChild = 0;
    std::string strUrl;    // "#<page>", "#-1", or the target as stored
    std::string strTitle;
};
