/*
 * Collects the time per item of each benchmark as its runs are reported, then prints tables and
 * met or missed verdicts after the normal console report. ReportRuns fills two maps keyed by
 * benchmark name, one of medians and one of single runs; the printing methods read them through
 * NsPerItem, which prefers the median. The names looked up come from DabBenchmarks and
 * EraserBenchmarks and must match the registered ones, or a case counts as not run. Since times
 * are stored, a rival's time divided by the engine's gives the engine's speed-up.
 */
#include "SummaryReporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "DabBenchmarks.h"
#include "EraserBenchmarks.h"

namespace tv {

namespace {

constexpr const char* kEngine = "engine";
constexpr const char* kCairo = "cairo";
constexpr const char* kQPainter = "qpainter";
constexpr const char* kMyPaint = "mypaint";
constexpr const char* kPixman = "pixman";

// Text past 159 characters is cut off, and arguments the pattern does not use are ignored, so one
// function serves patterns of one to three numbers. Each placeholder must be one that takes a
// double.
std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// "met" or "MISSED", with how far the measured ratio is from the bound.
std::string Verdict(bool met, double ratio, double bound) {
    return Format(met ? "met (%.2fx against %.2fx)" : "MISSED (%.2fx against %.2fx)", ratio, bound);
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred) {
            continue;
        }
        const auto items = run.counters.find("items_per_second");
        // Runs without a positive rate are left out, which also keeps the division below from
        // dividing by zero.
        if (items == run.counters.end() || items->second.value <= 0) {
            continue;
        }
        // A rate of 50 million items a second becomes 1e9 / 5e7 = 20 ns per item.
        const double ns = 1e9 / items->second.value;
        // function_name leaves out suffixes the library appends, such as /real_time, so the times
        // can be looked up by the plain name.
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            m_medians[name] = ns;
        } else if (run.run_type == Run::RT_Iteration) {
            // With repetitions each one overwrites the one before, so the last stays; it is used
            // only for a name that has no median.
            m_singles[name] = ns;
        }
    }
}

double SummaryReporter::NsPerItem(const std::string& name) const {
    if (const auto median = m_medians.find(name); median != m_medians.end()) {
        return median->second;
    }
    if (const auto single = m_singles.find(name); single != m_singles.end()) {
        return single->second;
    }
    return 0;
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    // One stored median is enough for the heading to say medians, though NsPerItem still falls
    // back to a single run for a name without one.
    out << "\nSummary, " << (m_medians.empty() ? "single runs" : "medians of the repetitions")
        << ", ns per dab (pixman: per fill of the dab's pixel count)\n";
    PrintDabTable(out);
    PrintTargets(out);
    PrintEraser(out);
    out.flush();
}

void SummaryReporter::PrintDabTable(std::ostream& out) const {
    out << "    size    engine     cairo  qpainter   mypaint    pixman\n";
    for (const float diameter : DabBenchmarks::Diameters()) {
        out << Format("%8g", diameter);
        for (const char* library : {kEngine, kCairo, kQPainter, kMyPaint}) {
            // A case that did not run shows as 0.0.
            out << Format("%10.1f", NsPerItem(DabBenchmarks::DabName(diameter, library)));
        }
        out << Format("%10.1f\n", NsPerItem(DabBenchmarks::FillName(diameter, kPixman)));
    }
    out << "  stroke";
    for (const char* library : {kEngine, kCairo, kQPainter, kMyPaint}) {
        out << Format("%10.1f", NsPerItem(DabBenchmarks::StrokeName(library)));
    }
    out << "\n";
}

void SummaryReporter::PrintTargets(std::ostream& out) const {
    out << "\nTargets (ratios of throughput; above 1 means the engine is faster)\n";
    for (const float diameter : DabBenchmarks::Diameters()) {
        const double engine = NsPerItem(DabBenchmarks::DabName(diameter, kEngine));
        const double cairo = NsPerItem(DabBenchmarks::DabName(diameter, kCairo));
        const double qpainter = NsPerItem(DabBenchmarks::DabName(diameter, kQPainter));
        const double mypaint = NsPerItem(DabBenchmarks::DabName(diameter, kMyPaint));
        // Zero stands for a case that did not run; skipping the size also avoids a division by
        // zero.
        if (engine <= 0 || cairo <= 0 || qpainter <= 0 || mypaint <= 0) {
            out << Format("  %g px: not every library ran\n", diameter);
            continue;
        }
        // The smaller time belongs to the faster rival. With cairo at 12 ns, QPainter at 9 ns and
        // the engine at 3 ns the ratio is 9 / 3 = 3.00, which just meets the bound used from 3 px
        // on.
        const double vsFaster = std::min(cairo, qpainter) / engine;
        const double vsMyPaint = mypaint / engine;
        // The smallest tip only has to be ahead; from 3 px on the margins are fixed.
        const double fasterBound = diameter < 3 ? 1.0 : 3.0;
        const double myPaintBound = diameter < 3 ? 1.0 : 1.5;
        out << Format("  %g px: vs the faster of cairo and QPainter ", diameter)
            << Verdict(vsFaster >= fasterBound, vsFaster, fasterBound) << "; vs libmypaint "
            << Verdict(vsMyPaint >= myPaintBound, vsMyPaint, myPaintBound) << "\n";
    }
    const double engine80 = NsPerItem(DabBenchmarks::DabName(80, kEngine));
    const double pixman80 = NsPerItem(DabBenchmarks::FillName(80, kPixman));
    if (engine80 > 0 && pixman80 > 0) {
        // Here the engine's time is on top, so lower is better: 30 ns against a 12 ns fill costs
        // 2.50x and meets the limit of 3.
        const double cost = engine80 / pixman80;
        out << "  80 px dab vs pixman's fill of its pixel count: "
            << Format(cost <= 3 ? "met (%.2fx the floor, at most %.2fx)"
                                : "MISSED (%.2fx the floor, at most %.2fx)",
                      cost, 3.0)
            << "\n";
    }
    const double strokeEngine = NsPerItem(DabBenchmarks::StrokeName(kEngine));
    const double strokeCairo = NsPerItem(DabBenchmarks::StrokeName(kCairo));
    if (strokeEngine > 0 && strokeCairo > 0) {
        // The share must stay strictly under a quarter, so exactly 0.25 is a miss.
        const double share = strokeEngine / strokeCairo;
        out << "  stroke vs cairo's time for the same dabs: "
            << Format(share < 0.25 ? "met (%.3f of cairo's time, under %.2f)"
                                   : "MISSED (%.3f of cairo's time, under %.2f)",
                      share, 0.25)
            << "\n";
    }
}

void SummaryReporter::PrintEraser(std::ostream& out) const {
    out << "\nEraser, ns per dab (at dab alpha 0: every pixel worked out)\n"
        << "    size     brush    eraser  through-lock\n";
    for (const float diameter : EraserBenchmarks::Diameters()) {
        out << Format("%8g", diameter);
        for (const char* way : {"brush", "eraser", "through-lock"}) {
            out << Format("%10.1f", NsPerItem(EraserBenchmarks::DabName(diameter, way)));
        }
        out << "\n";
    }
    for (const float diameter : EraserBenchmarks::Diameters()) {
        const double brush = NsPerItem(EraserBenchmarks::DabName(diameter, "brush"));
        const double eraser = NsPerItem(EraserBenchmarks::DabName(diameter, "eraser"));
        const double locked = NsPerItem(EraserBenchmarks::DabName(diameter, "through-lock"));
        if (brush <= 0 || eraser <= 0 || locked <= 0) {
            out << Format("  %g px: not every case ran\n", diameter);
            continue;
        }
        // The verdict rests on the plain eraser alone; the ratio through the lock is printed for
        // comparison.
        const double cost = eraser / brush;
        out << Format("  %g px eraser dab: %.2fx a brush dab (through the lock %.2fx) ", diameter,
                      cost, locked / brush)
            << Format(cost <= 1.5 ? "met (at most %.2fx)\n" : "MISSED (at most %.2fx)\n", 1.5);
    }
    // Dividing by 1e6 turns nanoseconds into milliseconds: 400000 ns per sample reads 0.400 ms and
    // meets the limit of 0.5.
    const double stroke = NsPerItem(EraserBenchmarks::StrokeName("eraser")) / 1e6;
    const double lockedStroke = NsPerItem(EraserBenchmarks::StrokeName("through-lock")) / 1e6;
    if (stroke > 0 && lockedStroke > 0) {
        out << Format("  %g px eraser at %g px per sample: %.3f ms per sample",
                      static_cast<double>(EraserBenchmarks::kStrokeDiameter),
                      static_cast<double>(EraserBenchmarks::kStrokeStep), stroke)
            << Format(" (through the lock %.3f ms) ", lockedStroke)
            << Format(stroke <= 0.5 ? "met (at most %.2f ms)\n" : "MISSED (at most %.2f ms)\n",
                      0.5);
    }
}

}  // namespace tv
