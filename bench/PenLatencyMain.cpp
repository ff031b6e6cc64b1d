// A pen stroke at 1000 packets a second on a 4096 x 4096 page of 10 layers with "Large Soft
// Brush", sent from a thread through Qt's window-system interface as a tablet driver sends it,
// on the offscreen platform; then the same stroke from the mouse. For each packet: the time from
// its arrival to its pixels being in the window's back buffer (the view repaints inside the
// handler of each event, so that is when the handler returns). Also the packets the tablet queue
// dropped and the most window-system events ever waiting.
//
// Then, in a 1920 x 1080 window, move and zoom drags from the mouse at 1000 events a second at
// zoom 37, 100 and 250: the time the view takes for each event, from its arrival to the moved or
// zoomed page in the back buffer, and whether the event queue keeps up with the stream.
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NoFileChooser.h"
#include "SilentPrompter.h"
#include "brushes/core/BrushLibrary.h"
#include "brushes/core/BuiltinBrushTable.h"
#include "document/CvellDoc.h"
#include "view/CvellView.h"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPackets = 1000;
constexpr int kPage = 4096;
constexpr int kLayers = 10;
constexpr int kWindowWidth = 1200;
constexpr int kWindowHeight = 900;
constexpr int kDragWindowWidth = 1920;
constexpr int kDragWindowHeight = 1080;
constexpr int kDragZooms[] = {37, 100, 250};
// The queue kept up with a drag when every event was in the back buffer within three frames
// of a 60 Hz screen of its arrival.
constexpr double kKeptUpMs = 50.0;
constexpr auto kPacketInterval = std::chrono::microseconds(1000);
constexpr int kLargeSoftBrushSlot = 5;

struct Timing {
    std::vector<Clock::time_point> arrived = std::vector<Clock::time_point>(kPackets + 2);
    std::vector<Clock::time_point> shown = std::vector<Clock::time_point>(kPackets + 2);
    std::vector<bool> seen = std::vector<bool>(kPackets + 2, false);
    // How long the view's handler of each move took, and whether it painted inside it.
    std::vector<double> handlingMs;
    std::vector<bool> paintedInHandler = std::vector<bool>(kPackets + 2, false);
    // When each paint of the view ended, and how long each repaint took: a move's handler that
    // painted, or a paint Qt made on its own.
    std::vector<Clock::time_point> paints;
    std::vector<double> repaintMs;
    bool inMove = false;
    int mostQueued = 0;
};

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

// Notes when the view has handled each stroke event, by the timestamp it was sent with.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    QWidget* watched = nullptr;
    Timing* timing = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        const Clock::time_point begin = Clock::now();
        const std::size_t paintsBefore = timing != nullptr ? timing->paints.size() : 0;
        const QEvent::Type type = event->type();
        const bool move = type == QEvent::TabletMove || type == QEvent::MouseMove;
        if (receiver == watched && timing != nullptr && move) {
            timing->inMove = true;
        }
        const bool result = QApplication::notify(receiver, event);
        if (receiver == watched && timing != nullptr && type == QEvent::Paint) {
            timing->paints.push_back(Clock::now());
            if (!timing->inMove) {
                timing->repaintMs.push_back(
                    std::chrono::duration<double, std::milli>(timing->paints.back() - begin)
                        .count());
            }
        }
        if (receiver == watched && timing != nullptr && move) {
            timing->inMove = false;
            const auto index =
                static_cast<std::size_t>(static_cast<QInputEvent*>(event)->timestamp());
            if (index < timing->shown.size()) {
                timing->shown[index] = Clock::now();
                timing->seen[index] = true;
                timing->paintedInHandler[index] = timing->paints.size() > paintsBefore;
                timing->handlingMs.push_back(
                    std::chrono::duration<double, std::milli>(timing->shown[index] - begin)
                        .count());
                if (timing->paintedInHandler[index]) {
                    timing->repaintMs.push_back(timing->handlingMs.back());
                }
            }
            timing->mostQueued =
                std::max(timing->mostQueued, QWindowSystemInterface::windowSystemEventsQueued());
        }
        return result;
    }
};

QPointF StrokePoint(int i) {
    const double t = static_cast<double>(i) / kPackets;
    return QPointF(100 + t * 900, 400 + 200 * std::sin(t * 6.28));
}

using Path = std::function<QPointF(int)>;

// Sends the stroke from another thread at one packet per interval; the last event ends it.
void SendStroke(QWindow* window, const QPointingDevice* pen, Timing& timing, bool mouse,
                const Path& path = StrokePoint) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i <= kPackets + 1; ++i) {
        std::this_thread::sleep_until(start + kPacketInterval * i);
        const QPointF point = path(std::min(i, kPackets));
        const bool up = i == kPackets + 1;
        const auto stamp = static_cast<ulong>(i);
        timing.arrived[static_cast<std::size_t>(i)] = Clock::now();
        if (mouse) {
            const QEvent::Type type = i == 0 ? QEvent::MouseButtonPress
                                      : up   ? QEvent::MouseButtonRelease
                                             : QEvent::MouseMove;
            QWindowSystemInterface::handleMouseEvent(
                window, stamp, point, point, up ? Qt::MouseButtons() : Qt::LeftButton,
                i == 0 || up ? Qt::LeftButton : Qt::NoButton, type);
        } else {
            const double pressure = up ? 0.0 : 0.3 + 0.7 * i / kPackets;
            QWindowSystemInterface::handleTabletEvent(window, stamp, pen, point, point,
                                                      up ? Qt::NoButton : Qt::LeftButton, pressure,
                                                      0, 0, 0, 0, 0);
        }
    }
}

std::vector<double> Latencies(const Timing& timing, int* missing) {
    std::vector<double> latencies;
    *missing = 0;
    for (int i = 1; i <= kPackets; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!timing.seen[index]) {
            ++*missing;
            continue;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(timing.shown[index] - timing.arrived[index])
                .count());
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

void Report(const char* path, const Timing& timing, long long dropped) {
    int missing = 0;
    const std::vector<double> latencies = Latencies(timing, &missing);
    const auto at = [&](double share) { return Percentile(latencies, share); };
    std::printf(
        "%-6s moves %4d handled %4zu missing %3d  dropped by the tablet queue %lld  "
        "most events waiting %3d  arrival to back buffer: median %.3f ms, p99 %.3f ms, "
        "max %.3f ms\n",
        path, kPackets, latencies.size(), missing, dropped, timing.mostQueued, at(0.5), at(0.99),
        latencies.empty() ? 0.0 : latencies.back());
}

// From each event's arrival to the back buffer showing it: the end of its handler when that
// painted, else the end of the first paint after it.
std::vector<double> DragLatencies(const Timing& timing, int* missing) {
    std::vector<double> latencies;
    *missing = 0;
    for (int i = 1; i <= kPackets; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const Clock::time_point handled = timing.shown[index];
        const auto painted = std::lower_bound(timing.paints.begin(), timing.paints.end(), handled);
        if (!timing.seen[index] ||
            (!timing.paintedInHandler[index] && painted == timing.paints.end())) {
            ++*missing;
            continue;
        }
        const Clock::time_point shown = timing.paintedInHandler[index] ? handled : *painted;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(shown - timing.arrived[index]).count());
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

void ReportDrag(const char* mode, int zoom, const Timing& timing) {
    int missing = 0;
    const std::vector<double> latencies = DragLatencies(timing, &missing);
    const double worst = latencies.empty() ? 0.0 : latencies.back();
    std::printf(
        "%-4s drag at zoom %3d: moves %4d shown %4zu  repaints %4zu: median %.3f ms, p99 %.3f ms  "
        "time per event: median %.3f ms, p99 %.3f ms  arrival to back buffer: median %.3f ms, "
        "p99 %.3f ms, max %.3f ms  most events waiting %3d  the queue %s\n",
        mode, zoom, kPackets, latencies.size(), timing.repaintMs.size(),
        Percentile(timing.repaintMs, 0.5), Percentile(timing.repaintMs, 0.99),
        Percentile(timing.handlingMs, 0.5), Percentile(timing.handlingMs, 0.99),
        Percentile(latencies, 0.5), Percentile(latencies, 0.99), worst, timing.mostQueued,
        missing == 0 && worst <= kKeptUpMs ? "kept up" : "fell behind");
}

// Runs the stream on the main thread's event loop until every event of it was handled.
void RunStream(TimingApplication& app, QWindow* window, const QPointingDevice* pen, Timing& timing,
               bool mouse, const Path& path) {
    app.timing = &timing;
    std::atomic<bool> done = false;
    std::thread sender([&] {
        SendStroke(window, pen, timing, mouse, path);
        done = true;
    });
    while (!done || QWindowSystemInterface::windowSystemEventsQueued() > 0) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    sender.join();
    QApplication::processEvents();
    app.timing = nullptr;
}

// A zoom drag on the main thread from 100 to the zoom, handled before the stream starts.
void ZoomTo(CvellView& view, QWindow* window, int zoom) {
    view.DoAction(ActionResetPosition);
    view.DoAction(ActionZoom);
    // Away from where the streams start, so that no press of theirs counts as a double click.
    const QPointF from(200, 200);
    const QPointF to = from + QPointF(zoom - 100, 0);
    QWindowSystemInterface::handleMouseEvent(window, ulong{0}, from, from,
                                             Qt::MouseButtons(Qt::LeftButton), Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, ulong{0}, to, to,
                                             Qt::MouseButtons(Qt::LeftButton), Qt::NoButton,
                                             QEvent::MouseMove);
    QWindowSystemInterface::handleMouseEvent(window, ulong{0}, to, to, Qt::MouseButtons(),
                                             Qt::LeftButton, QEvent::MouseButtonRelease);
    QApplication::processEvents();
    // The paint of the new zoom, which composes what it uncovers, before the stream.
    view.viewport()->repaint();
}

// A move travels left and up across most of the window; a zoom sways ten points either way.
QPointF MovePoint(int i) { return QPointF(1700 - 1.4 * i, 900 - 0.6 * i); }
QPointF ZoomPoint(int i) {
    return QPointF(kDragWindowWidth / 2.0 + 10 * std::sin(i * 6.28 / 250), kDragWindowHeight / 2.0);
}

void RunDrags(TimingApplication& app, CvellView& view, const QPointingDevice* pen) {
    view.resize(kDragWindowWidth, kDragWindowHeight);
    QApplication::processEvents();
    std::printf(
        "window %d x %d, mouse drags at 1000 events/s (a queue that kept up showed every event "
        "within %.0f ms)\n",
        kDragWindowWidth, kDragWindowHeight, kKeptUpMs);
    QWindow* window = view.windowHandle();
    for (const int zoom : kDragZooms) {
        for (const bool move : {true, false}) {
            ZoomTo(view, window, zoom);
            if (move) {
                view.DoAction(ActionMove);
            }
            Timing timing;
            RunStream(app, window, pen, timing, true, move ? Path(MovePoint) : Path(ZoomPoint));
            ReportDrag(move ? "move" : "zoom", zoom, timing);
        }
    }
    view.DoAction(ActionResetPosition);
}

int Run(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    QPointingDevice pen("bench pen", 1001, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen,
                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
                        3, QString(), QPointingDeviceUniqueId::fromNumericId(1));
    QWindowSystemInterface::registerInputDevice(&pen);

    DocumentSettings settings{kPage, kPage, kLayers, 30};
    SilentPrompter prompter;
    NoFileChooser chooser;
    BrushLibrary brushes;
    brushes.CreateBuiltinBrushes();
    CvellDoc doc(settings, prompter, chooser);
    struct NoFrame : FrameCommands {
        void OnFileOpen() override {}
        void EnterFullScreenPlacement() override {}
        void LeaveFullScreenPlacement() override {}
        bool IsFullScreen() const override { return false; }
    } frame;
    CvellView view(doc, prompter, brushes, frame);
    const CvellBrush& brush = brushes.GetBuiltinBrush(kLargeSoftBrushSlot);
    PenState& working = doc.GetCanvas().GetPenState();
    for (int index = 0; index < kBrushParamCount; ++index) {
        working.SetParam(index, brush.GetParam(index));
    }
    working.SetKind(brush.GetKind());
    doc.SetUpdateViewsCallback([&view] { view.OnUpdate(); });
    view.resize(kWindowWidth, kWindowHeight);
    doc.OnNewDocument();
    while (doc.GetCanvas().GetLayerCount() < static_cast<unsigned>(kLayers) &&
           doc.GetCanvas().AddLayer()) {
    }
    view.RequestFullRedraw();
    view.show();
    QApplication::processEvents();
    std::printf("page %d x %d, %u layers, window %d x %d, brush %s, %d packets at 1000/s\n", kPage,
                kPage, doc.GetCanvas().GetLayerCount(), kWindowWidth, kWindowHeight,
                kBuiltinBrushTable[kLargeSoftBrushSlot].name, kPackets);

    app.watched = view.viewport();
    QWindow* window = view.windowHandle();
    for (const bool mouse : {false, true}) {
        Timing timing;
        const long long droppedBefore = view.GetPackets().GetDroppedCount();
        RunStream(app, window, &pen, timing, mouse, StrokePoint);
        Report(mouse ? "mouse" : "pen", timing,
               view.GetPackets().GetDroppedCount() - droppedBefore);
        view.DoAction(ActionUndo);
    }
    RunDrags(app, view, &pen);
    return 0;
}

}  // namespace
}  // namespace tv

int main(int argc, char** argv) { return tv::Run(argc, argv); }
