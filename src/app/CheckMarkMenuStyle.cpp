#include "app/CheckMarkMenuStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace {

// A tick in the check column at the item's left, in the item's text colour.
void DrawCheckMark(const QStyleOptionMenuItem& item, QPainter* painter) {
    const QRect row = item.rect;
    const int side = qMin(row.height() - 6, 12);
    const QRect box(row.left() + 6, row.center().y() - side / 2, side, side);
    QPainterPath tick;
    tick.moveTo(box.left(), box.top() + side * 0.55);
    tick.lineTo(box.left() + side * 0.38, box.bottom());
    tick.lineTo(box.right(), box.top() + side * 0.1);
    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 2));
    painter->drawPath(tick);
    painter->restore();
}

}  // namespace

void CheckMarkMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || item->checkType != QStyleOptionMenuItem::Exclusive) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The item as a plain one (its text keeps the place of the check column), then the mark.
    QStyleOptionMenuItem plain = *item;
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (item->checked) DrawCheckMark(*item, painter);
}
