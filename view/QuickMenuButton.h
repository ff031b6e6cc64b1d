#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QTimer>

#include "view/MenuButtonTable.h"

namespace tv {

class ToolTipWindow;

// A picture button of the two menu palettes: one picture normally, the other while pressed. A
// click sends the button's action through the palette; a right press hides the palette.
//
// The tooltip shows after the palette's own short delay rather than the desktop's, so the button
// runs its own timer and tip window instead of Qt's tooltip.
class QuickMenuButton : public QAbstractButton {
    Q_OBJECT

public:
    QuickMenuButton(const MenuButtonRow& row, int toolTipDelayMs, QWidget* parent);

    int GetAction() const { return m_action; }
    QSize sizeHint() const override;
    const ToolTipWindow& GetToolTip() const { return *m_toolTip; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowToolTip();

    int m_action;
    QPixmap m_normal;
    QPixmap m_pressed;
    QTimer m_toolTipTimer;
    ToolTipWindow* m_toolTip;
};

}  // namespace tv
