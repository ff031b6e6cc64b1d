#pragma once

#include <QDialog>

class QCheckBox;

namespace tv {

class SettingsStore;

// The start-up guide: a picture of the pen's buttons and the mode keys, and a box that switches
// the guide off for the next starts. The box shows the current setting when the guide opens;
// each click inverts the application's showQuickStart and writes it to the store at once, so
// closing the guide saves nothing more.
class CQuickStartDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDontShowId = 1060;

    CQuickStartDialog(int& showQuickStart, SettingsStore& store, QWidget* parent = nullptr);

private:
    void OnDontShowClicked();

    int& m_showQuickStart;
    SettingsStore& m_store;
    QCheckBox* m_dontShow;
};

}  // namespace tv
