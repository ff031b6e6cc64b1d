/*
 * Defines what the open and save dialogs offer as constant data; "||" closes each filter list, and
 * only the save list names the flat picture formats.
 */
#include "FileDialogSpecs.h"

namespace tv {

const FileDialogSpec kOpenDialogSpec = {
    FileDialogMode::Open,
    "tif",
    "*.tif",
    "TIFF Files (*.tif;*.tiff)|*.tif; *.tiff|All Files (*.*)|*.*||",
    true,
};

const FileDialogSpec kSaveAsDialogSpec = {
    FileDialogMode::Save,
    "tif",
    "*.tif",
    "TIFF Files (*.tif;*.tiff)|*.tif; *.tiff|JPEG Files (*.jpg;*.jpeg)|*.jpg; *.jpeg|"
    "Bitmap Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png||",
    true,
};

}  // namespace tv
