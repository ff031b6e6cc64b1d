#pragma once

namespace tv {

// One pencil segment across the page by the stroke painter, from samples ever farther off the
// page up to the limits of int. Only the steps whose dabs can reach the page are walked, so each
// case should take about as long as the one whose samples lie just off the page.
class SegmentBenchmarks {
public:
    static void Register();
};

}  // namespace tv
