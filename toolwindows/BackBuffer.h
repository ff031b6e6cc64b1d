#pragma once

#include <memory>

class QPainter;

namespace tv {

class DrawAgent;
class Surface;

// A window's client area drawn off the screen with the raster core's drawing context, so that
// the window shows exactly the pixels the page's own blending makes, then put on the screen in
// one go.
class BackBuffer {
public:
    BackBuffer();
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // The drawing context of a picture of this size, made anew when the size changes; nullptr
    // when the picture cannot be had.
    DrawAgent* Begin(int width, int height);
    // Draws the picture at the painter's origin.
    void Present(QPainter& painter) const;

private:
    std::unique_ptr<Surface> m_surface;
    std::unique_ptr<DrawAgent> m_agent;
};

}  // namespace tv
