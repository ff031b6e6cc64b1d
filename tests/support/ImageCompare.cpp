/*
 * Compares a surface with a list of expected pixels and describes the first one that is off.
 * SurfaceMatches takes fractional straight colours, converts them to the surface's stored form and
 * compares them with the raw scan lines. SurfaceMatchesColors takes packed colours and compares
 * them with what GetPixel returns. Both expect row order from the top left and check the list's
 * length first.
 */
#include "support/ImageCompare.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tv {

namespace {

std::string Hex(std::uint32_t value) {
    // The text needs 11 bytes: "0x", eight digits and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string Describe(const ReferencePixel& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(a %.2f, r %.2f, g %.2f, b %.2f)", p.alpha, p.red, p.green,
                  p.blue);
    return text;
}

// The expected pixel in the stored form's units: for a premultiplied surface the colour times
// alpha / 255.
ReferencePixel InStorage(const ReferencePixel& p, PixelFormat format) {
    if (format == PixelFormat::Argb) {
        return p;
    }
    // Alpha 128 with red 200 gives a stored red of 200 * 128 / 255, about 100.4. The fraction is
    // kept, so rounding in the surface counts against the tolerance.
    const double scale = p.alpha / 255;
    return ReferencePixel{p.alpha, p.red * scale, p.green * scale, p.blue * scale};
}

bool Near(const ReferencePixel& want, std::uint32_t got, PixelFormat format, double tolerance) {
    if (std::fabs(AlphaOf(got) - want.alpha) > tolerance) {
        return false;
    }
    // In straight form the colour of an all but transparent pixel does not show, so any colour
    // passes once alpha fits. Premultiplied pixels get no such exemption: their colour must be
    // close to zero as well.
    if (format == PixelFormat::Argb && want.alpha <= tolerance) {
        return true;
    }
    return std::fabs(RedOf(got) - want.red) <= tolerance &&
           std::fabs(GreenOf(got) - want.green) <= tolerance &&
           std::fabs(BlueOf(got) - want.blue) <= tolerance;
}

}  // namespace

::testing::AssertionResult SurfaceMatches(const Surface& surface,
                                          const std::vector<ReferencePixel>& expected,
                                          double tolerance) {
    // Widened before multiplying, so a large surface does not overflow int.
    const std::size_t count = static_cast<std::size_t>(surface.Width()) * surface.Height();
    // A list of the wrong length is reported here, since indexing by the surface's size could run
    // past its end.
    if (expected.size() != count) {
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " pixels, the surface has " << count;
    }
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const std::uint32_t got = surface.ScanLine(y)[x];
            // Row y starts at y * width: on a surface 10 wide, pixel (3, 2) is entry 23.
            const ReferencePixel want = InStorage(
                expected[static_cast<std::size_t>(y) * surface.Width() + x], surface.Format());
            if (!Near(want, got, surface.Format(), tolerance)) {
                return ::testing::AssertionFailure()
                       << "first bad pixel (" << x << ", " << y << "): got " << Hex(got)
                       << ", want " << Describe(want)
                       << (surface.IsPremultiplied() ? " premultiplied" : " straight")
                       << ", tolerance " << tolerance;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SurfaceMatchesColors(const Surface& surface,
                                                const std::vector<Color>& expected, int tolerance) {
    const std::size_t count = static_cast<std::size_t>(surface.Width()) * surface.Height();
    if (expected.size() != count) {
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " pixels, the surface has " << count;
    }
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const Color got = surface.GetPixel(x, y);
            const Color want = expected[static_cast<std::size_t>(y) * surface.Width() + x];
            // Each channel must be within the tolerance by itself, and colour counts even where
            // alpha is 0, unlike in SurfaceMatches.
            const bool near = std::abs(AlphaOf(got) - AlphaOf(want)) <= tolerance &&
                              std::abs(RedOf(got) - RedOf(want)) <= tolerance &&
                              std::abs(GreenOf(got) - GreenOf(want)) <= tolerance &&
                              std::abs(BlueOf(got) - BlueOf(want)) <= tolerance;
            if (!near) {
                return ::testing::AssertionFailure()
                       << "first bad pixel (" << x << ", " << y << "): got " << Hex(got)
                       << ", want " << Hex(want) << ", tolerance " << tolerance;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tv
