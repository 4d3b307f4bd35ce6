#pragma once
// The wait cursor for as long as a long command runs on the user-interface
// thread, whichever way it ends.

#include <QApplication>
#include <QCoreApplication>

namespace platform {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // The cursor changes only once events are handled: a command that handles
    // none until it ends shows it now. User input waits.
    void ShowNow() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    ~WaitCursor() { Release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Release() {
        if (m_held) QApplication::restoreOverrideCursor();
        m_held = false;
    }

private:
    bool m_held = true;
};

}  // namespace platform
