#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tv {

// A button that is only a picture: one picture normally and another while it is held down, or a
// single picture for every state. It is as large as its picture.
class PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent);

    void SetPictures(const QPixmap& normal, const QPixmap& pressed);
    void SetPicture(const QPixmap& picture) { SetPictures(picture, picture); }
    const QPixmap& GetNormalPicture() const { return m_normal; }
    const QPixmap& GetPressedPicture() const { return m_pressed; }
    QSize sizeHint() const override { return m_normal.size(); }

    // A compiled-in bitmap by its number.
    static QPixmap Bitmap(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_pressed;
};

}  // namespace tv
