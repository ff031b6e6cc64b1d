#pragma once

#include "view/core/WindowPoint.h"

namespace tv {

// One report of the pen as the pointer handlers read it: which device or pen end, the buttons
// held, where (window pixels of the view), and the tip pressure on the tablet's raw scale, 0
// while the pen hovers.
struct TabletPacket {
    unsigned cursor = 0;
    unsigned buttons = 0;
    WindowPoint point;
    unsigned pressure = 0;
};

}  // namespace tv
