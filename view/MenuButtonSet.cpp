/*
 * Builds a palette's buttons from its table and routes each click, with the row's action number,
 * into one sink; Find looks a button up by that same number.
 */
#include "view/MenuButtonSet.h"

#include <memory>
#include <utility>

#include "view/QuickMenuButton.h"

namespace tv {

MenuButtonSet::MenuButtonSet(const std::array<MenuButtonRow, 9>& rows, int toolTipDelayMs,
                             QWidget* palette, ActionSink sendAction) {
    // The click handlers share one sink through this pointer, which keeps it alive after the
    // constructor returns.
    const auto send = std::make_shared<ActionSink>(std::move(sendAction));
    for (const MenuButtonRow& row : rows) {
        auto* button = new QuickMenuButton(row, toolTipDelayMs, palette);
        const int action = row.action;
        QObject::connect(button, &QAbstractButton::clicked, palette,
                         [send, action] { (*send)(action); });
        m_buttons.push_back(button);
    }
}

QuickMenuButton* MenuButtonSet::Find(int action) const {
    for (QuickMenuButton* button : m_buttons) {
        if (button->GetAction() == action) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace tv
