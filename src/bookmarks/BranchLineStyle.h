#pragma once
// The tree's connecting lines between items, drawn under the current style's
// expand buttons (most Qt styles draw the buttons only).

#include <QProxyStyle>

class BranchLineStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
