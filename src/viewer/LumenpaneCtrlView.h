#pragma once
// The page view: the right pane of the main frame, which shows the open DjVu
// document as two-page spreads, decodes and renders on worker threads and
// paints the composed spread.

#include <QCursor>
#include <QWidget>

#include <atomic>
#include <string>

#include "pageturn/PageTurn.h"
#include "platform/WorkerThread.h"
#include "viewer/Geometry.h"
#include "viewer/ThreadRegistry.h"
#include "viewer/ViewerState.h"

class CMainFrame;
class QPainter;

class CLumenpaneCtrlView : public QWidget {
    Q_OBJECT
public:
    explicit CLumenpaneCtrlView(QWidget* parent = nullptr);
    ~CLumenpaneCtrlView() override;

    // Life of the view.
    int OnCreate();
    void OnInitialUpdate();
    void OnDestroy();
    int WaitForWorkerThreads();
    void FreeTurnImages();

    // Opening a document.
    int OpenWithDialog();
    int OpenLocalFile(const std::string& path);
    int OpenDocument(const std::string& location);

    // Commands routed from the frame; the page-number box's selection comes through OnCommand.
    bool OnCommand(int id, int notification);
    void OnZoomIn();
    void OnZoomOut();
    void OnFitPage();
    void OnNextPage();
    void OnPrevPage();
    void OnFirstPage();
    void OnLastPage();
    void OnShiftLeft();
    void OnShiftRight();
    void GoToPageFromTree(int page);

    // Painting.
    void OnDraw(QPainter& painter);

    CViewerState m_state;
    CPageTurn m_turn;
    CThreadRegistry m_threads;
    std::atomic<int> m_bClosing{0};
    PixelRect m_rcClient;
    PixelPoint m_ptAnchor;
    std::atomic<int> m_nResizeCount{0};
    std::atomic<unsigned char> m_bShownOnce{0};
    std::atomic<int> m_bInputReady{1};
    int m_bCtrlDown = 0;
    QCursor m_hCurZoomIn;
    QCursor m_hCurZoomOut;
    QCursor m_hCurGrab;
    QCursor m_hCurHand;
    QCursor m_hCurSelect;
    std::atomic<int> m_bResizePending{0};
    int m_bPanned = 0;
    uint32_t m_dwLButtonDownTime = 0;
    std::string m_strDocPath;
    const short m_nBkBlue = 128;
    const short m_nBkGreen = 128;
    const short m_nBkRed = 128;
    CMainFrame* m_pFrame = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};
