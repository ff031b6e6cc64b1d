#pragma once

#include <QWidget>

#include <cstdint>

namespace tv {

// The swatch of the quick menu palette that shows the painting colour; it only shows it. A right
// press hides the palette.
class CvellColorBox : public QWidget {
    Q_OBJECT

public:
    explicit CvellColorBox(QWidget* palette);

    // A 32-bit ARGB colour; the box is opaque black until the first one.
    void SetColor(std::uint32_t color);
    std::uint32_t GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::uint32_t m_color = 0xFF000000u;
};

}  // namespace tv
