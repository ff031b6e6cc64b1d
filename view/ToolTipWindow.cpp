#include "view/ToolTipWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>

namespace tv {

namespace {

constexpr QPoint kOffsetFromPointer(2, 16);
constexpr int kMargin = 3;

}  // namespace

ToolTipWindow::ToolTipWindow(const QString& text, QWidget* owner)
    : QLabel(text, owner,
             Qt::ToolTip | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(kMargin);
    adjustSize();
}

void ToolTipWindow::ShowNear(QPoint screenPoint) {
    move(screenPoint + kOffsetFromPointer);
    show();
    raise();
}

// The window system is asked to let clicks through the tip, but under X a press that comes right
// after the pointer moved under a tip still reaches it: the tip then hides and hands the press,
// and its release, to the widget beneath.
void ToolTipWindow::mousePressEvent(QMouseEvent* event) {
    hide();
    m_beneath = QApplication::widgetAt(event->globalPosition().toPoint());
    PassOn(event);
}

void ToolTipWindow::mouseReleaseEvent(QMouseEvent* event) {
    PassOn(event);
    m_beneath = nullptr;
}

void ToolTipWindow::PassOn(QMouseEvent* event) {
    if (m_beneath == nullptr) {
        return;
    }
    QMouseEvent passed(event->type(), m_beneath->mapFromGlobal(event->globalPosition()),
                       event->globalPosition(), event->button(), event->buttons(),
                       event->modifiers());
    QCoreApplication::sendEvent(m_beneath, &passed);
}

}  // namespace tv
