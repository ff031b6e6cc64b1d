/*
 * Keeps the shown flag and the eye picture in step; after SetShown the same eye is drawn whether
 * the button is held or not.
 */
#include "toolwindows/CLayerVisibleButton.h"

#include "resources/ResourceIds.h"

namespace tv {

CLayerVisibleButton::CLayerVisibleButton(QWidget* parent) : PictureButton(parent) {
    SetPictures(Bitmap(kEyeOpenBitmap), Bitmap(kEyeClosedBitmap));
}

void CLayerVisibleButton::SetShown(bool value) {
    shown = value;
    SetPicture(Bitmap(shown ? kEyeOpenBitmap : kEyeClosedBitmap));
}

}  // namespace tv
