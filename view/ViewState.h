#pragma once

#include "raster/Rect.h"
#include "view/core/ViewActions.h"

namespace tv {

// The stroke state the pointer handlers and the renderer share.
struct ViewState {
    ViewMode mode = ViewMode::ModePaint;
    StrokePhase strokePhase = StrokePhase::NoStroke;
    // The page area the next paint composes and shows.
    Rect dirtyRect{-1, 0, 0, 0};
    // The page area the current stroke has touched; empty when no stroke is pending.
    Rect strokeRect;
    // The next paint does not flush the queued samples.
    bool skipFlushOnce = false;
};

}  // namespace tv
