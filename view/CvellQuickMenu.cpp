/*
 * Combines the colour box, the information box and a set of action buttons in one tool window. The
 * view pushes colour, offset and zoom in through the SetDisplay methods, and button actions go
 * back out through the sink. The boxes answer right presses themselves by hiding this window.
 */
#include "view/CvellQuickMenu.h"

#include <QMouseEvent>

#include <utility>

#include "toolwindows/CvellColorBox.h"
#include "toolwindows/CvellInfoBox.h"

namespace tv {

namespace {

// These places are in pixels, not dialog units: the colour box covers y 0 to 19 and the
// information box y 20 to 104.
constexpr QRect kColorBoxPlace(0, 0, 60, 20);
constexpr QRect kInfoBoxPlace(0, 20, 60, 85);
constexpr QSize kShownSize(170, 130);

}  // namespace

CvellQuickMenu::CvellQuickMenu(ActionSink sendAction, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      colorBox(new CvellColorBox(this)),
      infoBox(new CvellInfoBox(this)),
      buttons(kQuickMenuButtons, kToolTipDelayMs, this, std::move(sendAction)) {
    setWindowTitle(QStringLiteral("Quick Menu"));
    colorBox->setGeometry(kColorBoxPlace);
    infoBox->setGeometry(kInfoBoxPlace);
}

void CvellQuickMenu::SetDisplayColor(std::uint32_t color) {
    colorBox->SetColor(color);
    // SetColor only schedules a paint; this one shows the new colour before returning.
    colorBox->repaint();
}

void CvellQuickMenu::SetDisplayPosition(int x, int y) { infoBox->SetPosition(x, y); }

void CvellQuickMenu::SetDisplayZoom(int percent) { infoBox->SetZoom(percent); }

void CvellQuickMenu::SetWindowSize(QSize size) { wholeWindowSize.Set(size); }

void CvellQuickMenu::ShowQuickMenu(QPoint screenPoint) {
    move(screenPoint);
    // Set at each call, so an earlier size, such as the view's 205 x 130, lasts only until the
    // palette is called up.
    SetWindowSize(kShownSize);
    show();
    raise();
}

void CvellQuickMenu::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    wholeWindowSize.Refit();
}

void CvellQuickMenu::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        hide();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace tv
