/*
 * Builds a full set of enlarged layer pictures beside the canvas and leaves the layers themselves
 * alone. Both page sizes are checked before anything is allocated, and the first failure empties
 * the result.
 */
#include "canvas/PageGrower.h"

#include <climits>

#include "canvas/Canvas.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// Comparing growth with INT_MAX - size avoids a sum that could wrap; testing size first keeps that
// subtraction from wrapping too. A size of 2147483000 may grow by 647 but not by 648.
bool GrownSize(unsigned size, unsigned growth, int* result) {
    if (size > static_cast<unsigned>(INT_MAX) || growth > static_cast<unsigned>(INT_MAX) - size) {
        return false;
    }
    *result = static_cast<int>(size + growth);
    return true;
}

}  // namespace

bool PageGrower::Grow(const Canvas& canvas, const DrawAgent* reference, unsigned dw, unsigned dh,
                      std::vector<GrownPicture>* grown) {
    grown->clear();
    int width = 0;
    int height = 0;
    if (!GrownSize(canvas.GetPageWidth(), dw, &width) ||
        !GrownSize(canvas.GetPageHeight(), dh, &height)) {
        return false;
    }
    grown->reserve(canvas.GetLayerCount());
    for (int i = 0; i < static_cast<int>(canvas.GetLayerCount()); ++i) {
        GrownPicture next;
        next.picture = Surface::CreateCompatible(width, height, reference);
        next.agent = next.picture ? DrawAgent::Create(next.picture.get()) : nullptr;
        if (!next.agent) {
            grown->clear();
            return false;
        }
        next.agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        next.agent->SetCompositingMode(CompositingMode::SourceOver);
        next.agent->DrawImage(*canvas.GetLayer(i)->GetPicture(), 0, 0);
        // Moving the pair leaves the surface at its address, so the agent created for it still has
        // its target.
        grown->push_back(std::move(next));
    }
    return true;
}

}  // namespace tv
