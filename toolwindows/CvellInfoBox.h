#pragma once

#include <QFrame>

class QLineEdit;

namespace tv {

// The panel of the quick menu palette that shows the view's zoom in percent and its page offset;
// the user cannot edit them. A right press hides the palette.
class CvellInfoBox : public QFrame {
    Q_OBJECT

public:
    explicit CvellInfoBox(QWidget* palette);

    void SetPosition(int x, int y);
    void SetZoom(int percent);

    int GetPosX() const { return posX; }
    int GetPosY() const { return posY; }
    int GetZoomPercent() const { return zoomPercent; }
    QString ShownZoom() const;
    QString ShownX() const;
    QString ShownY() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* AddField(const char* label, int top);

    int posX = 0;
    int posY = 0;
    int zoomPercent = 100;
    QLineEdit* m_zoomEdit = nullptr;
    QLineEdit* m_xEdit = nullptr;
    QLineEdit* m_yEdit = nullptr;
};

}  // namespace tv
