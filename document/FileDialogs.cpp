/*
 * Fills in the two dialog descriptions; the included header's extern declarations give them the
 * external linkage that a const object otherwise lacks.
 */
#include "document/FileDialogs.h"

namespace tv {

const FileDialogOptions kOpenDialog = {
    FileDialogMode::Open,
    "tif",
    "*.tif",
    "TIFF Files (*.tif;*.tiff)|*.tif; *.tiff|All Files (*.*)|*.*||",
    true,
};

// Each pattern here has a matching row in kExtensionTable, which decides the format written.
const FileDialogOptions kSaveAsDialog = {
    FileDialogMode::Save,
    "tif",
    "*.tif",
    "TIFF Files (*.tif;*.tiff)|*.tif; *.tiff|JPEG Files (*.jpg;*.jpeg)|*.jpg; *.jpeg|"
    "Bitmap Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png||",
    true,
};

}  // namespace tv
