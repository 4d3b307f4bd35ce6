#include "app/PageComboBox.h"

#include <QAbstractItemView>
#include <QProxyStyle>

namespace {

// Styles that open the list over the current entry may cover the whole
// screen height; this box's list always drops down below it.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

CPageComboBox::CPageComboBox(QWidget* parent, int listBottom) : QComboBox(parent), m_nListBottom(listBottom) {
    auto* style = new DropDownListStyle;
    style->setParent(this);
    setStyle(style);
}

void CPageComboBox::showPopup() {
    QComboBox::showPopup();
    QWidget* list = view() ? view()->window() : nullptr;
    if (!list || list == window() || !parentWidget()) return;
    const int bottom = parentWidget()->mapToGlobal(QPoint(0, m_nListBottom)).y();
    QRect geometry = list->geometry();
    // A list that opens upwards, where the screen ends below, keeps its place.
    if (geometry.top() >= bottom || geometry.bottom() < bottom) return;
    geometry.setBottom(bottom - 1);
    list->setGeometry(geometry);
}
