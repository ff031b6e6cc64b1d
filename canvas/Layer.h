#pragma once

#include <memory>

namespace tv {

class DrawAgent;
class Surface;

// One layer of the page: its picture, its handwritten label and whether the view shows it.
class Layer {
public:
    static constexpr int kLabelWidth = 180;
    static constexpr int kLabelHeight = 60;

    // Both surfaces start transparent; nullptr when either cannot be created.
    static std::unique_ptr<Layer> Create(const DrawAgent* reference, int pageWidth, int pageHeight);
    virtual ~Layer();

    Surface* GetPicture() const { return picture.get(); }
    Surface* GetLabel() const { return label.get(); }
    // Takes ownership of the new picture; the old one is deleted.
    void SetPicture(std::unique_ptr<Surface> newPicture);
    // Hands the picture over, for a layer about to be deleted; the layer has none afterwards.
    std::unique_ptr<Surface> TakePicture();
    bool IsVisible() const { return visible; }
    void SetVisible(bool value) { visible = value; }

private:
    Layer(std::unique_ptr<Surface> newLabel, std::unique_ptr<Surface> newPicture);

    bool visible = true;
    std::unique_ptr<Surface> label;
    std::unique_ptr<Surface> picture;
};

}  // namespace tv
