#pragma once

#include "toolwindows/PictureButton.h"

namespace tv {

// The eye of a layer window row: open while the row's layer is shown, closed while it is hidden.
// Made open, with the closed eye while held.
class CLayerVisibleButton : public PictureButton {
    Q_OBJECT

public:
    explicit CLayerVisibleButton(QWidget* parent);

    void SetShown(bool value);
    bool IsShown() const { return shown; }

private:
    bool shown = true;
};

}  // namespace tv
