/*
 * Asks for one file name through a modal Qt dialog, first turning the caller's filter string, with
 * its parts divided by "|", into Qt's form.
 */
#include "app/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>

namespace tv {

// "Images (*.a;*.b)|*.a; *.b||" splits into the name, the patterns and two empty parts; the pair
// gives "Images (*.a *.b)" and the empty name ends the loop.
QStringList QtFileChooser::QtFilters(const char* filter) {
    const QStringList parts = QString::fromUtf8(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString name = parts[i];
        // The name's own bracket is cut off because Qt takes the patterns from the brackets, and
        // they are added again below with spaces.
        const int bracket = name.indexOf('(');
        if (bracket >= 0) {
            name = name.left(bracket).trimmed();
        }
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        filters << name + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

std::optional<std::string> QtFileChooser::ChooseFile(const FileDialogOptions& options) {
    QFileDialog dialog(QApplication::activeWindow());
    const bool save = options.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's option is a negative, so the overwrite question comes only when saving with
    // confirmChoice set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && options.confirmChoice));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(QtFilters(options.filter));
    dialog.setDefaultSuffix(QString::fromUtf8(options.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace tv
