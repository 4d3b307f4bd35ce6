/*
 * Draws dotted branch lines in the palette's mid colour for branch indicators, then hands every
 * element, these included, to the base style, so its expand buttons are painted over the lines.
 */
#include "bookmarks/BranchLineStyle.h"

#include <QPainter>
#include <QStyleOption>

void BranchLineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    if (element == PE_IndicatorBranch) {
        const QRect r = option->rect;
        const QPoint c = r.center();
        const bool item = option->state & State_Item;
        const bool sibling = option->state & State_Sibling;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Mid), 1, Qt::DotLine));
        if (item) {
            painter->drawLine(c.x(), r.top(), c.x(), c.y());
            painter->drawLine(c.x(), c.y(), r.right(), c.y());
        }
        // A sibling below continues the line to the bottom: from the centre under an item, from
        // the top on a pass-through row.
        if (sibling) painter->drawLine(c.x(), item ? c.y() : r.top(), c.x(), r.bottom());
        painter->restore();
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
