#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <functional>

namespace tv {

class CvellBrush;

// A picture button that stands for one brush record. It chooses its brush on the left press
// itself, so it never shows a pushed state and sends no click; a button of a free custom slot
// ignores the press.
class CvellBrushButton : public QAbstractButton {
    Q_OBJECT

public:
    using PressHandler = std::function<void(int id)>;

    CvellBrushButton(int id, const CvellBrush& brush, PressHandler onPress, QWidget* parent);

    int GetId() const { return m_id; }
    const CvellBrush& GetBrush() const { return m_brush; }
    bool IsEmpty() const { return m_empty; }
    void SetEmpty(bool empty) { m_empty = empty; }

    // Shows the picture of the brush's kind, as chosen or not.
    void ShowImage(bool selected);
    int GetImageId() const { return m_imageId; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_id;
    const CvellBrush& m_brush;
    PressHandler m_onPress;
    bool m_empty = false;
    int m_imageId = 0;
    QPixmap m_image;
};

}  // namespace tv
