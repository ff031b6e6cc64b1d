#include "app/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "app/AppNames.h"

namespace tv {

void QtPrompter::Tell(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, kDisplayName, QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtPrompter::AskYesNo(const std::string& question) {
    QMessageBox box(QMessageBox::Question, kDisplayName, QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tv
