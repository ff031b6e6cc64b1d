// JPEG files that would cost minutes to decode, or that decode with part of the picture made up,
// are refused like any file that cannot be decoded.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "ProgressiveJpeg.h"
#include "canvas/Canvas.h"
#include "pagefile/InputFile.h"
#include "pagefile/JpegCodec.h"
#include "raster/Surface.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

constexpr const char* kUnable = "Unable to open file";
constexpr int kSide = 64;
constexpr std::uint64_t kPixels = kSide * kSide;

struct Decoded {
    bool ok = false;
    std::string reason;
};

Decoded DecodeWithBudget(const TempDir& dir, const Bytes& bytes, std::uint64_t maxScanPixels) {
    const std::string path = dir.File("picture.jpg");
    WriteBytes(path, bytes);
    InputFile file;
    Decoded decoded;
    if (!file.Open(path)) {
        decoded.reason = file.Reason();
        return decoded;
    }
    decoded.ok = JpegCodec::Decode(file, decoded.reason, maxScanPixels) != nullptr;
    return decoded;
}

struct BudgetCase {
    const char* name;
    int scans;
    // The budget, in scans over the whole picture.
    std::uint64_t budgetScans;
    bool loads;
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class JpegWorkBound : public ::testing::TestWithParam<BudgetCase> {};

// A small file with a thousand scans over a large picture once took a minute to load, and one
// with a scan more took as long to be refused: the scan count alone bounds nothing when each
// scan is a pass over the picture. The bound is on scans times pixels, so a small picture shows
// it with a budget to match.
TEST_P(JpegWorkBound, RefusesFilesWhoseScansTimesPixelsExceedTheBudget) {
    TempDir dir;
    const Bytes bytes = ProgressiveJpeg::Make(kSide, kSide, 1, GetParam().scans);
    const Decoded decoded = DecodeWithBudget(dir, bytes, GetParam().budgetScans * kPixels);
    EXPECT_EQ(decoded.ok, GetParam().loads) << decoded.reason;
    EXPECT_EQ(decoded.reason, GetParam().loads ? "" : JpegCodec::kTooMuchWork);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, JpegWorkBound,
    ::testing::Values(BudgetCase{"WithinTheBudget", 300, 300, true},
                      BudgetCase{"OneScanOverTheBudget", 301, 300, false},
                      BudgetCase{"FarOverTheBudget", 700, 50, false},
                      // However large the picture, the scans an ordinary encoder writes pass.
                      BudgetCase{"TenScansAlwaysPass", 10, 0, true},
                      BudgetCase{"TheEleventhScanCounts", 11, 0, false}),
    CaseName());

TEST(JpegWorkBound, TheProgramsBudgetLetsAProgressiveFileOfManyScansLoad) {
    TempDir dir;
    const int scans = ProgressiveJpeg::MaxScans(1) - 1;
    const Bytes bytes = ProgressiveJpeg::Make(kSide, kSide, 1, scans);
    const Decoded decoded = DecodeWithBudget(dir, bytes, FileLimits::kMaxJpegScanPixels);
    EXPECT_TRUE(decoded.ok) << decoded.reason;
}

Texts LoadMessages(const TempDir& dir, const Bytes& bytes, bool* loaded) {
    const std::string path = dir.File("page.jpg");
    WriteBytes(path, bytes);
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(32, 16, 4, 5);
    *loaded = canvas.LoadPage(path);
    EXPECT_EQ(canvas.GetLayerCount(), 1u);
    return prompter.Texts();
}

TEST(JpegWorkBound, TooManyScansIsRefusedWithTheLoadsMessage) {
    TempDir dir;
    const Bytes bytes = ProgressiveJpeg::Make(kSide, kSide, 3, FileLimits::kMaxJpegScans + 1);
    EXPECT_EQ(DecodeWithBudget(dir, bytes, FileLimits::kMaxJpegScanPixels).reason,
              JpegCodec::kTooManyScans);
    bool loaded = true;
    EXPECT_EQ(LoadMessages(dir, bytes, &loaded), Texts{kUnable});
    EXPECT_FALSE(loaded);
}

Bytes BaselineJpeg(const TempDir& dir) {
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(kSide * 2, kSide, 4, 5);
    EXPECT_TRUE(canvas.AddLayer());
    FillOpaque(*canvas.GetLayer(0)->GetPicture(), 5);
    const std::string path = dir.File("sound.jpg");
    EXPECT_TRUE(canvas.SavePage(path, SaveFormat::FlatJpeg));
    return ReadBytes(path);
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The entropy-coded data of the first scan: from the end of its header to the next marker that
// is neither a stuffed byte nor a restart.
Span FirstScanData(const Bytes& bytes) {
    Span span;
    for (std::size_t i = 0; i + 3 < bytes.size() && span.begin == 0; ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) {
            span.begin = i + 2 + (std::size_t{bytes[i + 2]} << 8 | bytes[i + 3]);
        }
    }
    span.end = span.begin;
    while (span.end + 1 < bytes.size() &&
           !(bytes[span.end] == 0xFF && bytes[span.end + 1] != 0 &&
             (bytes[span.end + 1] < 0xD0 || bytes[span.end + 1] > 0xD7))) {
        ++span.end;
    }
    return span;
}

// The data of the first scan cut at the fraction, and the end marker put right after it.
Bytes CutWithEndMarker(const Bytes& whole, double fraction) {
    const Span data = FirstScanData(whole);
    const auto keep = data.begin + static_cast<std::size_t>(
                                       static_cast<double>(data.end - data.begin) * fraction);
    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(keep));
    if (cut.back() == 0xFF) {
        cut.pop_back();
    }
    cut.insert(cut.end(), {0xFF, 0xD9});
    return cut;
}

struct DamageCase {
    const char* name;
    bool progressive;
    double fraction;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class JpegDamage : public ::testing::TestWithParam<DamageCase> {};

// Cut data that still ends in an end marker once loaded with no message, the missing part grey.
// The cut is in the first scan, the only one of a baseline file.
TEST_P(JpegDamage, DataCutBeforeTheEndMarkerIsRefused) {
    TempDir dir;
    const Bytes whole = GetParam().progressive ? ProgressiveJpeg::Make(kSide * 2, kSide, 3,
                                                                       ProgressiveJpeg::MaxScans(1))
                                               : BaselineJpeg(dir);
    bool loaded = false;
    ASSERT_EQ(LoadMessages(dir, whole, &loaded), Texts{});
    ASSERT_TRUE(loaded) << "the whole file is sound";

    EXPECT_EQ(LoadMessages(dir, CutWithEndMarker(whole, GetParam().fraction), &loaded),
              Texts{kUnable});
    EXPECT_FALSE(loaded);
}

INSTANTIATE_TEST_SUITE_P(Cuts, JpegDamage,
                         ::testing::Values(DamageCase{"BaselineAQuarter", false, 0.25},
                                           DamageCase{"BaselineHalf", false, 0.5},
                                           DamageCase{"BaselineThreeQuarters", false, 0.75},
                                           DamageCase{"ProgressiveFirstScanHalf", true, 0.5}),
                         CaseName());

}  // namespace
}  // namespace tv
