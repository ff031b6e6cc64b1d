/*
 * Turns surfaces into PAM images in memory: a text header, then four bytes a pixel, row by row
 * from row 0. A page is the plain concatenation of such images, so a reader finds where the next
 * one starts from the sizes in each header.
 */
#include "cli/PamWriter.h"

#include "canvas/Canvas.h"
#include "raster/Surface.h"

namespace tv {

std::string PamWriter::EncodeSurface(const Surface& surface) {
    std::string bytes = "P7\nWIDTH " + std::to_string(surface.Width()) + "\nHEIGHT " +
                        std::to_string(surface.Height()) +
                        "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    // Reserves the exact final size, so the appends below don't reallocate: a 10 by 10 surface
    // adds 400 bytes.
    bytes.reserve(bytes.size() + static_cast<std::size_t>(surface.Width()) * surface.Height() * 4);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const Color color = surface.GetPixel(x, y);
            bytes.push_back(static_cast<char>(RedOf(color)));
            bytes.push_back(static_cast<char>(GreenOf(color)));
            bytes.push_back(static_cast<char>(BlueOf(color)));
            bytes.push_back(static_cast<char>(AlphaOf(color)));
        }
    }
    return bytes;
}

std::string PamWriter::EncodePage(const Canvas& canvas) {
    std::string bytes;
    const int count = static_cast<int>(canvas.GetLayerCount());
    for (int index = 0; index < count; ++index) {
        bytes += EncodeSurface(*canvas.GetLayer(index)->GetPicture());
    }
    for (int index = 0; index < count; ++index) {
        bytes += EncodeSurface(*canvas.GetLayer(index)->GetLabel());
    }
    return bytes;
}

}  // namespace tv
