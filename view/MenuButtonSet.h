#pragma once

#include <array>
#include <functional>
#include <vector>

#include "view/MenuButtonTable.h"

class QWidget;

namespace tv {

class QuickMenuButton;

// The picture buttons of one menu palette, made from its table as children of the palette, each
// sending its action when clicked.
class MenuButtonSet {
public:
    using ActionSink = std::function<void(int action)>;

    MenuButtonSet(const std::array<MenuButtonRow, 9>& rows, int toolTipDelayMs, QWidget* palette,
                  ActionSink sendAction);

    QuickMenuButton* Find(int action) const;

private:
    std::vector<QuickMenuButton*> m_buttons;
};

}  // namespace tv
