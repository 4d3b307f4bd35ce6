#pragma once
// Gives a window the keyboard back when a modal window of the program closes.
// A window manager does this itself; without one (a bare X server, the
// offscreen platform) nothing does: the window stays inactive, its window
// shortcuts (F6) no longer match, and its focus widget gets every key.

#include <QObject>

class QWidget;

class ActivationAfterDialogs : public QObject {
public:
    // Watches the whole program's windows while it lives, as a child of the window.
    explicit ActivationAfterDialogs(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActivateUnlessADialogIsOpen();

    QWidget* m_window;
};
