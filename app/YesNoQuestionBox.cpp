/*
 * Builds a message box with Yes as the default button and swallows Escape and close events before
 * QMessageBox can turn them into an answer.
 */
#include "app/YesNoQuestionBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace tv {

YesNoQuestionBox::YesNoQuestionBox(const QString& title, const QString& question, QWidget* parent)
    : QMessageBox(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                  parent) {
    setDefaultButton(QMessageBox::Yes);
}

// Any result other than Yes counts as false, including that of an event loop ended from outside.
bool YesNoQuestionBox::Ask() { return exec() == QMessageBox::Yes; }

void YesNoQuestionBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void YesNoQuestionBox::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace tv
