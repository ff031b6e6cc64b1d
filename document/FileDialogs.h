#pragma once

#include "document/FileChooser.h"

namespace tv {

// The dialog of the Open command: layered pages, and anything else the loader recognises.
extern const FileDialogOptions kOpenDialog;
// The dialog of Save As: the extension of the chosen name picks the format.
extern const FileDialogOptions kSaveAsDialog;

}  // namespace tv
