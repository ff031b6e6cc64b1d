/*
 * Prints the usual console report, then compares the view's timings with those of its rivals and
 * with fixed limits. ReportRuns stores each case's real time in nanoseconds under its benchmark
 * name, medians apart from single runs. Finalize then prints the comparisons, which look the times
 * up through Ns. A time of 0 means the case was not recorded, and a comparison that needs it is
 * left out, so a filtered run prints just what it can.
 */
#include "ViewBenchReporter.h"

#include <cstdio>
#include <ostream>

#include "ViewBenchmarks.h"

namespace tv {

namespace {

// The parameters are doubles so that an int zoom is converted before it reaches snprintf, where %g
// needs a double. Text past 199 characters is cut off.
std::string Line(const char* pattern, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

void ViewBenchReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred) {
            continue;
        }
        // The adjusted time is per iteration in the run's own unit, and the multiplier is how many
        // of that unit make a second: 2 ms gives 2 * 1e9 / 1e3 = 2000000 ns.
        const double ns =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            m_medians[name] = ns;
        } else if (run.run_type == Run::RT_Iteration) {
            // Each repetition overwrites the one before, so Ns falls back on the last one when
            // there is no median.
            m_singles[name] = ns;
        }
    }
}

double ViewBenchReporter::Ns(const std::string& name) const {
    if (const auto median = m_medians.find(name); median != m_medians.end()) {
        return median->second;
    }
    if (const auto single = m_singles.find(name); single != m_singles.end()) {
        return single->second;
    }
    return 0;
}

void ViewBenchReporter::Finalize() {
    ConsoleReporter::Finalize();
    PrintTargets(GetOutputStream());
    GetOutputStream().flush();
}

void ViewBenchReporter::PrintTargets(std::ostream& out) const {
    out << "\nView targets, " << (m_medians.empty() ? "single runs" : "medians of the repetitions")
        << "\n";
    const double fused = Ns(ViewBenchmarks::ComposeName("fused"));
    const double separate = Ns(ViewBenchmarks::ComposeName("separate"));
    const double pixman = Ns(ViewBenchmarks::ComposeName("pixman"));
    if (fused > 0 && pixman > 0) {
        // The rival's time is on top, so above 1 the fused pass is faster: 3 ms against 2 ms gives
        // 1.50.
        const double ratio = pixman / fused;
        out << "  composition, one fused pass vs pixman's fill and three composites: "
            << Verdict(ratio >= 1.3) << Line(" (%.2fx faster, at least 1.30x)", ratio);
        if (separate > 0) {
            out << Line("; the raster core's four passes take %.2fx the fused time",
                        separate / fused);
        }
        out << "\n";
    }
    for (const int zoom : ViewBenchmarks::kZooms) {
        const double view = Ns(ViewBenchmarks::CopyName("view", zoom));
        const double scaler = Ns(ViewBenchmarks::CopyName("scaler", zoom));
        const double peer = Ns(ViewBenchmarks::CopyName("pixman", zoom));
        if (view <= 0 || peer <= 0) {
            continue;
        }
        // The view's zoomed copy is pixman's own bilinear scaling, and at 100 % both copy rows,
        // so "no slower" allows for the noise of two runs of the same work. The raster core's
        // scaler is what the zoomed copy was chosen over.
        const double ratio = peer / view;
        out << Line("  zoomed copy at %g%%, the view's copy vs pixman's bilinear: ", zoom)
            << Verdict(ratio >= 0.95) << Line(" (%.2fx pixman's speed, at least 0.95x)", ratio);
        if (scaler > 0) {
            out << Line("; the raster core's scaler: %.2fx pixman's speed", peer / scaler);
        }
        out << "\n";
    }
    const double base = Ns(ViewBenchmarks::SegmentName("zoom100"));
    const double largePage = Ns(ViewBenchmarks::SegmentName("page4096"));
    const double smallWindow = Ns(ViewBenchmarks::SegmentName("window800"));
    // The page ratio rises if a repaint slows down with the size of the page, the window ratio if
    // it slows down with the size of the window. Both must stay under 1.25 for the one verdict
    // they share.
    if (base > 0 && largePage > 0 && smallWindow > 0) {
        out << Line("  segment repaint (flush, compose, copy) at zoom 100: %.1f us; ", base / 1000)
            << Line("4096 page / 1024 page %.2fx, 1920 window / 800 window %.2fx: ",
                    largePage / base, base / smallWindow)
            << Verdict(largePage / base < 1.25 && base / smallWindow < 1.25)
            << " (each under 1.25x)\n";
    }
    // These times are printed without a limit, so each zoom shows up even when the comparison
    // above was left out.
    for (const int zoom : ViewBenchmarks::kZooms) {
        const double segment =
            Ns(ViewBenchmarks::SegmentName(("zoom" + std::to_string(zoom)).c_str()));
        if (segment > 0) {
            out << Line("  segment repaint at zoom %g%%: %.1f us\n", zoom, segment / 1000);
        }
    }
    const double full4096 = Ns(ViewBenchmarks::FullRedrawName("page4096"));
    const double fullRows = Ns(ViewBenchmarks::FullRedrawName("window-rows"));
    const double fullVisible = Ns(ViewBenchmarks::FullRedrawName("window-sized"));
    if (full4096 > 0 && fullRows > 0 && fullVisible > 0) {
        // The visible part of a 4096 x 4096 page is its top-left 1920 x 1080 pixels. A page 4096
        // wide and the window's height holds exactly that part in the same rows; a window-sized
        // page holds it with its rows end to end in memory.
        const double ratio = full4096 / fullRows;
        // The verdict compares the two pages with equally long rows, which differ in height alone;
        // the window-sized page, with its shorter rows, is only reported. With 6 ms against 5 ms
        // the ratio is 1.20 and the target is met.
        out << Line("  full redraw in a 1920 x 1080 window: 4096 x 4096 page %.2f ms, ",
                    full4096 / 1e6)
            << Line("4096 x 1080 page %.2f ms, 1920 x 1080 page %.2f ms; ", fullRows / 1e6,
                    fullVisible / 1e6)
            << Line("the whole page vs its visible rows %.2fx: ", ratio) << Verdict(ratio < 1.25)
            << Line(" (under 1.25x; vs the window-sized page %.2fx)\n", full4096 / fullVisible);
    }
    PrintDragTargets(out);
}

void ViewBenchReporter::PrintDragTargets(std::ostream& out) const {
    for (const int zoom : ViewBenchmarks::kZooms) {
        for (const char* mode : {"move", "zoom"}) {
            // The last argument picks the variant: false for the one held to the target, true for
            // the one that recomposes on every event.
            const double kept = Ns(ViewBenchmarks::DragName(mode, zoom, false));
            const double recomposing = Ns(ViewBenchmarks::DragName(mode, zoom, true));
            if (kept <= 0) {
                continue;
            }
            // The limit depends on the zoom and is in milliseconds, while the stored times are in
            // nanoseconds, hence the divisions by 1e6 below. A time equal to the limit still meets
            // it.
            const double target = ViewBenchmarks::DragTargetMs(zoom);
            out << "  " << mode
                << Line(" drag event at zoom %g%% on the 4096 x 4096 page of 10 layers: ", zoom)
                << Line("%.2f ms: ", kept / 1e6) << Verdict(kept / 1e6 <= target)
                << Line(" (at most %g ms)", target);
            if (recomposing > 0) {
                out << Line("; recomposing every event %.2f ms, %.1fx the time", recomposing / 1e6,
                            recomposing / kept);
            }
            out << "\n";
        }
    }
}

}  // namespace tv
