#pragma once

#include <QDialog>

namespace tv {

// The About box: the application icon beside the program's name and version.
class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

}  // namespace tv
