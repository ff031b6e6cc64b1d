#pragma once

#include <optional>
#include <string>

namespace tv {

enum class FileDialogMode { Open, Save };

// What a file dialog offers. The filter lists description and pattern pairs separated by '|'
// and ends with "||", e.g. "TIFF Files (*.tif;*.tiff)|*.tif; *.tiff||".
struct FileDialogOptions {
    FileDialogMode mode = FileDialogMode::Open;
    // Appended when the user types a name without an extension.
    const char* defaultExtension = "";
    const char* initialName = "";
    const char* filter = "";
    // Open: only existing files may be chosen. Save: choosing an existing file asks first.
    bool confirmChoice = true;
};

// How the document and the frame ask the user for a file name. The application answers with
// its file dialogs, tests with a scripted fake.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> ChooseFile(const FileDialogOptions& options) = 0;
};

}  // namespace tv
