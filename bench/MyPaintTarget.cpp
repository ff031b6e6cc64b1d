#include "MyPaintTarget.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// libmypaint's tiles hold premultiplied 16-bit channels in which 1 << 15 is full.
constexpr double kFix15One = 1 << 15;

float Channel(int value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

MyPaintTarget::MyPaintTarget(int width, int height)
    : m_width(width), m_height(height), m_surface(mypaint_fixed_tiled_surface_new(width, height)) {
    if (m_surface) {
        // A fixed surface starts with every byte 0xFF, beyond full in libmypaint's scale.
        ClearTiles();
        mypaint_surface_begin_atomic(Interface());
    }
}

MyPaintTarget::~MyPaintTarget() {
    if (m_surface) {
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(Interface(), &changed);
        mypaint_surface_unref(Interface());
    }
}

MyPaintSurface* MyPaintTarget::Interface() const {
    return mypaint_fixed_tiled_surface_interface(m_surface);
}

MyPaintTiledSurface* MyPaintTarget::Tiles() const {
    // The fixed surface is a tiled surface underneath: its interface is the tiled surface's first
    // member, which is how libmypaint itself reaches the tiles.
    return reinterpret_cast<MyPaintTiledSurface*>(Interface());
}

void MyPaintTarget::Fill(const DabSpec& dab) {
    // The radius is the major one; the aspect ratio stretches the dab along the angle's axis.
    const float major = std::max(dab.width, dab.height);
    const float minor = std::min(dab.width, dab.height);
    const float aspect = minor > 0 ? major / minor : 1.0f;
    const float angle = dab.width >= dab.height ? 0.0f : 90.0f;
    mypaint_surface_draw_dab(Interface(), dab.x, dab.y, major / 2, Channel(RedOf(dab.color)),
                             Channel(GreenOf(dab.color)), Channel(BlueOf(dab.color)),
                             Channel(AlphaOf(dab.color)), 1.0f, 1.0f, aspect, angle, 0.0f, 0.0f);
}

void MyPaintTarget::Update() {
    MyPaintRectangle changed;
    mypaint_surface_end_atomic(Interface(), &changed);
    mypaint_surface_begin_atomic(Interface());
}

void MyPaintTarget::Clear() {
    Update();
    ClearTiles();
}

void MyPaintTarget::ClearTiles() {
    const int size = MYPAINT_TILE_SIZE;
    for (int ty = 0; ty * size < m_height; ++ty) {
        for (int tx = 0; tx * size < m_width; ++tx) {
            MyPaintTileRequest request;
            mypaint_tile_request_init(&request, 0, tx, ty, FALSE);
            mypaint_tiled_surface_tile_request_start(Tiles(), &request);
            if (request.buffer) {
                std::memset(request.buffer, 0, sizeof(guint16) * 4 * size * size);
            }
            mypaint_tiled_surface_tile_request_end(Tiles(), &request);
        }
    }
}

double MyPaintTarget::AlphaAt(int x, int y) {
    Update();
    MyPaintTiledSurface* tiled = Tiles();
    const int size = MYPAINT_TILE_SIZE;
    MyPaintTileRequest request;
    mypaint_tile_request_init(&request, 0, x / size, y / size, TRUE);
    mypaint_tiled_surface_tile_request_start(tiled, &request);
    double alpha = 0;
    if (request.buffer) {
        alpha = request.buffer[((y % size) * size + x % size) * 4 + 3] * 255.0 / kFix15One;
    }
    mypaint_tiled_surface_tile_request_end(tiled, &request);
    return alpha;
}

}  // namespace tv
