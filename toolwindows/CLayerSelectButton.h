#pragma once

#include "toolwindows/PictureButton.h"

namespace tv {

// The button of a layer window row that makes the row's layer the active one. It reads OFF, and
// ON while held; once the active row changes it shows one word only: ON on the active row, OFF
// on the others.
class CLayerSelectButton : public PictureButton {
    Q_OBJECT

public:
    explicit CLayerSelectButton(QWidget* parent);

    void ShowActive(bool active);
};

}  // namespace tv
