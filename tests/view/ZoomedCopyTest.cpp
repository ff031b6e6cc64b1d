#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "view/ZoomedCopy.h"

namespace tv {
namespace {

constexpr std::uint32_t kUntouched = 0xFF123456;

// pixman places its samples to 1/128 of a pixel each way and drops the remainder of the mix. On
// noise, where neighbouring channels differ by up to 255, that moves a channel by up to 255 / 128
// per axis and 1 for the dropped remainder. It also steps from pixel to pixel by the scale held
// to 1/65536 (rounded), so over a copy n pixels across a sample drifts by up to n / 131072 of a
// pixel. A sample half a pixel off moves a channel by up to 127.
double Tolerance(const RectF& destination) {
    return 2 * 255.0 / 128 + 1 + 255.0 * (destination.width + destination.height) / 131072;
}

std::unique_ptr<Surface> RandomOpaquePage(int width, int height) {
    auto page = Surface::Create(width, height, PixelFormat::PremultipliedArgb);
    std::mt19937 random(4242);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            page->ScanLine(y)[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
    }
    return page;
}

int Channel(std::uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xFF); }

// The window pixel at column x, row y by the definition: its centre mapped into the source,
// held within the centres of the source rectangle's outer pixels, the four pixels around it
// mixed in real numbers.
double Reference(const Surface& page, const RectF& d, const Rect& s, int x, int y, int c) {
    const double u =
        std::clamp(s.x + (x + 0.5 - d.x) * s.width / d.width - 0.5, 1.0 * s.x, s.Right() - 1.0);
    const double v =
        std::clamp(s.y + (y + 0.5 - d.y) * s.height / d.height - 0.5, 1.0 * s.y, s.Bottom() - 1.0);
    const int u0 = static_cast<int>(std::floor(u));
    const int v0 = static_cast<int>(std::floor(v));
    const int u1 = std::min(u0 + 1, s.Right() - 1);
    const int v1 = std::min(v0 + 1, s.Bottom() - 1);
    const double fu = u - u0;
    const double fv = v - v0;
    const auto at = [&](int px, int py) { return Channel(page.ScanLine(py)[px], c); };
    const double top = at(u0, v0) * (1 - fu) + at(u1, v0) * fu;
    const double bottom = at(u0, v1) * (1 - fu) + at(u1, v1) * fu;
    return top * (1 - fv) + bottom * fv;
}

struct PictureSize {
    int width;
    int height;
};

struct CopyCase {
    const char* label;
    RectF destination;
    Rect source;
    PictureSize page = {40, 30};
    PictureSize window = {200, 150};
};

// pixman takes no image 32767 pixels or more across; the copy must reach such pages all the same.
constexpr PictureSize kWidePage = {40000, 40};

const CopyCase kCopyCases[] = {
    {"Zoom100", {7, 9, 12, 10}, {5, 6, 12, 10}},
    {"Zoom250", {22.5f, 17.5f, 25, 30}, {9, 7, 10, 12}},
    {"Zoom37", {3.7f, 2.59f, 7.4f, 5.55f}, {10, 7, 20, 15}},
    {"Zoom3000", {-30, -15, 300, 150}, {1, 1, 10, 5}},
    {"PastTheWindowEdge", {180.25f, 140.5f, 40, 30}, {20, 10, 16, 12}},
    {"AWindowFullAt150", {0, 0, 1200, 900}, {0, 0, 800, 600}, {800, 600}, {1280, 960}},
    {"FarRightOfAWidePageAt100", {7, 9, 20, 10}, {39970, 20, 20, 10}, kWidePage},
    {"FarRightOfAWidePageAt250", {7, 9, 50, 25}, {39970, 20, 20, 10}, kWidePage},
    {"AWholeWidePageAt10", {2, 1, 4000, 4}, {0, 0, 40000, 40}, kWidePage, {4010, 8}},
};

class ZoomedCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ZoomedCopyTest, WritesEveryPixelWhoseCentreIsInsideAsTheBilinearDefinitionSays) {
    const CopyCase& c = GetParam();
    const auto page = RandomOpaquePage(c.page.width, c.page.height);
    auto window = Surface::Create(c.window.width, c.window.height, PixelFormat::PremultipliedArgb);
    for (int y = 0; y < c.window.height; ++y) {
        std::fill_n(window->ScanLine(y), c.window.width, kUntouched);
    }
    auto agent = DrawAgent::Create(window.get());
    ZoomedCopy copy;
    copy.Bind(agent.get(), page.get());
    copy.Draw(c.destination, c.source);
    EXPECT_EQ(agent->GetCompositingMode(), CompositingMode::SourceOver)
        << "the copy leaves the window agent's mode as it found it";
    const double tolerance = Tolerance(c.destination);
    int written = 0;
    for (int y = 0; y < c.window.height; ++y) {
        for (int x = 0; x < c.window.width; ++x) {
            const bool inside =
                x + 0.5 >= c.destination.x && x + 0.5 < c.destination.x + c.destination.width &&
                y + 0.5 >= c.destination.y && y + 0.5 < c.destination.y + c.destination.height;
            const std::uint32_t got = window->ScanLine(y)[x];
            if (!inside) {
                ASSERT_EQ(got, kUntouched) << "written outside at " << x << ", " << y;
                continue;
            }
            ++written;
            for (int channel = 0; channel < 4; ++channel) {
                ASSERT_NEAR(Channel(got, channel),
                            Reference(*page, c.destination, c.source, x, y, channel), tolerance)
                    << "channel " << channel << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(written, 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, ZoomedCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(ZoomedCopyEdgeTest, AtZoom100TheCopyIsExact) {
    const auto page = RandomOpaquePage(40, 30);
    auto window = Surface::Create(60, 50, PixelFormat::PremultipliedArgb);
    auto agent = DrawAgent::Create(window.get());
    ZoomedCopy copy;
    copy.Bind(agent.get(), page.get());
    copy.Draw(RectF{3, 4, 20, 10}, Rect{15, 12, 20, 10});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(window->ScanLine(4 + y)[3 + x], page->ScanLine(12 + y)[15 + x]);
        }
    }
}

std::vector<std::uint32_t> CopiedWindow(int bands, const Surface& page, const RectF& destination,
                                        const Rect& source) {
    auto window = Surface::Create(1920, 1080, PixelFormat::PremultipliedArgb);
    for (int y = 0; y < window->Height(); ++y) {
        std::fill_n(window->ScanLine(y), window->Width(), kUntouched);
    }
    auto agent = DrawAgent::Create(window.get());
    ZoomedCopy copy(bands);
    copy.Bind(agent.get(), &page);
    copy.Draw(destination, source);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < window->Height(); ++y) {
        pixels.insert(pixels.end(), window->ScanLine(y), window->ScanLine(y) + window->Width());
    }
    return pixels;
}

// A window-sized copy is made in bands on several threads; it must give the bytes of one copy
// made whole, at the band seams too.
TEST(ZoomedCopyEdgeTest, ACopyInBandsGivesTheBytesOfOneCopy) {
    const auto page = RandomOpaquePage(3000, 2200);
    struct BandedCase {
        const char* label;
        RectF destination;
        Rect source;
    };
    const BandedCase cases[] = {
        {"Zoom37", {-40.3f, 3.7f, 1110.0f, 814.0f}, {0, 0, 3000, 2200}},
        {"Zoom150", {12.5f, -7.25f, 2250.0f, 1500.0f}, {100, 50, 1500, 1000}},
        {"Zoom250", {-0.5f, 1.75f, 1925.0f, 1082.5f}, {300, 200, 770, 433}},
    };
    for (const BandedCase& c : cases) {
        const std::vector<std::uint32_t> whole = CopiedWindow(1, *page, c.destination, c.source);
        const std::vector<std::uint32_t> banded = CopiedWindow(4, *page, c.destination, c.source);
        const auto differs = std::mismatch(whole.begin(), whole.end(), banded.begin());
        ASSERT_TRUE(differs.first == whole.end())
            << c.label << ": first difference at window pixel "
            << (differs.first - whole.begin()) % 1920 << ", "
            << (differs.first - whole.begin()) / 1920;
        EXPECT_NE(std::count(whole.begin(), whole.end(), kUntouched),
                  static_cast<std::ptrdiff_t>(whole.size()))
            << c.label << ": nothing was copied";
    }
}

}  // namespace
}  // namespace tv
