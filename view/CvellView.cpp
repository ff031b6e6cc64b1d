#include "view/CvellView.h"

#include <qpa/qwindowsysteminterface.h>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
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
#include "toolwindows/CLayerDialog.h"
#include "toolwindows/ResourceImages.h"
#include "view/CFileEditMenuDialog.h"
#include "view/CvellQuickMenu.h"
#include "view/PageMemory.h"
#include "view/QtColorChooser.h"

namespace tv {

namespace {

constexpr int kWheelStepDivisor = 10;
// A wheel notch with Ctrl zooms by a tenth of the zoom, so that it feels the same at any zoom.
constexpr double kWheelZoomShare = 0.1;
constexpr QSize kQuickMenuMadeSize(205, 130);
constexpr QSize kFileEditMenuSize(110, 130);
constexpr const char* kClearAllQuestion = "Clear All? This also clears undo steps.";
constexpr const char* kFullScreenQuestion = "Switch to full screen mode?";
constexpr const char* kWindowModeQuestion = "Switch to window mode?";

void ShowToolWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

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
      m_paintCursor(ResourceImages::LoadCursor(kPaintCursor)),
      m_sampleCursor(ResourceImages::LoadCursor(kSampleCursor)),
      m_moveCursor(ResourceImages::LoadCursor(kMoveCursor)),
      m_zoomCursor(ResourceImages::LoadCursor(kZoomCursor)),
      m_colorChooser(std::make_unique<QtColorChooser>(this)) {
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
    m_quickMenu = new CvellQuickMenu([this](int action) { DoAction(action); }, this);
    m_quickMenu->SetWindowSize(kQuickMenuMadeSize);
    m_quickMenu->SetDisplayColor(canvas.GetPenState().GetColor());
    m_fileEditMenu = new CFileEditMenuDialog([this](int action) { DoAction(action); }, this);
    m_fileEditMenu->SetWindowSize(kFileEditMenuSize);
    connect(this, &CvellView::historyChanged, this, &CvellView::UpdateUndoButtons);
    UpdateUndoButtons();
    m_geometry.ResetView(doc.GetPageSize().width, doc.GetPageSize().height);
    doc.SetPageSizeCheckCallback([this](PageSize size) { return CanShowPage(size); });
}

CvellView::~CvellView() {
    // The layer window lets go of the page's layer commands while the page is still there.
    delete m_layerDialog;
    m_doc.SetPageSizeCheckCallback(nullptr);
}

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

void CvellView::UpdateScrollSizes() {
    SetScrollRange(m_geometry.ScrollRange(m_frame.IsFullScreen()));
}

std::unique_ptr<Surface> CvellView::LoadBitmap(int id) { return ResourceImages::LoadBitmap(id); }

void CvellView::RebuildLayerWindow() {
    Canvas& canvas = m_doc.GetCanvas();
    delete m_layerDialog;
    m_layerDialog = new CLayerDialog(this, ResourceImages::LoadBitmap(kNewLayerBitmap));
    m_layerDialog->SetCanvas(&canvas);
    connect(m_layerDialog, &CLayerDialog::refreshed, this, &CvellView::RepaintNow);
    connect(m_layerDialog, &CLayerDialog::pageEdited, this, [this] {
        m_doc.SetModifiedFlag(true);
        emit historyChanged();
    });
    canvas.SetLayerWindowStale(false);
}

void CvellView::MarkModified() { m_doc.SetModifiedFlag(true); }

void CvellView::SetPaintCursor() { viewport()->setCursor(m_paintCursor); }

void CvellView::UndoRecorded() { emit historyChanged(); }

void CvellView::CallUpQuickMenu() { ShowQuickMenu(true); }

void CvellView::ShowQuickMenu(bool show) {
    if (!show) {
        m_quickMenu->hide();
        return;
    }
    // The quick menu point is in device pixels of the screen; windows are placed in Qt's.
    const WindowPoint point = m_capture.GetQuickMenuPoint();
    const double ratio = PixelRatio();
    m_quickMenu->ShowQuickMenu(QPoint(static_cast<int>(std::lround(point.x / ratio)),
                                      static_cast<int>(std::lround(point.y / ratio))));
}

void CvellView::ShowQuickMenuAtPointer() {
    // At the pointer itself: the last move's position is in the view's own coordinates, which
    // would place the palette away from the pointer wherever the view is not at the screen's
    // corner.
    m_quickMenu->ShowQuickMenu(QCursor::pos());
}

void CvellView::ShowPenColor() {
    m_quickMenu->SetDisplayColor(m_doc.GetCanvas().GetPenState().GetColor());
}

void CvellView::ShowGeometry() {
    m_quickMenu->SetDisplayPosition(m_geometry.offsetX, m_geometry.offsetY);
    m_quickMenu->SetDisplayZoom(m_geometry.zoom);
}

void CvellView::SetColorChooser(std::unique_ptr<ColorChooser> chooser) {
    m_colorChooser = std::move(chooser);
}

void CvellView::UpdateUndoButtons() {
    const UndoHistory* history = m_doc.GetCanvas().GetUndoHistory();
    m_fileEditMenu->EnableButton(ActionUndo, history != nullptr && history->GetUndoCount() > 0);
    m_fileEditMenu->EnableButton(ActionRedo, history != nullptr && history->GetRedoCount() > 0);
}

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
        // The composed page would miss what changed there; the next paint makes it anew.
        if (!pageArea.IsEmpty()) {
            m_doc.GetCanvas().SetCompositeStale(true);
        }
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

void CvellView::RepaintDragStep() {
    // Each step costs a copy of the whole window, far longer than a fast mouse or pen takes to
    // send the next event; the paint Qt makes once the waiting events are handled shows the
    // last step.
    if (QWindowSystemInterface::windowSystemEventsQueued() > 0) {
        viewport()->update();
        return;
    }
    RepaintNow();
}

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
    event->accept();
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        const double notches =
            static_cast<double>(event->angleDelta().y()) / int{QWheelEvent::DefaultDeltasPerStep};
        const int points =
            static_cast<int>(std::lround(m_geometry.zoom * kWheelZoomShare * notches));
        ZoomAt(event->position(), points != 0 ? points : (notches > 0) - (notches < 0));
        return;
    }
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
}

bool CvellView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The pinch reports the change of scale since its last event.
            ZoomAt(gesture->position(),
                   static_cast<int>(std::lround(m_geometry.zoom * gesture->value())));
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CvellView::ZoomAt(QPointF position, int points) {
    // The page under a stroke in progress must not move.
    if (m_failed || m_state.mode == ViewMode::ModeStroke ||
        !m_geometry.ZoomAbout(ToWindow(position), ScrollPosition(), points)) {
        return;
    }
    ShowGeometry();
    UpdateScrollSizes();
    RepaintNow();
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
    ShowGeometry();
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
    }
    if (effect == UndoEffect::Layers && m_layerDialog != nullptr) {
        // Its buttons follow the replayed step; its refresh redraws the page.
        m_layerDialog->RefreshLayers();
    } else if (effect != UndoEffect::Nothing) {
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
        {ActionLayerWindow, &CvellView::ShowLayerWindow},
        {ActionBrushSelector, &CvellView::ShowBrushSelector},
        {ActionBrushSetting, &CvellView::ShowBrushSetting},
        {ActionColorPicker, &CvellView::PickColor},
        {ActionColorSampler, &CvellView::ArmColorSampler},
        {ActionMove, &CvellView::ArmMove},
        {ActionZoom, &CvellView::ArmZoom},
        {ActionFullScreen, &CvellView::ToggleFullScreen},
        {ActionFileEditMenu, &CvellView::ShowFileEditMenu},
        {ActionClearAll, &CvellView::ClearAll},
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
    RepaintNow();
}

void CvellView::ShowLayerWindow() {
    if (m_layerDialog != nullptr) {
        ShowToolWindow(m_layerDialog);
    }
}

// Choosing a brush is for painting, so whatever mode was armed ends.
void CvellView::ShowBrushSelector() {
    ShowToolWindow(m_brushSelector);
    ArmMode(ViewMode::ModePaint, m_paintCursor);
}

void CvellView::ShowBrushSetting() { ShowToolWindow(m_brushDialog); }

void CvellView::ShowFileEditMenu() { ShowToolWindow(m_fileEditMenu); }

void CvellView::ArmMode(ViewMode mode, const QCursor& cursor) {
    viewport()->setCursor(cursor);
    m_state.mode = mode;
}

void CvellView::ArmColorSampler() { ArmMode(ViewMode::ModeSample, m_sampleCursor); }

void CvellView::ArmMove() { ArmMode(ViewMode::ModeMove, m_moveCursor); }

void CvellView::ArmZoom() { ArmMode(ViewMode::ModeZoom, m_zoomCursor); }

void CvellView::PickColor() {
    if (const std::optional<Color> color = m_colorChooser->Choose()) {
        m_doc.GetCanvas().GetPenState().SetColor(*color);
        ShowPenColor();
    }
}

void CvellView::ClearAll() {
    if (!m_prompter.AskYesNo(kClearAllQuestion)) {
        return;
    }
    m_doc.GetCanvas().Reset();
    m_doc.SetModifiedFlag(true);
    emit historyChanged();
    if (const char* failure = m_renderer.CreateOffscreen()) {
        Fail(failure);
        return;
    }
    // The redraw finds no layer and makes the first one with its label, as a new page has.
    RequestFullRedraw();
}

void CvellView::ToggleFullScreen() {
    if (m_frame.IsFullScreen()) {
        if (m_prompter.AskYesNo(kWindowModeQuestion)) {
            m_frame.LeaveFullScreenPlacement();
        }
    } else if (m_prompter.AskYesNo(kFullScreenQuestion)) {
        m_frame.EnterFullScreenPlacement();
    }
    UpdateScrollSizes();
}

}  // namespace tv
