#pragma once

#include <QAbstractScrollArea>
#include <QCursor>

#include <memory>

#include "canvas/UndoApplier.h"
#include "document/PageSize.h"
#include "view/CaptureHost.h"
#include "view/FrameCommands.h"
#include "view/PacketQueue.h"
#include "view/PenHandlers.h"
#include "view/RenderHost.h"
#include "view/StrokeCapture.h"
#include "view/TabletContext.h"
#include "view/ViewRenderer.h"
#include "view/ViewState.h"
#include "view/core/ViewActions.h"
#include "view/core/ViewGeometry.h"

namespace tv {

class BrushLibrary;
class CBrushDialog;
class CFileEditMenuDialog;
class CLayerDialog;
class ColorChooser;
class CvellBrushSelectorDialog;
class CvellDoc;
class CvellQuickMenu;
class Prompter;

// The scrollable view of the page. The widget itself only translates between Qt and the
// parts that do the work: the geometry, the renderer, the stroke capture and the undo applier.
//
// Window pixels are device pixels: pointer positions are scaled by the device pixel ratio and
// the window picture has the viewport's size in device pixels, so zoom 100 shows one page pixel
// per screen pixel. Scroll bars stay in Qt's logical pixels.
//
// Repaints are synchronous: a handler composes and draws at once, then has Qt put the changed
// window pixels on the screen. Nothing is ever erased first.
class CvellView : public QAbstractScrollArea,
                  private RenderHost,
                  private CaptureHost,
                  private PenHandlers {
    Q_OBJECT

public:
    // The brush windows offer the library's brushes; making the brush selector chooses the start
    // brush. The frame carries out the actions that need the main window.
    CvellView(CvellDoc& doc, Prompter& prompter, BrushLibrary& brushes, FrameCommands& frame,
              QWidget* parent = nullptr);
    ~CvellView() override;

    // The one place the view's commands (see ViewAction) run, from the menu, the keys and the
    // palettes alike; an action the view does not carry out does nothing.
    void DoAction(int action);
    // Whether DoAction carries the action out; the menu shows the commands of the others greyed.
    static bool HasAction(int action);

    // The document was replaced or resized: the geometry and the page-size pictures start anew.
    void OnUpdate();
    // Whether a page of the size can be had; when not, the user is told, as for a picture the
    // view could not make.
    bool CanShowPage(PageSize size);
    // Marks the composites stale and redraws everything at once.
    void RequestFullRedraw();
    void ResetView();
    // Shows the quick menu palette at the quick menu point, or hides it.
    void ShowQuickMenu(bool show);
    // The Quick Menu command: the palette at the pointer.
    void ShowQuickMenuAtPointer();
    // The colour picker asks this chooser; the view starts with the desktop's colour dialog.
    void SetColorChooser(std::unique_ptr<ColorChooser> chooser);

    // For tests and for the actions that arm the pointer modes.
    void SetMode(ViewMode mode) { m_state.mode = mode; }
    const ViewState& GetState() const { return m_state; }
    const ViewGeometry& GetGeometry() const { return m_geometry; }
    const ViewRenderer& GetRenderer() const { return m_renderer; }
    WindowPoint GetQuickMenuPoint() const { return m_capture.GetQuickMenuPoint(); }
    CvellBrushSelectorDialog* GetBrushSelector() const { return m_brushSelector; }
    CvellQuickMenu* GetQuickMenu() const { return m_quickMenu; }
    CFileEditMenuDialog* GetFileEditMenu() const { return m_fileEditMenu; }
    // nullptr until the first paint has made it.
    CLayerDialog* GetLayerDialog() const { return m_layerDialog; }
    TabletContext& GetTablet() { return m_tablet; }
    const PacketQueue& GetPackets() const { return m_packets; }

signals:
    // The undo history changed, so Undo and Redo may have become possible or impossible.
    void historyChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // RenderHost
    void SetScrollRange(WindowSize range) override;
    std::unique_ptr<Surface> LoadBitmap(int id) override;
    void RebuildLayerWindow() override;
    // CaptureHost
    WindowPoint ScrollPosition() const override;
    void ShowPageArea(const Rect& area) override;
    void RepaintNow() override;
    void RepaintDragStep() override;
    void MarkModified() override;
    void UpdateScrollSizes() override;
    void SetPaintCursor() override;
    void UndoRecorded() override;
    void CallUpQuickMenu() override;
    void ShowPenColor() override;
    void ShowGeometry() override;
    // PenHandlers
    void PressAt(WindowPoint point) override;
    void MoveAt(WindowPoint point, StrokeCapture::MoveButtons buttons) override;
    void ReleaseAt(WindowPoint point) override;
    void EndCapture() override;

    double PixelRatio() const;
    WindowSize ClientSize() const;
    WindowPoint ToWindow(QPointF position) const;
    QRect ToLogical(const Rect& area) const;
    void ApplyScrollRange();
    // An empty page area redraws everything.
    bool RunPaint(const Rect& pageArea, Rect* changed);
    void PaintAndPresent(const Rect& pageArea);
    void Present(const QRegion& region);
    void Fail(const char* message);
    void ApplyUndo();
    void ApplyRedo();
    void ShowUndoEffect(UndoEffect effect);
    using ActionHandler = void (CvellView::*)();
    static ActionHandler FindAction(int action);
    void NewFile();
    void SaveFile();
    void SaveFileAs();
    void OpenFile();
    void IncreaseWidth();
    void IncreaseHeight();
    void ResetPosition();
    void ShowLayerWindow();
    void ShowBrushSelector();
    void ShowBrushSetting();
    void PickColor();
    void ArmColorSampler();
    void ArmMove();
    void ArmZoom();
    void ToggleFullScreen();
    void ShowFileEditMenu();
    void ClearAll();
    void ArmMode(ViewMode mode, const QCursor& cursor);
    // Mirrors the history's counts on the file/edit menu's Undo and Redo buttons.
    void UpdateUndoButtons();
    // Zooms about the pointer by the points, as a zoom drag would.
    void ZoomAt(QPointF position, int points);

    CvellDoc& m_doc;
    Prompter& m_prompter;
    FrameCommands& m_frame;
    ViewGeometry m_geometry;
    ViewState m_state;
    ViewRenderer m_renderer;
    PacketQueue m_packets;
    StrokeCapture m_capture;
    TabletContext m_tablet;
    UndoApplier m_undo;
    // Owned by the view as its Qt child; hidden until an action shows it.
    CBrushDialog* m_brushDialog = nullptr;
    QCursor m_paintCursor;
    QCursor m_sampleCursor;
    QCursor m_moveCursor;
    QCursor m_zoomCursor;
    std::unique_ptr<ColorChooser> m_colorChooser;
    // The palettes are the view's Qt children, hidden until called up.
    CvellQuickMenu* m_quickMenu = nullptr;
    CFileEditMenuDialog* m_fileEditMenu = nullptr;
    // A tool window of the view's, deleted with it.
    CvellBrushSelectorDialog* m_brushSelector = nullptr;
    // Made anew, hidden, whenever the page's layer set is replaced.
    CLayerDialog* m_layerDialog = nullptr;
    WindowSize m_scrollRange;
    // The window picture is ready and only needs to be put on the screen.
    bool m_presenting = false;
    bool m_settingScrollRange = false;
    // A rendering object of this page could not be made: the view shows grey and paints nothing
    // until the next page, and every command still works.
    bool m_failed = false;
};

}  // namespace tv
