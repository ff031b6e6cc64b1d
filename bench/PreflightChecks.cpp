/*
 * Runs three checks, each of which prints its findings and returns a verdict. One scores the
 * targets against exact pixel areas, one compares a stroke painted by the canvas with the same
 * stroke replayed from its dab list, and one counts allocations while painting. Each check builds
 * its own fixtures and pictures, so none relies on another having run first.
 */
#include "PreflightChecks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CairoTarget.h"
#include "DabBenchmarks.h"
#include "EngineTarget.h"
#include "Exactness.h"
#include "MyPaintTarget.h"
#include "QPainterTarget.h"
#include "RandomDabs.h"
#include "SilentPrompter.h"
#include "StrokeFixture.h"
#include "canvas/Canvas.h"
#include "canvas/Layer.h"

namespace tv {

namespace {

// The engine promises coverage within one alpha level of the exact area.
constexpr double kEngineTolerance = 1.0;
// Dabs painted for each diameter, not in total.
constexpr int kAllocationDabs = 4096;

std::string Cell(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%8.2f", value);
    return text;
}

// Prints one target's errors by size, then the largest of them. The returned scores let the caller
// judge the row; an empty result means that the target had no picture to score.
template <typename Target>
std::vector<double> PrintExactnessRow(std::ostream& out, const Exactness& exactness) {
    const std::vector<double> worst = exactness.Score<Target>();
    char name[16];
    std::snprintf(name, sizeof name, "%-9s", Target::kName);
    out << name;
    if (worst.empty()) {
        out << " could not make its picture\n";
        return worst;
    }
    double overall = 0;
    for (const double value : worst) {
        out << Cell(value);
        overall = std::max(overall, value);
    }
    out << Cell(overall) << "\n";
    return worst;
}

// Compares whole pixels without tolerance, so a difference of one level in one channel fails. The
// bounds come from a, so b must be at least as large.
bool SamePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool PreflightChecks::PrintExactness(std::ostream& out) {
    const Exactness exactness;
    out << "Exactness: worst alpha error in levels (0..255) against the exact pixel area, one\n"
           "opaque dab at a time at 16 random sub-pixel centres per size (libmypaint's 16-bit\n"
           "alpha is scaled to 0..255 without rounding)\n";
    // Nine characters, the width of the name column in the rows below; each label is padded to 8
    // like the numbers from Cell.
    out << "size     ";
    for (const Exactness::Size& size : exactness.Sizes()) {
        char label[16];
        std::snprintf(label, sizeof label, "%8s", exactness.SizeLabel(size).c_str());
        out << label;
    }
    out << "   worst\n";
    const std::vector<double> engine = PrintExactnessRow<EngineTarget>(out, exactness);
    PrintExactnessRow<CairoTarget>(out, exactness);
    PrintExactnessRow<QPainterTarget>(out, exactness);
    PrintExactnessRow<MyPaintTarget>(out, exactness);
    // Only the engine's row decides the verdict; the others are printed for comparison. Starting
    // from the empty test keeps an engine without scores from passing because the loop found
    // nothing to reject.
    bool exact = !engine.empty();
    for (const double value : engine) {
        exact = exact && value <= kEngineTolerance;
    }
    out << (exact ? "engine within one alpha level: yes\n\n"
                  : "engine within one alpha level: NO\n\n");
    return exact;
}

bool PreflightChecks::CheckStrokeDabs(std::ostream& out) {
    const int size = DabBenchmarks::kPageSize;
    const StrokeFixture fixture(size);
    SilentPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(size, size, 1, 0);
    EngineTarget fromList(size, size);
    if (!canvas.AddLayer() || !fromList.IsValid()) {
        out << "stroke check: the pictures could not be made\n";
        return false;
    }
    // Prepare comes before Paint here and in the allocation check, since the canvas has to be set
    // up for the stroke first.
    fixture.Prepare(canvas);
    fixture.Paint(canvas);
    const std::vector<DabSpec> dabs = fixture.Dabs();
    for (const DabSpec& dab : dabs) {
        fromList.Fill(dab);
    }
    // Layer 0 is the one added above. Equality here shows that replaying the list through Fill
    // gives the same pixels as the canvas's own painting.
    const bool same = SamePixels(*canvas.GetLayer(0)->GetPicture(), fromList.Picture());
    out << "stroke: " << fixture.Samples().size() << " samples, " << dabs.size()
        << " dabs; the peers' dab list paints the engine's stroke exactly: "
        << (same ? "yes\n" : "NO\n");
    return same;
}

bool PreflightChecks::CheckAllocations(std::ostream& out) {
    const int size = DabBenchmarks::kPageSize;
    EngineTarget target(size, size);
    const StrokeFixture fixture(size);
    SilentPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(size, size, 1, 0);
    if (!target.IsValid() || !canvas.AddLayer()) {
        out << "allocation check: the pictures could not be made\n";
        return false;
    }
    fixture.Prepare(canvas);
    std::size_t dabCount = 0;
    std::size_t dabAllocations = 0;
    for (const float diameter : DabBenchmarks::Diameters()) {
        const std::vector<DabSpec> dabs =
            RandomDabs::Make(diameter, kAllocationDabs, size, MakeColor(128, 40, 90, 200), 7);
        // The count is read after the list is built, so the vector's own memory stays out of the
        // difference. No dab is painted beforehand as a warm-up, so whatever the first Fill
        // allocates counts too.
        const std::size_t before = AllocationCounter::Count();
        for (const DabSpec& dab : dabs) {
            target.Fill(dab);
        }
        dabAllocations += AllocationCounter::Count() - before;
        dabCount += dabs.size();
    }
    // The first stroke may warm up what the canvas keeps between strokes; the second must not
    // allocate at all.
    fixture.Paint(canvas);
    const std::size_t before = AllocationCounter::Count();
    fixture.Paint(canvas);
    const std::size_t strokeAllocations = AllocationCounter::Count() - before;
    out << "allocations (operator new) while painting: " << dabAllocations << " over " << dabCount
        << " dabs, " << strokeAllocations << " over a whole stroke of " << fixture.Dabs().size()
        << " dabs\n\n";
    // A single allocation in either part fails the check.
    return dabAllocations == 0 && strokeAllocations == 0;
}

}  // namespace tv
