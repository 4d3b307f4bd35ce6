/*
 * Holds the title and path only; every title change, the untitled reset included, emits
 * TitleChanged.
 */
#include "app/QuillfernDoc.h"

#include "resources/StringTable.h"

void CQuillfernDoc::SetTitle(const std::string& title) {
    m_title = title;
    emit TitleChanged();
}

void CQuillfernDoc::SetPathName(const std::string& path) { m_strPathName = path; }

bool CQuillfernDoc::OnNewDocument() {
    m_strPathName.clear();
    SetTitle(kUntitledName);
    return true;
}
