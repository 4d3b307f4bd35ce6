#include "viewer/LumenpaneCtrlView.h"

#include <QPainter>

CLumenpaneCtrlView::CLumenpaneCtrlView(QWidget* parent) : QWidget(parent) {}

CLumenpaneCtrlView::~CLumenpaneCtrlView() = default;

void CLumenpaneCtrlView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

void CLumenpaneCtrlView::OnDraw(QPainter& painter) { painter.fillRect(rect(), QColor(m_nBkRed, m_nBkGreen, m_nBkBlue)); }
