#pragma once

#include <QMessageBox>
#include <QString>

class QCloseEvent;
class QKeyEvent;
class QWidget;

namespace tv {

// A question with Yes and No and no way out besides them. Qt's message box takes Escape and the
// window's close button as No, so a key pressed by habit would answer a question such as
// whether to save the page; here both do nothing.
class YesNoQuestionBox : public QMessageBox {
    Q_OBJECT

public:
    YesNoQuestionBox(const QString& title, const QString& question, QWidget* parent);

    // Runs the box modally; true for Yes.
    bool Ask();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tv
