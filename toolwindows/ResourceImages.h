#pragma once

#include <QCursor>
#include <QImage>

#include <memory>

namespace tv {

class Surface;

// The compiled-in pictures by their numbers.
class ResourceImages {
public:
    // A bitmap as a straight-colour surface; nullptr when it is not there.
    static std::unique_ptr<Surface> LoadBitmap(int id);
    // A cursor with its hot spot; the arrow when it is not there.
    static QCursor LoadCursor(int id);
    // Copies a picture into a new straight-colour surface.
    static std::unique_ptr<Surface> SurfaceFromImage(const QImage& image);
};

}  // namespace tv
