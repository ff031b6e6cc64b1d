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

// The line is written before the box opens, so that it is on record while the box waits.
void QtPrompter::TellAboutFile(const std::string& text, const FileProblem& problem) {
    std::fprintf(m_log, "%s\n", FileMessageLine(kProgramName, text, problem).c_str());
    std::fflush(m_log);
    Tell(text);
}

bool QtPrompter::AskYesNo(const std::string& question) {
    YesNoQuestionBox box(kDisplayName, QString::fromStdString(question),
                         QApplication::activeWindow());
    return box.Ask();
}

}  // namespace tv
