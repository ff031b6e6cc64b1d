#pragma once

#include "view/core/ViewActions.h"

namespace tv {

// What the pointer does on the view, shared by the pointer handlers and the view's actions.
struct ViewState {
    ViewMode mode = ViewMode::ModePaint;
};

}  // namespace tv
