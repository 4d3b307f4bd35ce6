#pragma once
// The frame's toolbar: the program's buttons, the page-number box and the
// page-turn style button with its drop-down menu.

#include <QToolBar>

#include <atomic>

class CLumenpaneCtrlView;

class CFlipToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CFlipToolBar(QWidget* parent = nullptr);

    CLumenpaneCtrlView* m_pView = nullptr;
    // Read by the display worker to pick the driver of a turn.
    std::atomic<int> m_nTurnStyle{0};
};
