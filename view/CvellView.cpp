#include "view/CvellView.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "brushes/ui/CBrushDialog.h"
#include "brushes/ui/CvellBrushSelectorDialog.h"
#include "canvas/Prompter.h"
#include "document/CvellDoc.h"
#include "raster/Surface.h"
#include "resources/ResourceIds.h"
#include "view/PageMemory.h"
#include "view/ResourceImages.h"

namespace tv {

namespace {

constexpr int kWheelStepDivisor = 10;

// The surface's rows as one Qt image, without copying. The window picture is opaque, so its
// premultiplied words are the straight colours Qt's RGB32 expects.
QImage WrapWindowSurface(const Surface& surface, double ratio) {
    const int stride = surface.Height() > 1
                           ? static_cast<int>(surface.ScanLine(1) - surface.ScanLine(0)) * 4
                           : surface.Width() * 4;
    QImage image(reinterpret_cast<const uchar*>(surface.ScanLine(0)), surface.Width(),
                 surface.Height(), stride, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

CvellView::CvellView(CvellDoc& doc, Prompter& prompter, BrushLibrary& brushes, FrameCommands& frame,
                     QWidget* parent)
    : QAbstractScrollArea(parent),
      m_doc(doc),
      m_prompter(prompter),
      m_frame(frame),
      m_renderer(doc.GetCanvas(), m_geometry),
      m_capture(doc.GetCanvas(), m_geometry, m_state, m_renderer, *this, m_packets),
      m_tablet(viewport(), m_packets, *this),
      m_undo(doc.GetCanvas()),
      m_paintCursor(ResourceImages::LoadCursor(kPaintCursor)) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(m_paintCursor);
    setFrameShape(QFrame::NoFrame);

    Canvas& canvas = doc.GetCanvas();
    canvas.GetStroke().SetPressureScale(TabletContext::kPressureScale);
    if (!TabletContext::IsTabletKnown()) {
        m_prompter.Tell(TabletContext::kNoTabletMessage);
    }
    m_brushDialog = new CBrushDialog(canvas.GetPenState(), this);
    m_brushSelector = new CvellBrushSelectorDialog(brushes, canvas.GetPenState(), prompter, this);
    // The selector chose the start brush as it was made; from now on each choice shows in the
    // setting window.
    m_brushSelector->SetBrushChangedCallback([this] { m_brushDialog->RefreshFromBrush(); });
    m_brushDialog->RefreshFromBrush();
    // The pen's eraser end chooses its brush in the selector, and the tip gives the remembered
    // one back there, so the windows always show the brush that paints.
    m_tablet.selectBrush = [this](int id) { m_brushSelector->SelectBrush(id); };
    m_tablet.selectedBrush = [this] { return m_brushSelector->GetSelectedBrushId(); };
    m_geometry.ResetView(doc.GetPageSize().width, doc.GetPageSize().height);
    doc.SetPageSizeCheckCallback([this](PageSize size) { return CanShowPage(size); });
}

CvellView::~CvellView() { m_doc.SetPageSizeCheckCallback(nullptr); }

double CvellView::PixelRatio() const { return viewport()->devicePixelRatioF(); }

WindowSize CvellView::ClientSize() const {
    const double ratio = PixelRatio();
    return WindowSize{static_cast<int>(std::ceil(viewport()->width() * ratio)),
                      static_cast<int>(std::ceil(viewport()->height() * ratio))};
}

WindowPoint CvellView::ToWindow(QPointF position) const {
    const double ratio = PixelRatio();
    return WindowPoint{static_cast<int>(std::floor(position.x() * ratio)),
                       static_cast<int>(std::floor(position.y() * ratio))};
}

QRect CvellView::ToLogical(const Rect& area) const {
    const double ratio = PixelRatio();
    const int left = static_cast<int>(std::floor(area.x / ratio));
    const int top = static_cast<int>(std::floor(area.y / ratio));
    const int right = static_cast<int>(std::ceil(area.Right() / ratio));
    const int bottom = static_cast<int>(std::ceil(area.Bottom() / ratio));
    return QRect(left, top, right - left, bottom - top);
}

WindowPoint CvellView::ScrollPosition() const {
    const double ratio = PixelRatio();
    return WindowPoint{static_cast<int>(std::lround(horizontalScrollBar()->value() * ratio)),
                       static_cast<int>(std::lround(verticalScrollBar()->value() * ratio))};
}

WindowSize CvellView::ScreenSize() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return ClientSize();
    }
    const double ratio = primary->devicePixelRatio();
    return WindowSize{static_cast<int>(std::ceil(primary->geometry().width() * ratio)),
                      static_cast<int>(std::ceil(primary->geometry().height() * ratio))};
}

WindowPoint CvellView::WindowOrigin() const {
    const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
    const double ratio = PixelRatio();
    return WindowPoint{static_cast<int>(std::lround(origin.x() * ratio)),
                       static_cast<int>(std::lround(origin.y() * ratio))};
}

void CvellView::SetScrollRange(WindowSize range) {
    m_scrollRange = range;
    ApplyScrollRange();
}

void CvellView::ApplyScrollRange() {
    // Changing the range may move the scroll position; the caller repaints.
    m_settingScrollRange = true;
    const double ratio = PixelRatio();
    const WindowSize client = ClientSize();
    const auto logicalExcess = [ratio](int range, int shown) {
        return range > shown ? static_cast<int>(std::ceil((range - shown) / ratio)) : 0;
    };
    horizontalScrollBar()->setRange(0, logicalExcess(m_scrollRange.width, client.width));
    verticalScrollBar()->setRange(0, logicalExcess(m_scrollRange.height, client.height));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    m_settingScrollRange = false;
}

void CvellView::UpdateScrollSizes() { SetScrollRange(m_geometry.ScrollRange(false)); }

std::unique_ptr<Surface> CvellView::LoadBitmap(int id) { return ResourceImages::LoadBitmap(id); }

void CvellView::RebuildLayerWindow() {
    // There is no layer window to rebuild yet; the flag only says one would be stale.
    m_doc.GetCanvas().SetLayerWindowStale(false);
}

void CvellView::MarkModified() { m_doc.SetModifiedFlag(true); }

void CvellView::SetPaintCursor() { viewport()->setCursor(m_paintCursor); }

void CvellView::UndoRecorded() { emit historyChanged(); }

bool CvellView::CanShowPage(PageSize size) {
    if (PageMemory::CanHold(size)) {
        return true;
    }
    m_prompter.TellFailure(Failure::UndoImage);
    return false;
}

void CvellView::Fail(const char* message) {
    // The view stays, so that the commands that reach it still run and another page can be had.
    // The message box runs its own event loop, which must not paint this view again, so it is
    // shown once the current event is done.
    m_failed = true;
    m_renderer.ShowNoPage();
    viewport()->update();
    const std::string text = message;
    QMetaObject::invokeMethod(
        this, [this, text] { m_prompter.Tell(text); }, Qt::QueuedConnection);
}

bool CvellView::RunPaint(const Rect& pageArea, Rect* changed) {
    if (m_failed) {
        return false;
    }
    const PaintResult result = m_renderer.Paint(*this, ClientSize(), ScrollPosition(), pageArea);
    if (result.failure != nullptr) {
        Fail(result.failure);
        return false;
    }
    *changed = result.windowArea;
    return true;
}

void CvellView::PaintAndPresent(const Rect& pageArea) {
    if (m_failed || !viewport()->isVisible()) {
        return;
    }
    Rect changed;
    if (!RunPaint(pageArea, &changed) || changed.IsEmpty()) {
        return;
    }
    m_presenting = true;
    viewport()->repaint(ToLogical(changed));
    m_presenting = false;
}

void CvellView::ShowPageArea(const Rect& area) {
    if (!area.IsEmpty()) {
        PaintAndPresent(area);
    }
}

void CvellView::RepaintNow() { PaintAndPresent(Rect{}); }

void CvellView::RequestFullRedraw() {
    m_doc.GetCanvas().SetCompositeStale(true);
    RepaintNow();
}

void CvellView::paintEvent(QPaintEvent* event) {
    if (!m_presenting && !m_failed) {
        Rect changed;
        if (!RunPaint(Rect{}, &changed)) {
            return;
        }
    }
    Present(event->region());
}

void CvellView::Present(const QRegion& region) {
    const Surface* window = m_renderer.GetWindowSurface();
    if (window == nullptr) {
        return;
    }
    const double ratio = PixelRatio();
    const QImage image = WrapWindowSurface(*window, ratio);
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region) {
        const QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                            rect.height() * ratio);
        painter.drawImage(QRectF(rect), image, source);
    }
}

void CvellView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ApplyScrollRange();
    if (!m_renderer.HasWindow() || m_failed) {
        return;
    }
    if (const char* failure = m_renderer.ResizeWindow(ClientSize())) {
        Fail(failure);
        return;
    }
    RepaintNow();
}

void CvellView::scrollContentsBy(int, int) {
    m_doc.GetCanvas().SetCompositeStale(true);
    if (!m_settingScrollRange) {
        RepaintNow();
    }
}

void CvellView::PressAt(WindowPoint point) {
    if (!m_failed) {
        m_capture.Press(point);
    }
}

void CvellView::MoveAt(WindowPoint point, StrokeCapture::MoveButtons buttons) {
    m_capture.Move(point, buttons);
}

void CvellView::ReleaseAt(WindowPoint point) { m_capture.Release(point); }

void CvellView::EndCapture() { m_capture.CaptureLost(); }

void CvellView::mousePressEvent(QMouseEvent* event) {
    if (m_failed || !m_tablet.AcceptsMouse(*event)) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        PressAt(ToWindow(event->position()));
    } else if (event->button() == Qt::RightButton) {
        const QPointF global = event->globalPosition() * PixelRatio();
        m_capture.RightPress(
            WindowPoint{static_cast<int>(global.x()), static_cast<int>(global.y())});
    }
}

void CvellView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tablet.AcceptsMouse(*event)) {
        return;
    }
    StrokeCapture::MoveButtons buttons;
    buttons.left = (event->buttons() & Qt::LeftButton) != 0;
    buttons.leftOnly = event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    MoveAt(ToWindow(event->position()), buttons);
}

// A notch of the wheel scrolls a tenth of what the view shows, as scroll areas and other painting
// programs do; Shift turns the wheel sideways.
void CvellView::wheelEvent(QWheelEvent* event) {
    QPoint turn = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        turn = QPoint(turn.y() != 0 ? turn.y() : turn.x(), 0);
    }
    const auto scroll = [](QScrollBar* bar, int angle, int shown) {
        const int step = std::max(1, shown / kWheelStepDivisor);
        bar->setValue(bar->value() - static_cast<int>(static_cast<long long>(angle) * step /
                                                      QWheelEvent::DefaultDeltasPerStep));
    };
    scroll(horizontalScrollBar(), turn.x(), viewport()->width());
    scroll(verticalScrollBar(), turn.y(), viewport()->height());
    event->accept();
}

bool CvellView::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        m_tablet.CaptureLost();
        m_capture.CaptureLost();
    }
    return QAbstractScrollArea::event(event);
}

void CvellView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_tablet.AcceptsMouse(*event) && event->button() == Qt::LeftButton) {
        ReleaseAt(ToWindow(event->position()));
    }
}

void CvellView::ResetView() {
    const PageSize size = m_doc.GetPageSize();
    m_geometry.ResetView(size.width, size.height);
    UpdateScrollSizes();
}

void CvellView::OnUpdate() {
    m_failed = false;
    ResetView();
    if (const char* failure = m_renderer.CreateOffscreen()) {
        Fail(failure);
        return;
    }
    UpdateScrollSizes();
    RequestFullRedraw();
    emit historyChanged();
}

void CvellView::ApplyUndo() { ShowUndoEffect(m_undo.ApplyUndo()); }

void CvellView::ApplyRedo() { ShowUndoEffect(m_undo.ApplyRedo()); }

void CvellView::ShowUndoEffect(UndoEffect effect) {
    if (effect != UndoEffect::Nothing) {
        // The page no longer matches its file, in either direction.
        m_doc.SetModifiedFlag(true);
        RequestFullRedraw();
    }
    emit historyChanged();
}

CvellView::ActionHandler CvellView::FindAction(int action) {
    struct ActionRow {
        ViewAction action;
        ActionHandler run;
    };
    // One row per action the view carries out; the main menu greys a command whose action has
    // no row.
    static constexpr ActionRow kActionTable[] = {
        {ActionNewFile, &CvellView::NewFile},
        {ActionSaveFile, &CvellView::SaveFile},
        {ActionSaveFileAs, &CvellView::SaveFileAs},
        {ActionOpenFile, &CvellView::OpenFile},
        {ActionIncreaseWidth, &CvellView::IncreaseWidth},
        {ActionIncreaseHeight, &CvellView::IncreaseHeight},
        {ActionUndo, &CvellView::ApplyUndo},
        {ActionRedo, &CvellView::ApplyRedo},
        {ActionResetPosition, &CvellView::ResetPosition},
        {ActionBrushSelector, &CvellView::ShowBrushSelector},
        {ActionBrushSetting, &CvellView::ShowBrushSetting},
    };
    for (const ActionRow& row : kActionTable) {
        if (row.action == action) {
            return row.run;
        }
    }
    return nullptr;
}

bool CvellView::HasAction(int action) { return FindAction(action) != nullptr; }

void CvellView::DoAction(int action) {
    if (const ActionHandler run = FindAction(action)) {
        // A key pressed during a drag ends the stroke first, as its own undo step, so that the
        // command sees the page with the whole stroke on it.
        m_tablet.CaptureLost();
        m_capture.CaptureLost();
        (this->*run)();
    }
}

void CvellView::NewFile() {
    m_doc.OnFileNew();
    emit historyChanged();
}

void CvellView::SaveFile() { m_doc.OnFileSave(); }

void CvellView::SaveFileAs() { m_doc.OnFileSaveAs(); }

void CvellView::OpenFile() {
    m_frame.OnFileOpen();
    emit historyChanged();
}

void CvellView::IncreaseWidth() { m_doc.OnIncreasePageWidth(); }

void CvellView::IncreaseHeight() { m_doc.OnIncreasePageHeight(); }

void CvellView::ResetPosition() {
    ResetView();
    RequestFullRedraw();
}

// Choosing a brush is for painting, so whatever mode was armed ends.
void CvellView::ShowBrushSelector() {
    m_brushSelector->show();
    m_brushSelector->raise();
    m_brushSelector->activateWindow();
    SetPaintCursor();
    m_state.mode = ViewMode::ModePaint;
}

void CvellView::ShowBrushSetting() {
    m_brushDialog->show();
    m_brushDialog->raise();
    m_brushDialog->activateWindow();
}

}  // namespace tv
