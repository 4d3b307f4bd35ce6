#pragma once
// Counts the page view's paints while a running turn shows its frames.

#include <QEvent>
#include <QObject>

#include "viewer/LumenpaneCtrlView.h"

class FramePaints : public QObject {
public:
    explicit FramePaints(CLumenpaneCtrlView* view) : m_view(view) { view->installEventFilter(this); }
    ~FramePaints() override { m_view->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_view->m_turn.m_bTurning == 1 && m_view->m_turn.m_nFrame >= 0) ++count;
        return false;
    }

private:
    CLumenpaneCtrlView* m_view;
};
