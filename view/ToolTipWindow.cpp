#include "view/ToolTipWindow.h"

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

}  // namespace tv
