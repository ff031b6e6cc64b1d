#pragma once

#include <optional>

#include "raster/Color.h"

namespace tv {

// Asks the user for a painting colour; tests answer with a scripted one.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // The chosen colour, opaque, or nothing when the user cancelled.
    virtual std::optional<Color> Choose() = 0;
};

}  // namespace tv
