#pragma once

#include <QImage>

namespace tv {

// The application icon: a tiled square with a sweep of paint drawn across it by a pen. Small
// sizes leave out the tiles and the pen so that the sweep stays clear.
class AppIconArt {
public:
    static QImage Draw(int size);
};

}  // namespace tv
