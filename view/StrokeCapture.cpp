#include "view/StrokeCapture.h"

#include "canvas/Canvas.h"
#include "raster/NamedColors.h"
#include "raster/Surface.h"
#include "view/CaptureHost.h"
#include "view/ViewRenderer.h"
#include "view/ViewState.h"

namespace tv {

namespace {

constexpr WindowPoint kQuickMenuShift{100, 80};

bool IsStrokeMode(ViewMode mode) {
    return mode == ViewMode::ModePaint || mode == ViewMode::ModeStroke;
}

}  // namespace

StrokeCapture::StrokeCapture(Canvas& canvas, ViewGeometry& geometry, ViewState& state,
                             ViewRenderer& renderer, CaptureHost& host, PacketQueue& packets)
    : m_canvas(canvas),
      m_geometry(geometry),
      m_state(state),
      m_renderer(renderer),
      m_host(host),
      m_packets(packets) {}

void StrokeCapture::SampleColor(WindowPoint point) {
    const PagePoint page = m_geometry.WindowToPage(point, m_host.ScrollPosition());
    Color color = kOpaqueBlack;
    const Surface* composed = m_renderer.GetComposedPage();
    if (composed != nullptr && page.x >= 0 && page.y >= 0 && page.x < composed->Width() &&
        page.y < composed->Height()) {
        color = composed->GetPixel(page.x, page.y);
    }
    m_canvas.GetPenState().SetColor(color);
    m_host.ShowPenColor();
    m_host.SetPaintCursor();
    m_state.mode = ViewMode::ModePaint;
}

void StrokeCapture::Show(const Rect& painted) {
    if (!painted.IsEmpty()) {
        m_host.MarkModified();
        m_host.ShowPageArea(painted);
    }
}

void StrokeCapture::Press(WindowPoint point) {
    m_capture = true;
    if (m_state.mode == ViewMode::ModeSample) {
        SampleColor(point);
    }
    if (m_state.mode == ViewMode::ModeMove || m_state.mode == ViewMode::ModeZoom) {
        m_geometry.BeginDrag(point);
    }
    if (!IsStrokeMode(m_state.mode)) {
        return;
    }
    m_state.mode = ViewMode::ModeStroke;
    const int packetCount = m_packets.Read(m_buffer);
    const PagePoint page = m_geometry.WindowToPage(point, m_host.ScrollPosition());
    Show(m_canvas.GetStroke().Press(PenSample{PressPressure(packetCount), page.x, page.y}));
}

// A pen press takes the pressure of its last packet; one reporting none or more than full
// pressure paints with the least. Without a packet the press is the mouse's.
int StrokeCapture::PressPressure(int packetCount) const {
    const unsigned scale = m_canvas.GetStroke().GetPressureScale();
    if (m_packets.IsPenAway() || packetCount == 0) {
        return static_cast<int>(scale);
    }
    const unsigned pressure = m_buffer[static_cast<std::size_t>(packetCount - 1)].pressure;
    return static_cast<int>(pressure == 0 || pressure > scale ? 1 : pressure);
}

// Each packet the pen touched the tablet with becomes a sample; hovering ones and those that
// fall off the page are left out, and the stroke goes on with the rest.
void StrokeCapture::QueuePackets(int packetCount) {
    const WindowPoint scroll = m_host.ScrollPosition();
    Stroke& stroke = m_canvas.GetStroke();
    for (int i = 0; i < packetCount; ++i) {
        const TabletPacket& packet = m_buffer[static_cast<std::size_t>(i)];
        if (packet.pressure == 0) {
            continue;
        }
        const PagePoint page = m_geometry.WindowToPage(packet.point, scroll);
        if (m_geometry.IsOnPage(page)) {
            stroke.Sample(PenSample{static_cast<int>(packet.pressure), page.x, page.y});
        }
    }
}

void StrokeCapture::DragStep(WindowPoint point) {
    if (m_state.mode == ViewMode::ModeMove) {
        m_geometry.MoveStep(point);
    } else if (!m_geometry.ZoomStep(point)) {
        m_host.RepaintDragStep();
        return;
    }
    // The layers are as they were, so the repaint only copies the page anew.
    m_host.ShowGeometry();
    m_host.UpdateScrollSizes();
    m_host.RepaintDragStep();
}

void StrokeCapture::Move(WindowPoint point, MoveButtons buttons) {
    quickMenuPoint = point;
    if (!m_capture) {
        m_packets.Discard();
        return;
    }
    // The release went to another window (a dialog or a menu took the pointer): nothing is
    // painted without the button down.
    if (!buttons.left) {
        CaptureLost();
        return;
    }
    if ((m_state.mode == ViewMode::ModeMove || m_state.mode == ViewMode::ModeZoom) &&
        buttons.leftOnly) {
        DragStep(point);
    }
    if (!IsStrokeMode(m_state.mode)) {
        return;
    }
    m_state.mode = ViewMode::ModeStroke;
    const int packetCount = m_packets.Read(m_buffer);
    Stroke& stroke = m_canvas.GetStroke();
    if (m_packets.IsPenAway()) {
        const PagePoint page = m_geometry.WindowToPage(point, m_host.ScrollPosition());
        stroke.Sample(PenSample{static_cast<int>(stroke.GetPressureScale()), page.x, page.y});
    }
    QueuePackets(packetCount);
    Show(stroke.Flush());
}

void StrokeCapture::Release(WindowPoint) {
    if (!m_capture) {
        m_packets.Discard();
        return;
    }
    m_capture = false;
    if (!IsStrokeMode(m_state.mode)) {
        return;
    }
    m_state.mode = ViewMode::ModePaint;
    m_packets.Discard();
    if (m_canvas.GetStroke().Release()) {
        m_host.UndoRecorded();
    }
}

void StrokeCapture::CaptureLost() { Release(WindowPoint{}); }

void StrokeCapture::RightPress(WindowPoint screenPoint) {
    quickMenuPoint =
        WindowPoint{screenPoint.x - kQuickMenuShift.x, screenPoint.y - kQuickMenuShift.y};
    if (m_state.mode == ViewMode::ModePaint) {
        m_host.CallUpQuickMenu();
        return;
    }
    m_host.SetPaintCursor();
    m_state.mode = ViewMode::ModePaint;
}

}  // namespace tv
