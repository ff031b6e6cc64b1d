#pragma once

#include <QSize>

class QWidget;

namespace tv {

// Keeps a tool window's whole size, its frame included, at a set size. A window manager frames a
// window only after it is first shown, so the owner fits it again when it moves into its frame.
class WholeWindowSize {
public:
    explicit WholeWindowSize(QWidget& window) : m_window(window) {}

    void Set(QSize size);
    // For the window's move event: fits again when the frame has changed the whole size.
    void Refit();

private:
    void Fit();

    QWidget& m_window;
    QSize m_size;
};

}  // namespace tv
