#pragma once
// Menus of exclusive choices drawn as plain items with one check mark beside
// the chosen one; most Qt styles draw a box or a radio dot beside every item.

#include <QProxyStyle>

class CheckMarkMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
