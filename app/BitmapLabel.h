#pragma once

#include <QLabel>

namespace tv {

// A compiled-in bitmap shown at its own size in a sunken border, as the guides show their
// pictures.
class BitmapLabel : public QLabel {
    Q_OBJECT

public:
    BitmapLabel(int bitmapId, QWidget* parent);
};

}  // namespace tv
