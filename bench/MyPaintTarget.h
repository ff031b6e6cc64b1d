#pragma once

#include <mypaint-fixed-tiled-surface.h>

#include "DabSpec.h"

namespace tv {

// libmypaint's dab: mypaint_surface_draw_dab with hardness 1 on a fixed tiled surface. Dabs are
// queued per tile and rendered when the atomic step ends, which Update does as a screen update
// would.
class MyPaintTarget {
public:
    static constexpr const char* kName = "mypaint";

    MyPaintTarget(int width, int height);
    ~MyPaintTarget();
    MyPaintTarget(const MyPaintTarget&) = delete;
    MyPaintTarget& operator=(const MyPaintTarget&) = delete;

    bool IsValid() const { return m_surface != nullptr; }
    void Fill(const DabSpec& dab);
    void Update();
    void Clear();
    double AlphaAt(int x, int y);

private:
    MyPaintSurface* Interface() const;
    MyPaintTiledSurface* Tiles() const;
    void ClearTiles();

    int m_width;
    int m_height;
    MyPaintFixedTiledSurface* m_surface;
};

}  // namespace tv
