#pragma once

#include <QWidget>

#include "view/MenuButtonSet.h"
#include "view/WholeWindowSize.h"

namespace tv {

class QuickMenuButton;

// The file and edit commands as nine picture buttons that send the view's actions. A right press
// on a button hides the window; on its background it does nothing.
class CFileEditMenuDialog : public QWidget {
    Q_OBJECT

public:
    using ActionSink = MenuButtonSet::ActionSink;
    static constexpr int kToolTipDelayMs = 100;

    CFileEditMenuDialog(ActionSink sendAction, QWidget* owner);

    // Only the view's Undo and Redo buttons are ever switched.
    void EnableButton(int action, bool enabled);
    QuickMenuButton* GetButton(int action) const { return buttons.Find(action); }
    // Sets the size of the whole window, its frame included where the window manager gives one.
    void SetWindowSize(QSize size) { wholeWindowSize.Set(size); }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    MenuButtonSet buttons;
    WholeWindowSize wholeWindowSize{*this};
};

}  // namespace tv
