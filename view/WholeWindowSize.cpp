/*
 * Sizes a window's client area as the stored whole size less its current frame, which measures
 * zero until a frame exists.
 */
#include "view/WholeWindowSize.h"

#include <QWidget>

namespace tv {

void WholeWindowSize::Set(QSize size) {
    m_size = size;
    Fit();
}

void WholeWindowSize::Refit() {
    if (m_size.isValid() && m_window.frameGeometry().size() != m_size) {
        Fit();
    }
}

void WholeWindowSize::Fit() {
    const QSize frame = m_window.frameGeometry().size() - m_window.geometry().size();
    m_window.resize(m_size - frame);
}

}  // namespace tv
