/*
 * Hosts a set of command buttons in a tool window and runs no command itself: a button's action
 * goes to the sink given at construction, which for the view is DoAction. The view calls
 * EnableButton as its undo history changes.
 */
#include "view/CFileEditMenuDialog.h"

#include <QMoveEvent>

#include <utility>

#include "view/QuickMenuButton.h"

namespace tv {

CFileEditMenuDialog::CFileEditMenuDialog(ActionSink sendAction, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      buttons(kFileEditMenuButtons, kToolTipDelayMs, this, std::move(sendAction)) {
    setWindowTitle(QStringLiteral("File/Edit Menu"));
}

void CFileEditMenuDialog::EnableButton(int action, bool enabled) {
    // An action for which no button is found is ignored.
    if (QuickMenuButton* button = GetButton(action)) {
        button->setEnabled(enabled);
    }
}

void CFileEditMenuDialog::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    wholeWindowSize.Refit();
}

}  // namespace tv
