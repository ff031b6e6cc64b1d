#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tv {

// The console report, followed by the ratios the engine is held to, computed from the medians
// of the repetitions (or from the single runs when there are none).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    // Nanoseconds per dab (or per filled dab's worth of pixels), by benchmark name; 0 when the
    // case did not run.
    double NsPerItem(const std::string& name) const;
    void PrintDabTable(std::ostream& out) const;
    void PrintTargets(std::ostream& out) const;
    // The eraser against the brush and the eraser as it used to be painted.
    void PrintEraser(std::ostream& out) const;

    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_singles;
};

}  // namespace tv
