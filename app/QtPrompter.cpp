#include "app/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "app/AppNames.h"
#include "app/YesNoQuestionBox.h"

namespace tv {

void QtPrompter::Tell(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, kDisplayName, QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtPrompter::AskYesNo(const std::string& question) {
    YesNoQuestionBox box(kDisplayName, QString::fromStdString(question),
                         QApplication::activeWindow());
    return box.Ask();
}

}  // namespace tv
