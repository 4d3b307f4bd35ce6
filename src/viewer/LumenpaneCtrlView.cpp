#include "viewer/LumenpaneCtrlView.h"

#include <QMetaObject>
#include <QPainter>

#include "platform/Clock.h"
#include "viewer/PaintImage.h"
#include "resources/Artwork.h"
#include "resources/CommandIds.h"

CLumenpaneCtrlView::CLumenpaneCtrlView(QWidget* parent) : QWidget(parent) {
    // Painting covers every pixel; nothing is to be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Opening a document gives the view the keyboard focus.
    setFocusPolicy(Qt::StrongFocus);
    // Every move reaches the view, so that its cursor follows the cursor
    // state; the right button is the view's own and opens no menu.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_turn.SetPane(this);
    OnCreate();
}

CLumenpaneCtrlView::~CLumenpaneCtrlView() {
    OnDestroy();
    m_state.Clear();
}

int CLumenpaneCtrlView::OnCreate() {
    m_hCurZoomIn = LoadCursorResource(IDC_CURSOR_ZOOM_IN);
    m_hCurZoomOut = LoadCursorResource(IDC_CURSOR_ZOOM_OUT);
    m_hCurGrab = LoadCursorResource(IDC_CURSOR_GRAB);
    m_hCurHand = LoadCursorResource(IDC_CURSOR_HAND);
    m_hCurSelect = LoadCursorResource(IDC_CURSOR_SELECT);
    return 0;
}

void CLumenpaneCtrlView::OnInitialUpdate() {
    // The view scrolls the spread by its own values and shows no scroll bars.
}

void CLumenpaneCtrlView::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    m_bClosing = 1;
    // A page turn waiting for a paint would wait out its time: nothing paints any more.
    m_turn.WakeForClose();
    WaitForWorkerThreads();
    FreeTurnImages();
}

int CLumenpaneCtrlView::WaitForWorkerThreads() {
    m_bClosing = 1;
    while (m_threads.CountActive() > 0) platform::SleepMs(20);
    return 0;
}

void CLumenpaneCtrlView::FreeTurnImages() { m_turn.FreeImages(); }

void CLumenpaneCtrlView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

void CLumenpaneCtrlView::SwapShownImage(RgbImage* image, const PicturePlacement& placement) {
    // Made here, off the user-interface thread, once per picture, in the
    // buffer of the paint image before last.
    QImage paint = TakeSparePaintImage();
    FillTopDownPaintImage(image, paint);
    PublishShownImage(image, paint, placement);
}

QImage CLumenpaneCtrlView::TakeSparePaintImage() {
    QImage paint;
    std::lock_guard<std::mutex> lock(m_state.m_shownLock);
    paint.swap(m_spareImage);
    return paint;
}

void CLumenpaneCtrlView::PublishShownImage(RgbImage* image, QImage& paint, const PicturePlacement& placement) {
    RgbImage* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_state.m_shownLock);
        old = m_state.m_pShownImage;
        m_state.m_pShownImage = image;
        m_state.m_shownPlacement = placement;
        m_paintImage.swap(paint);
        m_pPaintSource = image;
        // Nothing paints the previous one any more: painting holds this lock.
        m_spareImage.swap(paint);
    }
    m_state.m_shownChanged.notify_all();
    m_recycler.Give(old);
}

void CLumenpaneCtrlView::PostRepaint() {
    // Posted, never sent: the user-interface thread may be waiting for this worker.
    QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
}

void CLumenpaneCtrlView::PostPaintNow() {
    // Counted until the paint has run; a view that goes first drops both.
    m_rendering.Add();
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaint();
            m_rendering.Remove();
        },
        Qt::QueuedConnection);
}
