#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "SimdLevelScope.h"
#include "raster/BlendKernels.h"
#include "raster/DiscArea.h"

namespace tv {
namespace {

// The kernels one by one, on random input of every length up to a few vectors, so that every
// tail and every whole-vector path runs.
class KernelTest : public ::testing::Test {
protected:
    template <typename Run>
    void ExpectSameForEveryLevel(Run run) {
        for (const SimdLevel level : SupportedLevels()) {
            ASSERT_TRUE(SelectSimdLevel(level));
            for (int n = 0; n <= 41; ++n) {
                std::mt19937 scalarRandom(static_cast<unsigned>(n) * 131 + 7);
                std::mt19937 levelRandom(static_cast<unsigned>(n) * 131 + 7);
                const std::string scalar = run(ScalarKernels(), n, scalarRandom);
                const std::string other = run(ActiveKernels(), n, levelRandom);
                ASSERT_EQ(scalar, other) << LevelName(level) << ", n = " << n;
            }
        }
    }

    template <typename T>
    static std::string Raw(const std::vector<T>& values) {
        return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }

    static std::vector<std::uint32_t> Pixels(std::mt19937& random, int n) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(n) + 1);
        for (std::uint32_t& p : pixels) {
            p = RandomPixel(random, PixelFormat::PremultipliedArgb);
        }
        return pixels;
    }

    SimdLevelScope m_restore;
};

TEST_F(KernelTest, FillOver) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        const Color color = static_cast<Color>(random());
        k.fillOver(pixels.data(), n, MakeFillColor(color, static_cast<int>(random() % 256)));
        return Raw(pixels);
    });
}

TEST_F(KernelTest, MaskOver) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        std::vector<std::int16_t> weights(static_cast<std::size_t>(n) + 1);
        for (std::int16_t& w : weights) {
            const int kind = static_cast<int>(random() % 4);
            w = static_cast<std::int16_t>(kind == 0 ? 0 : kind == 1 ? 32767 : random() % 32768);
        }
        k.maskOver(pixels.data(), n, weights.data(), MakeMaskColor(static_cast<Color>(random())));
        return Raw(pixels);
    });
}

TEST_F(KernelTest, ImageOver) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        auto source = Pixels(random, n);
        // Runs of transparent and of opaque source pixels take the kernels' shortcuts.
        const int run = static_cast<int>(random() % 3);
        for (int i = 0; i < n && run > 0; ++i) {
            source[i] = run == 1 ? 0 : (source[i] | 0xFF000000u);
        }
        k.imageOver(pixels.data(), source.data(), n);
        return Raw(pixels);
    });
}

// Under is over with the roles swapped, on every level, with runs of clear and opaque pixels on
// either side for the shortcuts.
TEST_F(KernelTest, ImageUnderIsTheSourceCopiedAndThePixelsDrawnOverIt) {
    for (const SimdLevel level : SupportedLevels()) {
        ASSERT_TRUE(SelectSimdLevel(level));
        for (int n = 0; n <= 41; ++n) {
            std::mt19937 random(static_cast<unsigned>(n) * 97 + 3);
            auto pixels = Pixels(random, n);
            auto source = Pixels(random, n);
            for (auto* side : {&pixels, &source}) {
                const int run = static_cast<int>(random() % 3);
                const int from = n == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n));
                for (int i = from; i < n && run > 0; ++i) {
                    (*side)[i] = run == 1 ? 0 : ((*side)[i] | 0xFF000000u);
                }
            }
            auto expected = source;
            ScalarKernels().imageOver(expected.data(), pixels.data(), n);
            expected[n] = pixels[n];
            ActiveKernels().imageUnder(pixels.data(), source.data(), n);
            ASSERT_EQ(Raw(expected), Raw(pixels)) << LevelName(level) << ", n = " << n;
        }
    }
}

TEST_F(KernelTest, LowerAlpha) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, n);
        // Now and then a run that goes whole, which the kernels clear without working it out.
        const int alpha = static_cast<int>(random() % 256);
        if (random() % 3 == 0) {
            for (std::uint32_t& p : pixels) {
                p = Premultiply((p & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24);
            }
        }
        k.lowerAlpha(pixels.data(), n, alpha);
        return Raw(pixels);
    });
}

// The eraser's rule on straight words, as the box used to be erased: the stored pixel converted
// to straight, alpha << 24 subtracted from the word when the word exceeds it and 0 otherwise, and
// the result stored premultiplied again.
std::uint32_t ErasedThroughStraight(std::uint32_t stored, int alpha) {
    const std::uint32_t straight = Unpremultiply(stored);
    const std::uint32_t lowered = static_cast<std::uint32_t>(alpha) << 24;
    return Premultiply(straight > lowered ? straight - lowered : 0);
}

// Every stored alpha with every channel value, valid premultiplied or not, in each of the three
// colour bytes, under every dab alpha.
TEST_F(KernelTest, LowerAlphaGivesTheStraightRulesBytesForEveryPixel) {
    std::vector<std::uint32_t> everyPixel(256 * 256);
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            everyPixel[alpha * 256 + c] = alpha << 24 | c << 16 | (c ^ 0x5Au) << 8 | (255 - c);
        }
    }
    for (const SimdLevel level : SupportedLevels()) {
        ASSERT_TRUE(SelectSimdLevel(level));
        for (int dabAlpha = 0; dabAlpha < 256; ++dabAlpha) {
            std::vector<std::uint32_t> pixels = everyPixel;
            ActiveKernels().lowerAlpha(pixels.data(), static_cast<int>(pixels.size()), dabAlpha);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                ASSERT_EQ(pixels[i], ErasedThroughStraight(everyPixel[i], dabAlpha))
                    << LevelName(level) << ", dab alpha " << dabAlpha << ", pixel " << std::hex
                    << everyPixel[i];
            }
        }
    }
}

// Source-over of one colour at opacity a, byte by byte as written in the kernels' contract: t =
// channel * a + destination * (255 - a), with 255 for the alpha byte, divided by 255 and rounded
// to nearest (t / 255 never ends in exactly one half).
std::uint32_t SolidFillFormula(std::uint32_t destination, Color color, int a) {
    const int channels[4] = {BlueOf(color), GreenOf(color), RedOf(color), 255};
    std::uint32_t result = 0;
    for (int byte = 0; byte < 4; ++byte) {
        const int d = static_cast<int>(destination >> (8 * byte) & 0xFF);
        const int t = channels[byte] * a + d * (255 - a);
        const int rounded = (2 * t + 255) / (2 * 255);
        result |= static_cast<std::uint32_t>(rounded) << (8 * byte);
    }
    return result;
}

// The sameness of the levels cannot see a bias every level shares; this checks each against the
// formula. Every byte value in every byte of the destination, under every opacity and colours
// from black to white, through fillOver and through blendRows' solid range (the path of a dab's
// inner pixels); 259 pixels, so that whole vectors and a tail both run.
TEST_F(KernelTest, SolidFillIsTheRoundedFormulaOnEveryLevel) {
    std::vector<std::uint32_t> destination(259);
    for (std::uint32_t i = 0; i < destination.size(); ++i) {
        const std::uint32_t v = i & 0xFF;
        destination[i] = v | (255 - v) << 8 | ((v * 7 + 3) & 0xFF) << 16 | (v ^ 0xA5u) << 24;
    }
    const Color colors[] = {0x00000000u, 0xFFFFFFFFu, 0xFF1E8CDCu, 0x80FF0001u, 0x12345678u};
    for (const SimdLevel level : SupportedLevels()) {
        ASSERT_TRUE(SelectSimdLevel(level));
        const BlendKernels& kernels = ActiveKernels();
        for (const Color color : colors) {
            for (int a = 0; a <= 255; ++a) {
                std::vector<std::uint32_t> filled = destination;
                kernels.fillOver(filled.data(), static_cast<int>(filled.size()),
                                 MakeFillColor(color, a));
                std::vector<std::uint32_t> blended = destination;
                const RowBlend solid = {blended.data(),
                                        nullptr,
                                        nullptr,
                                        0,
                                        0,
                                        0,
                                        static_cast<int>(blended.size()),
                                        0,
                                        0};
                kernels.blendRows(&solid, 1, MakeFillColor(color, a), MakeMaskColor(color));
                for (std::size_t i = 0; i < destination.size(); ++i) {
                    const std::uint32_t want = SolidFillFormula(destination[i], color, a);
                    ASSERT_EQ(filled[i], want)
                        << LevelName(level) << " fillOver, colour " << std::hex << color
                        << ", destination " << destination[i] << std::dec << ", opacity " << a;
                    ASSERT_EQ(blended[i], want)
                        << LevelName(level) << " blendRows, colour " << std::hex << color
                        << ", destination " << destination[i] << std::dec << ", opacity " << a;
                }
            }
        }
    }
}

TEST_F(KernelTest, BilinearRow) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        const auto row0 = Pixels(random, 20);
        const auto row1 = Pixels(random, 20);
        std::vector<std::int32_t> column0(static_cast<std::size_t>(n) + 1);
        std::vector<std::int32_t> column1(column0.size());
        std::vector<std::int16_t> weights(column0.size());
        for (std::size_t i = 0; i < column0.size(); ++i) {
            column0[i] = static_cast<std::int32_t>(random() % 20);
            column1[i] = std::min(column0[i] + 1, 19);
            weights[i] = static_cast<std::int16_t>(random() % 32768);
        }
        std::vector<std::uint32_t> out(column0.size());
        const BilinearRow row = {row0.data(),    row1.data(),    static_cast<int>(random() % 32768),
                                 column0.data(), column1.data(), weights.data()};
        k.bilinearRow(out.data(), n, row);
        return Raw(out);
    });
}

TEST_F(KernelTest, HalfDiscAreas) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        std::vector<double> u(static_cast<std::size_t>(n) + 1);
        const double special[] = {-1, 1, 0, -0.0, 0.5, -0.5, 0.5000000001, -0.4999999999};
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = i % 3 == 0 ? special[random() % 8]
                              : std::uniform_real_distribution<double>(-1, 1)(random);
        }
        std::vector<double> area(u.size());
        k.halfDiscAreas(u.data(), area.data(), n);
        return Raw(area);
    });
}

TEST_F(KernelTest, HalfDiscAreaIsTheIntegralOfTheHalfChord) {
    for (int i = 0; i <= 2000; ++i) {
        const double u = -1 + i / 1000.0;
        const double exact =
            0.5 * (u * std::sqrt(std::max(0.0, 1 - u * u)) + std::asin(u)) + std::numbers::pi / 4;
        ASSERT_NEAR(HalfDiscAreaLeftOf(u), exact, 1e-14) << u;
    }
}

DiscChordLine RandomLine(std::mt19937& random) {
    DiscChordLine line;
    line.v = std::uniform_real_distribution<double>(-1, 1)(random);
    line.halfChord = std::sqrt((1 - line.v) * (1 + line.v));
    line.areaAtRight = HalfDiscAreaLeftOf(line.halfChord);
    line.areaAtLeft = std::numbers::pi / 2 - line.areaAtRight;
    line.capFactor = line.v > 0 ? 2 : 0;
    return line;
}

TEST_F(KernelTest, DiscAreasUpTo) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        std::vector<double> u(static_cast<std::size_t>(n) + 1);
        std::vector<double> area(u.size());
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = std::uniform_real_distribution<double>(-1, 1)(random);
            area[i] = HalfDiscAreaLeftOf(u[i]);
        }
        std::vector<double> out(u.size());
        const DiscChordLine line = RandomLine(random);
        k.discAreasUpTo(u.data(), area.data(), n, line, out.data());
        return Raw(out);
    });
}

TEST_F(KernelTest, DiscAreaUpToIsTheAreaOfTheQuadrant) {
    // F(u, v) against a direct numerical integral of the disc left of u and above v.
    std::mt19937 random(113);
    for (int trial = 0; trial < 200; ++trial) {
        const DiscChordLine line = RandomLine(random);
        const double u = std::uniform_real_distribution<double>(-1, 1)(random);
        double integral = 0;
        constexpr int kSteps = 200000;
        for (int k = 0; k < kSteps; ++k) {
            const double s = -1 + (u + 1) * (k + 0.5) / kSteps;
            const double half = std::sqrt(1 - s * s);
            integral += std::max(0.0, std::min(line.v, half) + half);
        }
        integral *= (u + 1) / kSteps;
        ASSERT_NEAR(DiscAreaUpTo(u, HalfDiscAreaLeftOf(u), line), integral, 1e-6)
            << "u " << u << " v " << line.v;
    }
}

TEST_F(KernelTest, AreaWeights) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        std::vector<double> above(static_cast<std::size_t>(n) + 1);
        std::vector<double> below(above.size());
        double a = 0;
        double b = 0;
        for (std::size_t i = 0; i < above.size(); ++i) {
            a += std::uniform_real_distribution<double>(0, 0.01)(random);
            b += std::uniform_real_distribution<double>(0, 0.02)(random);
            above[i] = a;
            below[i] = a + b;
        }
        std::vector<std::int16_t> out(above.size());
        k.areaWeights(above.data(), below.data(), n, 1e6, out.data());
        return Raw(out);
    });
}

TEST_F(KernelTest, BlendRows) {
    ExpectSameForEveryLevel([](const BlendKernels& k, int n, std::mt19937& random) {
        auto pixels = Pixels(random, 3 * n + 8);
        std::vector<std::int16_t> weights(static_cast<std::size_t>(n) + 8);
        for (std::int16_t& w : weights) {
            w = static_cast<std::int16_t>(random() % 32768);
        }
        const Color color = static_cast<Color>(random());
        // Mask, solid and tail ranges of n each, the tail overlapping the solid one by a pixel.
        const int tail = std::max(0, 2 * n - 1);
        const RowBlend row = {pixels.data(), weights.data(), weights.data() + 1, 0, n, n, 2 * n,
                              tail,          tail + n};
        k.blendRows(&row, 1, MakeFillColor(color, AlphaOf(color)), MakeMaskColor(color));
        return Raw(pixels);
    });
}

}  // namespace
}  // namespace tv
