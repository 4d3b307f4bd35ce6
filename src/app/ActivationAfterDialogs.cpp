#include "app/ActivationAfterDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ActivationAfterDialogs::ActivationAfterDialogs(QWidget* window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
}

bool ActivationAfterDialogs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        auto* closed = qobject_cast<QWidget*>(watched);
        // Once the dialog's own event loop has ended: what the dialog's
        // caller does next (an open giving the page view the focus) comes first.
        if (closed && closed != m_window && closed->isWindow() && closed->isModal())
            QMetaObject::invokeMethod(this, [this] { ActivateUnlessADialogIsOpen(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// A dialog that follows the closed one (a question after a file dialog) keeps the keyboard.
void ActivationAfterDialogs::ActivateUnlessADialogIsOpen() {
    if (QApplication::activeModalWidget() || !m_window->isVisible() || m_window->isActiveWindow()) return;
    m_window->activateWindow();
}
