#pragma once

#include <memory>

#include "DabSpec.h"
#include "canvas/DabPainter.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

// The engine's dab: DabPainter::PaintDab of a soft brush (its alpha is taken unweakened) through
// an anti-aliased, source-over agent on a premultiplied working picture.
class EngineTarget {
public:
    static constexpr const char* kName = "engine";

    EngineTarget(int width, int height);

    bool IsValid() const { return m_agent != nullptr; }
    void Fill(const DabSpec& dab);
    // DabPainter::EraseDab over the dab's box; the dab's colour plays no part.
    void Erase(const DabSpec& dab, int alpha);
    // Dabs land at once; nothing to hand over to a screen.
    void Update() {}
    void Clear();
    double AlphaAt(int x, int y) const;
    const Surface& Picture() const { return *m_picture; }
    Surface& Picture() { return *m_picture; }

private:
    std::unique_ptr<Surface> m_picture;
    std::unique_ptr<DrawAgent> m_agent;
    DabPainter m_painter;
};

}  // namespace tv
