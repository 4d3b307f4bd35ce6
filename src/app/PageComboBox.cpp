#include "app/PageComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>

#include <algorithm>

#include "platform/Clock.h"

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

bool IsTypedDigit(const QKeyEvent& event) {
    const QString text = event.text();
    const Qt::KeyboardModifiers other = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return other == Qt::NoModifier && text.size() == 1 && text.front().isDigit();
}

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

// The list's own search counts the pause before a key from the search of the
// key before, and so counts the jump that key started: a jump longer than
// the pause the list allows splits a number typed in one go. Here the pause
// counts from when the box was ready again.
void CPageComboBox::keyPressEvent(QKeyEvent* event) {
    if (!IsTypedDigit(*event)) return QComboBox::keyPressEvent(event);
    const uint32_t pause = platform::ElapsedMs(m_nReadyAt, platform::NowMs());
    const bool goesOn = !m_strTyped.isEmpty() && pause <= static_cast<uint32_t>(QApplication::keyboardInputInterval());
    m_strTyped = goesOn ? m_strTyped + event->text() : event->text();
    SelectTyped(goesOn);
    m_nReadyAt = platform::NowMs();
}

void CPageComboBox::SelectTyped(bool goesOn) {
    if (count() == 0) return;
    const int current = currentIndex();
    const int start = goesOn ? std::max(current, 0) : (current + 1) % count();
    const QModelIndexList found = model()->match(model()->index(start, modelColumn(), rootModelIndex()),
                                                 Qt::DisplayRole, m_strTyped, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    if (found.isEmpty() || found.front().row() == current) return;
    setCurrentIndex(found.front().row());
    emit activated(currentIndex());
    emit textActivated(currentText());
}
