/*
 * Builds a layer from two owned surfaces, both made before the constructor runs, so a layer starts
 * with both or is not made.
 */
#include "canvas/Layer.h"

#include "raster/Surface.h"

namespace tv {

std::unique_ptr<Layer> Layer::Create(const DrawAgent* reference, int pageWidth, int pageHeight) {
    auto newLabel = Surface::CreateCompatible(kLabelWidth, kLabelHeight, reference);
    auto newPicture = Surface::CreateCompatible(pageWidth, pageHeight, reference);
    if (!newLabel || !newPicture) {
        return nullptr;
    }
    return std::unique_ptr<Layer>(new Layer(std::move(newLabel), std::move(newPicture)));
}

Layer::Layer(std::unique_ptr<Surface> newLabel, std::unique_ptr<Surface> newPicture)
    : label(std::move(newLabel)), picture(std::move(newPicture)) {}

// Defined here because the header only declares Surface, and deleting the surfaces needs the full
// type.
Layer::~Layer() = default;

void Layer::SetPicture(std::unique_ptr<Surface> newPicture) { picture = std::move(newPicture); }

std::unique_ptr<Surface> Layer::TakePicture() { return std::move(picture); }

}  // namespace tv
