#include "view/QtColorChooser.h"

#include <QColorDialog>

namespace tv {

std::optional<Color> QtColorChooser::Choose() {
    // The custom colours are always part of Qt's dialog, so it opens in full as it is.
    const QColor chosen = QColorDialog::getColor(m_last, m_owner);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    m_last = chosen;
    return MakeColor(255, chosen.red(), chosen.green(), chosen.blue());
}

}  // namespace tv
