// The layer window with 100 rows on the offscreen platform: the time of one repaint of the
// window (every row in sight drawn with its label, highlight or wash, then put on the screen),
// and the time of one page-down or page-up request of its scroll bar, which moves the rows and
// repaints at once. Medians and the 90th percentile over many runs, beside their targets.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "SilentPrompter.h"
#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "resources/ResourceIds.h"
#include "toolwindows/CLayerDialog.h"
#include "toolwindows/ResourceImages.h"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 100;
constexpr int kRepaints = 300;
constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 600;
constexpr double kRepaintTargetMs = 5.0;
constexpr double kScrollTargetMs = 16.0;

struct Spread {
    double median;
    double p90;
};

Spread Measure(int runs, const std::function<void()>& run) {
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return Spread{times[times.size() / 2], times[times.size() * 9 / 10]};
}

void Report(const char* name, const Spread& spread, double target) {
    std::printf("%-34s median %7.3f ms  p90 %7.3f ms  target < %4.1f ms  %s\n", name, spread.median,
                spread.p90, target, spread.median < target ? "met" : "MISSED");
}

bool WaitExposed(QWidget& widget) {
    QElapsedTimer waited;
    waited.start();
    while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
        if (waited.elapsed() > 5000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

int Run() {
    SilentPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 64, kRows, 10);
    canvas.AddLayer();
    CLayerDialog dialog(nullptr, ResourceImages::LoadBitmap(kNewLayerBitmap));
    dialog.resize(kWindowWidth, kWindowHeight);
    dialog.SetCanvas(&canvas);
    // The other rows come as the menu's Insert makes them, each with its lettered label.
    while (canvas.GetLayerCount() < static_cast<unsigned>(kRows)) {
        dialog.OnInsertLayer();
    }
    dialog.SelectLayerRow(kRows / 2);
    dialog.show();
    if (!WaitExposed(dialog) || dialog.RowCount() != kRows) {
        std::fprintf(stderr, "the layer window did not come up with %d rows\n", kRows);
        return 1;
    }
    std::printf("layer window %d x %d, %d rows, scroll range %d, page %d px\n", dialog.width(),
                dialog.height(), dialog.RowCount(), dialog.GetScrollBar()->maximum(),
                dialog.GetScrollBar()->pageStep());

    Report("repaint, top of the list", Measure(kRepaints, [&dialog] { dialog.repaint(); }),
           kRepaintTargetMs);
    dialog.GetScrollBar()->setValue(dialog.GetScrollBar()->maximum() / 2);
    Report("repaint, active row in sight", Measure(kRepaints, [&dialog] { dialog.repaint(); }),
           kRepaintTargetMs);

    // Down to the end and back up, page by page, over and over.
    QScrollBar* bar = dialog.GetScrollBar();
    bar->setValue(0);
    bool down = true;
    Report("page down or up, repainted",
           Measure(kRepaints,
                   [bar, &down] {
                       if (bar->value() == (down ? bar->maximum() : 0)) {
                           down = !down;
                       }
                       bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                               : QAbstractSlider::SliderPageStepSub);
                   }),
           kScrollTargetMs);
    return 0;
}

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return tv::Run();
}
