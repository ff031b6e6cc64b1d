#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tv {

// The console report, then the view's targets from the medians of the repetitions (or the
// single runs when there are none).
class ViewBenchReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    // Nanoseconds per iteration; 0 when the case did not run.
    double Ns(const std::string& name) const;
    void PrintTargets(std::ostream& out) const;
    void PrintDragTargets(std::ostream& out) const;

    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_singles;
};

}  // namespace tv
