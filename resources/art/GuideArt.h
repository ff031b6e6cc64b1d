#pragma once

#include <QImage>

namespace tv {

// The pictures of the start-up guide and the custom brush guide.
class GuideArt {
public:
    // The pen with its two buttons and the keys of the view's modes, 406 x 186.
    static QImage QuickStartPicture();
    // Strokes of three kinds of brush and a brush, 150 x 95.
    static QImage BrushGuidePicture();
};

}  // namespace tv
