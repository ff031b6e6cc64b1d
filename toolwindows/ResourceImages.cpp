/*
 * Turns compiled-in pictures into the program's surfaces and cursors. A bitmap number becomes a
 * resource path, then a QImage, then a new surface that the caller owns. A failure on that way
 * comes back as nullptr, while a cursor falls back to the arrow.
 */
#include "toolwindows/ResourceImages.h"

#include <QPixmap>
#include <QString>

#include "raster/Surface.h"
#include "resources/ResourceIds.h"
#include "resources/ResourcePaths.h"

namespace tv {

std::unique_ptr<Surface> ResourceImages::SurfaceFromImage(const QImage& image) {
    if (image.isNull()) {
        return nullptr;
    }
    // Whatever format the picture has, each pixel is now one 32-bit word with unpremultiplied
    // colour, which the row copy relies on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    auto surface = Surface::Create(argb.width(), argb.height(), PixelFormat::Argb);
    if (!surface) {
        return nullptr;
    }
    LockedBits bits;
    if (!surface->LockBits(Rect{0, 0, argb.width(), argb.height()}, kLockWrite, &bits)) {
        return nullptr;
    }
    // Qt's ARGB32 words and the surface's colour words share one layout.
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        // Rows are copied one by one because the surface's stride, counted in pixels, may differ
        // from the width.
        std::copy(row, row + argb.width(),
                  bits.pixels + static_cast<std::ptrdiff_t>(y) * bits.stride);
    }
    surface->UnlockBits(bits);
    return surface;
}

std::unique_ptr<Surface> ResourceImages::LoadBitmap(int id) {
    return SurfaceFromImage(QImage(QString::fromStdString(BitmapResourcePath(id))));
}

QCursor ResourceImages::LoadCursor(int id) {
    const QPixmap picture(QString::fromStdString(CursorResourcePath(id)));
    if (picture.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    for (const CursorHotSpot& spot : kCursorHotSpots) {
        if (spot.id == id) {
            return QCursor(picture, spot.x, spot.y);
        }
    }
    // Without a listed hot spot Qt uses the centre, (16, 16) for a 32 x 32 picture.
    return QCursor(picture);
}

}  // namespace tv
