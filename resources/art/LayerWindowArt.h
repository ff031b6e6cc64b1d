#pragma once

#include <QImage>

namespace tv {

// The pictures of the layer window's rows: the button that makes a row's layer the active one,
// with the word ON or OFF (30 x 30), the eye that shows and switches its visibility, open or
// closed (30 x 25), and the lettering a new layer's label starts with (160 x 50, white ground).
class LayerWindowArt {
public:
    static QImage SelectButton(bool on);
    static QImage EyeButton(bool open);
    static QImage NewLayerLettering();
};

}  // namespace tv
