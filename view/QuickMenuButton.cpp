/*
 * Draws a palette button from two pictures and runs its tooltip by hand. Entering starts a
 * single-shot timer whose timeout shows the tip by the pointer; leaving or pressing stops the
 * timer and hides the tip. Presses other than the right button's go on to QAbstractButton, which
 * turns them into clicks.
 */
#include "view/QuickMenuButton.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "resources/ResourcePaths.h"
#include "view/ToolTipWindow.h"

namespace tv {

namespace {

QPixmap LoadPicture(int id) { return QPixmap(QString::fromStdString(BitmapResourcePath(id))); }

}  // namespace

QuickMenuButton::QuickMenuButton(const MenuButtonRow& row, int toolTipDelayMs, QWidget* parent)
    : QAbstractButton(parent),
      m_action(row.action),
      m_normal(LoadPicture(row.normalBitmap)),
      m_pressed(LoadPicture(row.pressedBitmap)),
      m_toolTip(new ToolTipWindow(QString::fromUtf8(row.toolTip), this)) {
    // Clicking a button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // The button shows no text, so assistive tools get the tip's words as its name.
    setAccessibleName(m_toolTip->text());
    setGeometry(row.x, row.y, kMenuButtonSize, kMenuButtonSize);
    m_toolTipTimer.setSingleShot(true);
    m_toolTipTimer.setInterval(toolTipDelayMs);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &QuickMenuButton::ShowToolTip);
}

QSize QuickMenuButton::sizeHint() const { return QSize(kMenuButtonSize, kMenuButtonSize); }

bool QuickMenuButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The button's own timer shows the tip.
        return true;
    }
    return QAbstractButton::event(event);
}

void QuickMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, isDown() ? m_pressed : m_normal);
    if (!isEnabled()) {
        // A disabled button shows that it is: its picture under a light veil.
        painter.fillRect(rect(), QColor(236, 236, 236, 150));
    }
}

void QuickMenuButton::mousePressEvent(QMouseEvent* event) {
    m_toolTipTimer.stop();
    m_toolTip->hide();
    if (event->button() == Qt::RightButton) {
        event->accept();
        // Hides the top-level window the button sits in; returning before the base class keeps the
        // press from becoming a click.
        window()->hide();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void QuickMenuButton::enterEvent(QEnterEvent* event) {
    m_toolTipTimer.start();
    QAbstractButton::enterEvent(event);
}

void QuickMenuButton::leaveEvent(QEvent* event) {
    m_toolTipTimer.stop();
    m_toolTip->hide();
    QAbstractButton::leaveEvent(event);
}

void QuickMenuButton::ShowToolTip() {
    // The timer may run out after the palette was hidden, and a tip must not appear without its
    // button.
    if (isVisible()) {
        m_toolTip->ShowNear(QCursor::pos());
    }
}

}  // namespace tv
