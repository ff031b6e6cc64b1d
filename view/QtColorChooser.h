#pragma once

#include <QColor>

#include "view/ColorChooser.h"

class QWidget;

namespace tv {

// The desktop's colour dialog, opening on red the first time and on the last chosen colour after.
class QtColorChooser : public ColorChooser {
public:
    explicit QtColorChooser(QWidget* owner) : m_owner(owner) {}

    std::optional<Color> Choose() override;

private:
    QWidget* m_owner;
    QColor m_last = QColor(255, 0, 0);
};

}  // namespace tv
