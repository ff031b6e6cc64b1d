// What a stroke's undo step costs: the press, the pen-up that records the step, the undo and the
// redo that put it back, and the bytes the step keeps beside the bytes of the pixels the stroke
// changed. Short, window-sized and page-diagonal strokes of a thin pencil, a large soft brush and
// an eraser on 4096 and 8192 pages; the medians of a few runs of each. "paint" is the press with
// every flush of the stroke's samples. The press is timed at zoom 100 and at zoom 37 on a
// 1920 x 1080 screen: a press that copied the page under the screen cost more at the smaller
// zoom; one that copies nothing costs the same at both.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "canvas/BrushKind.h"
#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "canvas/UndoApplier.h"
#include "canvas/UndoRecord.h"
#include "raster/Surface.h"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr int kPressureScale = 1024;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// Mouse samples this far apart, painted a few at a time as the view's repaints would.
constexpr int kSampleStep = 12;
constexpr int kSamplesPerFlush = 4;
// Half-transparent grey under every stroke, so that the eraser has something to take away.
constexpr std::uint32_t kGround = 0x80404040u;

class SilentPrompter : public Prompter {
public:
    void Tell(const std::string&) override {}
    void TellAboutFile(const std::string&, const FileProblem&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

struct Brush {
    const char* name;
    int kind;
    int params[kBrushParamCount];
};

constexpr Brush kBrushes[] = {
    {"2B Pencil", Pencil, {3, 1, 100, 100, 100, 10}},
    {"Large Soft Brush", SoftBrush, {45, 20, 100, 50, 20, 20}},
    {"Medium Eraser", Eraser, {30, 30, 100, 100, 10, 2}},
};

struct Line {
    const char* name;
    PagePoint from;
    PagePoint to;
};

std::vector<Line> LinesFor(int page) {
    return {
        {"short", PagePoint{1000, 1000}, PagePoint{1060, 1030}},
        {"window", PagePoint{0, 0}, PagePoint{kScreenWidth - 1, kScreenHeight - 1}},
        {"diagonal", PagePoint{0, 0}, PagePoint{page - 1, page - 1}},
    };
}

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void FillGround(Surface& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        std::fill_n(picture.ScanLine(y), picture.Width(), kGround);
    }
}

std::int64_t ChangedPixels(const Surface& before, const Surface& after) {
    std::int64_t count = 0;
    for (int y = 0; y < before.Height(); ++y) {
        const std::uint32_t* a = before.ScanLine(y);
        const std::uint32_t* b = after.ScanLine(y);
        for (int x = 0; x < before.Width(); ++x) {
            count += a[x] != b[x] ? 1 : 0;
        }
    }
    return count;
}

// The press takes nothing of the screen any more; the zoom stays in the table to show that.
Rect StartStroke(Canvas& canvas, const PenSample& sample, int /*zoom*/) {
    return canvas.GetStroke().Press(sample);
}

std::int64_t RecordBytes(const UndoRecord& record) {
    const UndoTiles* tiles = record.GetPictureTiles();
    return static_cast<std::int64_t>(sizeof(UndoRecord)) +
           (tiles != nullptr ? static_cast<std::int64_t>(tiles->ByteCount()) : 0);
}

struct Timings {
    std::vector<double> paint;
    std::vector<double> press100;
    std::vector<double> press37;
    std::vector<double> penUp;
    std::vector<double> undo;
    std::vector<double> redo;
    std::int64_t recordBytes = 0;
    std::int64_t changedBytes = 0;
};

void SelectBrush(Canvas& canvas, const Brush& brush) {
    PenState& pen = canvas.GetPenState();
    pen.SetKind(brush.kind);
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, brush.params[index]);
    }
    pen.SetColor(0xff2050a0u);
}

struct PaintTimes {
    double press = 0;
    // The press and every flush of the samples.
    double whole = 0;
};

PaintTimes PaintLine(Canvas& canvas, const Line& line, int zoom) {
    Stroke& stroke = canvas.GetStroke();
    const auto pressStart = Clock::now();
    StartStroke(canvas, PenSample{kPressureScale, line.from.x, line.from.y}, zoom);
    PaintTimes times;
    times.press = Milliseconds(Clock::now() - pressStart);
    const int dx = line.to.x - line.from.x;
    const int dy = line.to.y - line.from.y;
    const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / kSampleStep);
    for (int i = 1; i <= steps; ++i) {
        stroke.Sample(
            PenSample{kPressureScale, line.from.x + dx * i / steps, line.from.y + dy * i / steps});
        if (i % kSamplesPerFlush == 0 || i == steps) {
            stroke.Flush();
        }
    }
    times.whole = Milliseconds(Clock::now() - pressStart);
    return times;
}

void RunOnce(Canvas& canvas, const Line& line, int zoom, bool measureBytes, Timings* timings) {
    Surface& picture = *canvas.GetActiveLayer()->GetPicture();
    FillGround(picture);
    canvas.GetUndoHistory()->Clear();
    std::unique_ptr<Surface> before;
    if (measureBytes) {
        before =
            picture.CloneRegion(Rect{0, 0, picture.Width(), picture.Height()}, picture.Format());
    }
    const PaintTimes painted = PaintLine(canvas, line, zoom);
    (zoom == 100 ? timings->press100 : timings->press37).push_back(painted.press);
    const auto upStart = Clock::now();
    canvas.GetStroke().Release();
    const double penUp = Milliseconds(Clock::now() - upStart);
    if (zoom != 100) {
        return;
    }
    timings->penUp.push_back(penUp);
    timings->paint.push_back(painted.whole);
    UndoHistory& history = *canvas.GetUndoHistory();
    if (measureBytes && history.GetUndoCount() == 1) {
        timings->changedBytes = ChangedPixels(*before, picture) * 4;
        const UndoRecord* record = history.Undo();
        timings->recordBytes = RecordBytes(*record);
        history.Redo();
    }
    UndoApplier applier(canvas);
    const auto undoStart = Clock::now();
    applier.ApplyUndo();
    const auto redoStart = Clock::now();
    applier.ApplyRedo();
    const auto redoEnd = Clock::now();
    timings->undo.push_back(Milliseconds(redoStart - undoStart));
    timings->redo.push_back(Milliseconds(redoEnd - redoStart));
}

bool InitPage(Canvas& canvas, int page, unsigned undoDepth) {
    canvas.Init(static_cast<unsigned>(page), static_cast<unsigned>(page), 1, undoDepth);
    canvas.GetStroke().SetPressureScale(kPressureScale);
    return canvas.AddLayer();
}

// The same stroke with no history to keep it: what painting costs without the undo tiles.
double PaintWithoutUndo(Canvas& canvas, const Line& line) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        FillGround(*canvas.GetActiveLayer()->GetPicture());
        times.push_back(PaintLine(canvas, line, 100).whole);
        canvas.GetStroke().Release();
    }
    return Median(times);
}

void RunPage(int page) {
    SilentPrompter prompter;
    Canvas canvas(prompter);
    Canvas plain(prompter);
    if (!InitPage(canvas, page, 30) || !InitPage(plain, page, 0)) {
        std::printf("%d x %d: no layer could be made\n", page, page);
        return;
    }
    for (const Brush& brush : kBrushes) {
        SelectBrush(canvas, brush);
        SelectBrush(plain, brush);
        for (const Line& line : LinesFor(page)) {
            Timings timings;
            for (int run = 0; run < kRuns; ++run) {
                RunOnce(canvas, line, 100, run == 0, &timings);
                RunOnce(canvas, line, 37, false, &timings);
            }
            const double plainPaint = PaintWithoutUndo(plain, line);
            const double ratio = timings.changedBytes > 0
                                     ? static_cast<double>(timings.recordBytes) /
                                           static_cast<double>(timings.changedBytes)
                                     : 0.0;
            std::printf(
                "%5d  %-16s %-8s  press %7.3f / %7.3f ms  paint %8.2f ms (no undo %8.2f)  "
                "pen-up %8.3f ms  undo %8.3f ms  redo %8.3f ms  record %11lld B  "
                "changed %10lld B  ratio %7.2f\n",
                page, brush.name, line.name, Median(timings.press100), Median(timings.press37),
                Median(timings.paint), plainPaint, Median(timings.penUp), Median(timings.undo),
                Median(timings.redo), static_cast<long long>(timings.recordBytes),
                static_cast<long long>(timings.changedBytes), ratio);
        }
    }
}

}  // namespace
}  // namespace tv

int main() {
    std::printf("page   brush            stroke    press at zoom 100 / 37, medians of %d runs\n",
                tv::kRuns);
    for (const int page : {4096, 8192}) {
        tv::RunPage(page);
    }
    return 0;
}
