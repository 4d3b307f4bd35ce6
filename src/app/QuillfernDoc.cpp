#include "app/QuillfernDoc.h"

void CQuillfernDoc::SetTitle(const std::string& title) {
    m_title = title;
    emit TitleChanged();
}
