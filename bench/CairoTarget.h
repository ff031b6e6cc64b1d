#pragma once

#include <cairo.h>

#include "DabSpec.h"

namespace tv {

// cairo's dab: an arc filled with source-over on an ARGB32 image surface, default antialias.
class CairoTarget {
public:
    static constexpr const char* kName = "cairo";

    CairoTarget(int width, int height);
    ~CairoTarget();
    CairoTarget(const CairoTarget&) = delete;
    CairoTarget& operator=(const CairoTarget&) = delete;

    bool IsValid() const;
    void Fill(const DabSpec& dab);
    void Update() {}
    void Clear();
    double AlphaAt(int x, int y);

private:
    void UseColor(Color color);

    cairo_surface_t* m_surface;
    cairo_t* m_context;
    // A new source pattern per dab would be charged to cairo; strokes change colour rarely.
    Color m_color = 0;
    bool m_hasColor = false;
};

}  // namespace tv
