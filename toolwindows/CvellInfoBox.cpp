/*
 * Shows three numbers in read-only edits stacked under one another: zoom, then x, then y. Each
 * setter stores its values, writes them as text and repaints at once, so the getters and the shown
 * text agree. The constructor sends the start values through the same setters.
 */
#include "toolwindows/CvellInfoBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "toolwindows/DialogUnits.h"

namespace tv {

namespace {

// The edits' places in dialog units: a label at x 1, the edit at x 10, 21 x 14, rows 15 apart.
constexpr int kLabelLeft = 1;
constexpr int kLabelDrop = 3;
constexpr int kEditLeft = 10;
constexpr int kEditWidth = 21;
constexpr int kEditHeight = 14;
constexpr int kRowStep = 15;

}  // namespace

CvellInfoBox::CvellInfoBox(QWidget* palette) : QFrame(palette) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_zoomEdit = AddField("%", 0);
    m_xEdit = AddField("x:", kRowStep);
    m_yEdit = AddField("y:", 2 * kRowStep);
    // The setters write into the edits, so all three fields must have been added first.
    SetZoom(zoomPercent);
    SetPosition(posX, posY);
}

// Places one row from its top in dialog units; the panel owns both widgets as their parent. With a
// font 16 pixels high, top 15 gives an edit at y (15 * 16 + 4) / 8 = 30 that is 28 high, and a
// label at y 36.
QLineEdit* CvellInfoBox::AddField(const char* label, int top) {
    const DialogUnits units(fontMetrics());
    auto* caption = new QLabel(QString::fromUtf8(label), this);
    caption->move(units.X(kLabelLeft), units.Y(top + kLabelDrop));
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    // A click on a number must not take the keyboard focus.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setGeometry(units.X(kEditLeft), units.Y(top), units.X(kEditWidth), units.Y(kEditHeight));
    return edit;
}

void CvellInfoBox::SetPosition(int x, int y) {
    posX = x;
    posY = y;
    m_xEdit->setText(QString::number(posX));
    m_yEdit->setText(QString::number(posY));
    // Paints before returning instead of at a later pass of the event loop.
    repaint();
}

void CvellInfoBox::SetZoom(int percent) {
    zoomPercent = percent;
    m_zoomEdit->setText(QString::number(zoomPercent));
    repaint();
}

QString CvellInfoBox::ShownZoom() const { return m_zoomEdit->text(); }
QString CvellInfoBox::ShownX() const { return m_xEdit->text(); }
QString CvellInfoBox::ShownY() const { return m_yEdit->text(); }

void CvellInfoBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        window()->hide();
        return;
    }
    QFrame::mousePressEvent(event);
}

}  // namespace tv
