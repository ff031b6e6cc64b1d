/*
 * Shows one of two compiled-in bitmaps; ShowActive gives both button states the same picture, so
 * holding the button then changes nothing.
 */
#include "toolwindows/CLayerSelectButton.h"

#include "resources/ResourceIds.h"

namespace tv {

CLayerSelectButton::CLayerSelectButton(QWidget* parent) : PictureButton(parent) {
    SetPictures(Bitmap(kLayerOffBitmap), Bitmap(kLayerOnBitmap));
}

void CLayerSelectButton::ShowActive(bool active) {
    SetPicture(Bitmap(active ? kLayerOnBitmap : kLayerOffBitmap));
}

}  // namespace tv
