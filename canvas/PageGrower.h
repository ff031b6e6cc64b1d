#pragma once

#include <memory>
#include <vector>

namespace tv {

class Canvas;
class DrawAgent;
class Surface;

// A layer's larger picture with its drawing context, holding the old picture at its top-left.
struct GrownPicture {
    std::unique_ptr<Surface> picture;
    std::unique_ptr<DrawAgent> agent;
};

// Makes the larger pictures for a page that grows to the right and downwards. Every picture is
// made before any layer is touched, so that a page for which memory runs out keeps all its
// pictures as they were: growth costs one larger picture per layer at its peak.
class PageGrower {
public:
    // One grown picture per layer, in layer order; false (and nothing in *grown) when the new
    // size overflows or a picture or context cannot be created.
    static bool Grow(const Canvas& canvas, const DrawAgent* reference, unsigned dw, unsigned dh,
                     std::vector<GrownPicture>* grown);
};

}  // namespace tv
