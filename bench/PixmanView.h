#pragma once

#include <pixman.h>

#include "raster/Rect.h"

namespace tv {

class Surface;

// pixman doing the view's two steps on the same pictures, as a developer would reach for it:
// the composition as a white fill and three source-over composites, and the zoomed copy as a
// bilinear transformed source composite.
class PixmanView {
public:
    // Wraps the surfaces' pixels without copying them; all are premultiplied ARGB.
    PixmanView(Surface& composed, Surface& behind, Surface& active, Surface& front,
               Surface& window);
    ~PixmanView();
    PixmanView(const PixmanView&) = delete;
    PixmanView& operator=(const PixmanView&) = delete;

    bool IsValid() const;
    void Compose(const Rect& area);
    // The page area scaled by zoom / 100 to its place in the window (no scroll, no offset).
    void CopyScaled(const Rect& area, int zoom);

private:
    pixman_image_t* m_composed;
    pixman_image_t* m_behind;
    pixman_image_t* m_active;
    pixman_image_t* m_front;
    pixman_image_t* m_window;
};

}  // namespace tv
