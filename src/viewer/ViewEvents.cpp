// Qt's events of the page view, handed to its message handlers.

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>

#include "viewer/LumenpaneCtrlView.h"
#include "viewer/VirtualKeys.h"

namespace {

PixelPoint PointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return PixelPoint{p.x(), p.y()};
}

}  // namespace

void CLumenpaneCtrlView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDown(event->modifiers(), PointOf(event));
    event->accept();
}

void CLumenpaneCtrlView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->modifiers(), PointOf(event));
    event->accept();
}

void CLumenpaneCtrlView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonUp(event->modifiers(), PointOf(event));
    if (event->button() == Qt::RightButton) OnRButtonUp(event->modifiers(), PointOf(event));
    event->accept();
}

// Qt's own handling would make the second press of a double click a press.
void CLumenpaneCtrlView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDblClk(event->modifiers(), PointOf(event));
    event->accept();
}

void CLumenpaneCtrlView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A sideways turn of the wheel is not the wheel the view knows.
    if (delta == 0) return QWidget::wheelEvent(event);
    const QPoint p = event->position().toPoint();
    const short clamped = static_cast<short>(std::clamp(delta, -32768, 32767));
    event->setAccepted(OnMouseWheel(event->modifiers(), clamped, PixelPoint{p.x(), p.y()}));
}

void CLumenpaneCtrlView::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyOf(event->key(), event->modifiers());
    m_keysPressedHere.insert(key);
    OnKeyDown(key, event->count(), event->modifiers());
    event->accept();
}

// A held key repeats its press and release; only the last release lets it go.
void CLumenpaneCtrlView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (event->isAutoRepeat()) return;
    const int key = VirtualKeyOf(event->key(), event->modifiers());
    // Keys act when let go, and a dialog closes on the press: the Enter that
    // accepted a file dialog would otherwise zoom the spread it opened.
    if (m_keysPressedHere.erase(key) == 0) {
        ReadCtrlState(event->modifiers(), key, true);
        return;
    }
    OnKeyUp(key, event->count(), event->modifiers());
}

// Keys held as the focus leaves are let go elsewhere.
void CLumenpaneCtrlView::focusOutEvent(QFocusEvent* event) {
    m_keysPressedHere.clear();
    QWidget::focusOutEvent(event);
}

void CLumenpaneCtrlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    NotePaintable();
    OnSize(0, event->size().width(), event->size().height());
}

void CLumenpaneCtrlView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    NotePaintable();
}

// Also the hide that the toolkit sends when the window is minimised, while
// the view still counts as visible.
void CLumenpaneCtrlView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_bPaintable = false;
}

void CLumenpaneCtrlView::NotePaintable() {
    m_bPaintable = isVisible() && !window()->isMinimized() && width() > 0 && height() > 0;
}
