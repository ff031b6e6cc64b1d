#pragma once

#include <QStringList>

#include "document/FileChooser.h"

namespace tv {

// File names from Qt's file dialogs.
class QtFileChooser : public FileChooser {
public:
    std::optional<std::string> ChooseFile(const FileDialogOptions& options) override;

    // "Name (*.a;*.b)|*.a; *.b|...||" as Qt's filters, "Name (*.a *.b)".
    static QStringList QtFilters(const char* filter);
};

}  // namespace tv
