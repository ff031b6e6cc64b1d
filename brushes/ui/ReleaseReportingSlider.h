#pragma once

#include <QSlider>

namespace tv {

// A horizontal slider that says when the mouse lets go of it, after a drag of the handle and
// after a click on the groove alike. Keyboard and wheel moves change only its position.
class ReleaseReportingSlider : public QSlider {
    Q_OBJECT

public:
    explicit ReleaseReportingSlider(QWidget* parent = nullptr);

signals:
    // The last held button was released after a press the slider took; its position is final.
    void mouseReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_mouseHeld = false;
};

}  // namespace tv
