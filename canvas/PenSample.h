#pragma once

namespace tv {

// One input sample: page pixel coordinates and the raw tablet pressure in the device's units
// (mouse samples carry the full pressure scale).
struct PenSample {
    int pressure = 0;
    int x = 0;
    int y = 0;
};

}  // namespace tv
