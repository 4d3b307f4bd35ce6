#pragma once
// The page view's paints as a bench sees them: the first new picture painted
// after a step, and the view's workers run out before the next step.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <mutex>

#include "PairedTiming.h"
#include "viewer/LumenpaneCtrlView.h"

// Sees the view's paints: once armed, the first paint of an open document's
// picture other than the one shown when it was armed counts (for an open, any
// picture: the previous document's, painted while its workers are stopped,
// comes before the new one opens). The paint has run when the event loop
// returns from delivering it.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(CLumenpaneCtrlView* view) : m_view(view) { view->installEventFilter(this); }
    ~PaintWatch() override { m_view->removeEventFilter(this); }

    RgbImage* Shown() const {
        std::lock_guard<std::mutex> lock(m_view->m_state.m_shownLock);
        return m_view->m_state.m_pShownImage;
    }
    // Armed before the step it times: `clock` started with it.
    void Arm(RgbImage* old, const QElapsedTimer& clock) {
        m_clock = &clock;
        m_old = old;
        m_painted = false;
        m_armed = true;
    }
    // Handles events until the armed paint has run; the ms from the clock's
    // start to the paint's end, or -1 after 20 s.
    double WaitPainted() {
        QTimer keepAwake;
        keepAwake.start(50);
        QElapsedTimer guard;
        guard.start();
        while (!m_painted) {
            if (guard.elapsed() > 20000) return -1;
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        m_armed = false;
        return m_paintedMs;
    }

protected:
    // The counted paint is delivered here, so that the clock can stop as it
    // ends: the open paints its first spread before it fills the tree.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_armed || m_painted || event->type() != QEvent::Paint || !m_view->m_state.m_bDocOpen) return false;
        RgbImage* shown = Shown();
        if (!shown || shown == m_old) return false;
        watched->event(event);
        m_paintedMs = MsSince(*m_clock);
        m_painted = true;
        return true;
    }

private:
    CLumenpaneCtrlView* m_view;
    const QElapsedTimer* m_clock = nullptr;
    RgbImage* m_old = nullptr;
    bool m_armed = false;
    bool m_painted = false;
    double m_paintedMs = 0;
};

// Until no worker of the view runs, so that nothing of it competes with the
// library's side of a pair.
inline void WaitIdle(CLumenpaneCtrlView* view) {
    while (view->m_threads.CountActive() > 0) QApplication::processEvents(QEventLoop::AllEvents, 1);
    QApplication::processEvents();
}
