#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

#include "view/MenuButtonSet.h"
#include "view/WholeWindowSize.h"

namespace tv {

class CvellColorBox;
class CvellInfoBox;
class QuickMenuButton;

// The palette the user calls up at the pointer: nine picture buttons that send the view's actions,
// and at the left the colour box and the information box. A right press on the palette, a button
// or a box hides it; a click on a button leaves it open.
class CvellQuickMenu : public QWidget {
    Q_OBJECT

public:
    using ActionSink = MenuButtonSet::ActionSink;
    static constexpr int kToolTipDelayMs = 50;

    CvellQuickMenu(ActionSink sendAction, QWidget* owner);

    void SetDisplayColor(std::uint32_t color);
    void SetDisplayPosition(int x, int y);
    void SetDisplayZoom(int percent);
    // Shows the palette with its top-left corner at the screen point, 170 x 130 pixels, on top.
    void ShowQuickMenu(QPoint screenPoint);
    // Sets the size of the whole window, its frame included where the window manager gives one.
    void SetWindowSize(QSize size);

    CvellColorBox& GetColorBox() const { return *colorBox; }
    CvellInfoBox& GetInfoBox() const { return *infoBox; }
    QuickMenuButton* GetButton(int action) const { return buttons.Find(action); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    WholeWindowSize wholeWindowSize{*this};
    CvellColorBox* colorBox = nullptr;
    CvellInfoBox* infoBox = nullptr;
    MenuButtonSet buttons;
};

}  // namespace tv
