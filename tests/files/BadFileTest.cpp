/*
 * Builds damaged or unusual picture files byte by byte, loads them through `Canvas::LoadPage`, and
 * checks the result, the messages shown and the page left behind. The helpers at the top return
 * whole files as byte vectors, most of them assembled by TiffBuilder, and a table pairs such files
 * with their expected outcome for one shared test body. The separate tests below go further: they
 * save the page after a failed or odd load, read it back, compare pixels, or damage files that
 * Canvas itself wrote. Each test works in its own TempDir, and each load gets a fresh prompter and
 * canvas, so messages and layers never carry over from one file to the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "TiffBuilder.h"
#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

using Bytes = std::vector<unsigned char>;
using Texts = std::vector<std::string>;

// This message belongs to paths that are not readable regular files, such as a missing file, a
// folder or a pipe. A regular file whose content is refused gives kUnable instead. The tests
// compare these texts exactly, so a change of wording in the loader must be repeated here.
constexpr const char* kLoadFailed = "Load image failed.";
constexpr const char* kUnable = "Unable to open file";
constexpr const char* kNoCount = "Loading images without number of layer attribute.";
constexpr const char* kImagesFailed = "Failed to load layer images.";
constexpr const char* kLabelFailed = "Failed to load layer label.";
constexpr const char* kAddFailed = "Add layer failed.";
// Passed to every `Init` that loads a file here. It must stay above the largest layer count the
// other cases expect, because the file with 100,000 pages is meant to be the one that runs into
// it.
constexpr unsigned kCapacity = 8;
// Sits on the first page and says how many leading pages are layer pictures; the pages after them
// are labels. With a count of 3 over 4 pages, pages 0 to 2 are layers and page 3 is the label of
// layer 0.
constexpr std::uint16_t kLayerCountTag = 1825;

// All four channels get the same value, so alpha equals the grey: a value of 40 gives pixels of
// 40, 40, 40 at alpha 40. Tests that compare colours must allow for that transparency.
Bytes Pixels(std::size_t count, unsigned char value) { return Bytes(count * 4, value); }

// A TIFF of plain RGBA pages of the given sizes, each with its own strip.
TiffBuilder PagesOf(const std::vector<std::pair<int, int>>& sizes) {
    // Page i is filled with 40 * i + 40, giving 40, 80, 120 and 160 for the first four, so a test
    // can tell from a pixel which page a layer came from. The value is cut to a byte and wraps
    // from the seventh page on (280 becomes 24).
    TiffBuilder builder;
    std::vector<std::uint32_t> strips;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        strips.push_back(
            builder.AddData(Pixels(static_cast<std::size_t>(sizes[i].first) * sizes[i].second,
                                   static_cast<unsigned char>(40 * i + 40))));
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Uncompressed RGBA takes four bytes a pixel, so a 4 x 3 page has a strip of 48 bytes.
        const auto bytes = static_cast<std::uint32_t>(sizes[i].first * sizes[i].second * 4);
        builder.AddRgbaPage(static_cast<std::uint32_t>(sizes[i].first),
                            static_cast<std::uint32_t>(sizes[i].second), strips[i], bytes);
    }
    return builder;
}

Bytes WithTag(std::uint16_t type, std::uint32_t count, const Bytes& value, int pages = 2) {
    // The pages themselves are sound and equal in size, so whatever the load reports comes from
    // the tag alone. Type, count and value are written as given and need not agree with each
    // other.
    TiffBuilder builder = PagesOf(std::vector<std::pair<int, int>>(pages, {4, 3}));
    builder.AddEntry(0, kLayerCountTag, type, count, value);
    return builder.Build();
}

Bytes OnePage(std::uint32_t width, std::uint32_t height, std::uint32_t stripOffset,
              std::uint32_t stripBytes, std::uint16_t compression = 1) {
    // Only 64 bytes of pixels are stored, whatever size the page claims. Callers pass 8 as the
    // strip offset, directly behind the 8-byte TIFF header, and 16 as the byte count, which is
    // exactly what a 2 x 2 page needs. A case then spoils one of these values at a time.
    TiffBuilder builder;
    builder.AddData(Pixels(16, 99));
    builder.AddRgbaPage(width, height, stripOffset, stripBytes, compression);
    return builder.Build();
}

Bytes GarbageLzw() {
    TiffBuilder builder;
    Bytes garbage;
    TestRandom random(77);
    for (int i = 0; i < 64; ++i) {
        // TIFF's LZW codes start 9 bits wide with the high bit first, so a set top bit makes the
        // first code 256 or more, which is not a literal byte. The fixed seed above keeps the
        // garbage the same in every run.
        garbage.push_back(static_cast<unsigned char>(random.Next() | 0x80));
    }
    const std::uint32_t strip = builder.AddData(garbage);
    builder.AddRgbaPage(4, 4, strip, 64, 5);
    return builder.Build();
}

Bytes Looping(bool toItself) {
    TiffBuilder builder = PagesOf({{4, 3}, {4, 3}});
    // Either page 1 links back to page 0, or page 0 links to itself, which cuts page 1 off. The
    // table expects 2 layers and 1 layer: each page that can be reached is loaded once and the
    // walk ends there.
    builder.LinkTo(toItself ? 0 : 1, 0);
    return builder.Build();
}

// Under 1 MB, yet its tags ask for gigabytes: each one claims the same half megabyte.
Bytes OverlappingTags() {
    TiffBuilder builder;
    const std::uint32_t shared = builder.AddData(Bytes(500000, 7));
    const int page = builder.AddRgbaPage(4, 3, shared, 48);
    for (std::uint16_t tag = 0; tag < 900; ++tag) {
        // Every entry points at the same stored block, so 900 entries of 500,000 bytes claim
        // 450,000,000 bytes while the file stores the block once. The page's own strip lies in
        // that block too, so its 48 bytes of pixels are present and the tags are the only oddity.
        builder.AddRawEntry(page, static_cast<std::uint16_t>(40000 + tag), TiffBuilder::kUndefined,
                            500000, shared);
    }
    return builder.Build();
}

Bytes ThousandsOfTags() {
    TiffBuilder builder;
    const std::uint32_t strip = builder.AddData(Pixels(12, 1));
    const int page = builder.AddRgbaPage(4, 3, strip, 48);
    // The tags run from 40000 to 44999, so they stay within 16 bits and none repeats. The page is
    // otherwise a plain 4 x 3 picture, yet the table expects it to be refused at the open.
    for (int tag = 0; tag < 5000; ++tag) {
        builder.AddShort(page, static_cast<std::uint16_t>(40000 + tag), 1);
    }
    return builder.Build();
}

// 100 000 one-pixel pages that share one strip.
Bytes HundredThousandPages() {
    TiffBuilder builder;
    const std::uint32_t strip = builder.AddData(Pixels(1, 200));
    // Four 16-bit values of 8, one for each channel. At 8 bytes they do not fit in the 4-byte
    // value field of a directory entry, so they are stored once and all the pages point at them,
    // which keeps each page small.
    const std::uint32_t bits = builder.AddData({8, 0, 8, 0, 8, 0, 8, 0});
    for (int i = 0; i < 100000; ++i) {
        // The directory is put together by hand so that the pages can share the bit depths as well
        // as the strip. Tags go in by rising number, the order TIFF asks for, and the compression
        // entry is left out because its default is uncompressed.
        const int page = builder.AddDirectory();
        builder.AddLong(page, 256, 1);
        builder.AddLong(page, 257, 1);
        builder.AddRawEntry(page, 258, TiffBuilder::kShort, 4, bits);
        builder.AddShort(page, 262, 2);
        builder.AddLong(page, 273, strip);
        builder.AddShort(page, 277, 4);
        builder.AddLong(page, 279, 4);
        builder.AddShort(page, 338, 2);
    }
    return builder.Build();
}

Bytes Header(std::initializer_list<unsigned char> bytes) { return Bytes(bytes); }

Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
          std::size_t pixelBytes) {
    // The 14-byte file header. Its last field says that the pixels start at byte 54, which is
    // these 14 bytes plus the 40 of the info header that follows.
    Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    // Appends the low `size` bytes of the value, lowest byte first, as BMP stores numbers. A width
    // of -4 becomes 0xFFFFFFFC and is written as FC FF FF FF.
    const auto put = [&file](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            file.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(bits, 2);
    put(compression, 4);
    // Five zero fields fill the info header up to the 40 bytes it declares: 20 bytes are written
    // before this loop and 20 in it.
    for (int i = 0; i < 5; ++i) {
        put(0, 4);
    }
    // The amount of pixel data does not depend on the declared size, so a case can fall short on
    // purpose: 100 x 100 at 24 bits needs 30,000 bytes, and BmpPixelsCutShort gets 500.
    file.resize(file.size() + pixelBytes, 0x55);
    return file;
}

// One file and what loading it must give. The bytes come from a function, so a large file is built
// only when its own case runs. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct BadCase {
    const char* name;
    std::function<Bytes()> make;
    bool result;
    // The complete list in the order shown; a missing, extra or reordered message fails the case.
    Texts messages;
    // Layers left after the load, whether or not it succeeded. A refused file still leaves one.
    unsigned layers;
};

class BadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFile, FailsCleanlyWithItsMessage) {
    const BadCase& param = GetParam();
    TempDir dir;
    // The name has no extension, so it gives the loader no hint of the format.
    const std::string path = dir.File("bad");
    WriteBytes(path, param.make());
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 48, kCapacity, 5);
    EXPECT_EQ(canvas.LoadPage(path), param.result);
    EXPECT_EQ(prompter.Texts(), param.messages);
    EXPECT_EQ(canvas.GetLayerCount(), param.layers);
    // Holds for failed loads too: the layers may have changed either way, so the composite must be
    // built again.
    EXPECT_TRUE(canvas.IsCompositeStale());
    // Whatever number of layers survived, their pictures must match the page's width. A load that
    // stops halfway must not leave layers of one size on a page of another.
    for (int i = 0; i < static_cast<int>(canvas.GetLayerCount()); ++i) {
        EXPECT_EQ(canvas.GetLayer(i)->GetPicture()->Width(),
                  static_cast<int>(canvas.GetPageWidth()));
    }
}

// The outcome for content that cannot be opened as a picture at all: one message, and in the table
// always a false result with one layer left.
const Texts kRefused = {kUnable};

// The messages show how far a load got. kUnable alone means it stopped at the open. kNoCount first
// means the file opened but had no usable layer count, so a later message concerns its pages. In
// TagThreeOverFourPages three layers load but only one label page is left for them, hence two
// label messages.
INSTANTIATE_TEST_SUITE_P(
    Corpus, BadFile,
    ::testing::Values(
        BadCase{"EmptyFile", [] { return Bytes{}; }, false, kRefused, 1},
        BadCase{"TruncatedTiffHeader",
                [] {
                    // Byte order and version only; the four bytes that should give the first
                    // directory's offset are absent.
                    return Header({'I', 'I', 42, 0});
                },
                false, kRefused, 1},
        BadCase{"FirstDirectoryPastTheEnd",
                [] {
                    // The offset bytes 0, 1, 0, 0 read as 256, while the file is 8 bytes long.
                    return Header({'I', 'I', 42, 0, 0, 1, 0, 0});
                },
                false, kRefused, 1},
        BadCase{"BigTiffHeaderOnly",
                [] {
                    // A complete 16-byte BigTIFF header whose first directory is placed at byte
                    // 16, exactly where the file ends.
                    return Header({'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0});
                },
                false, kRefused, 1},
        BadCase{"ZeroWidth", [] { return OnePage(0, 4, 8, 16); }, false, kRefused, 1},
        BadCase{"FourBillionWidth", [] { return OnePage(0xFFFFFFF0u, 1, 8, 16); }, false, kRefused,
                1},
        BadCase{"FourBillionHeight", [] { return OnePage(1, 0xFFFFFFFFu, 8, 16); }, false, kRefused,
                1},
        BadCase{"MorePixelsThanAnyMemory", [] { return OnePage(0x7FFFFFFFu, 0x7FFFFFFFu, 8, 16); },
                false, kRefused, 1},
        // Fits in memory, but 16 stored bytes cannot hold the 1.6 GB it claims: refused before
        // the picture is made.
        BadCase{"FarMorePixelsThanData",
                [] { return OnePage(20000, 20000, 8, 16); },
                false,
                {kNoCount, kImagesFailed},
                1},
        BadCase{"StripPastTheEnd",
                [] { return OnePage(2, 2, 100000, 16); },
                false,
                {kNoCount, kImagesFailed},
                1},
        // libtiff sees that the byte count is bogus and works it out from the page size.
        BadCase{"StripLongerThanTheFile",
                [] { return OnePage(2, 2, 8, 0x7FFFFFFF); },
                true,
                {kNoCount},
                1},
        BadCase{"UnknownCompression",
                [] { return OnePage(2, 2, 8, 16, 12345); },
                false,
                {kNoCount, kImagesFailed},
                1},
        BadCase{"GarbageLzwStrip", GarbageLzw, false, {kNoCount, kImagesFailed}, 1},
        BadCase{"DirectoryLoop", [] { return Looping(false); }, true, {kNoCount}, 2},
        BadCase{"DirectoryPointingAtItself", [] { return Looping(true); }, true, {kNoCount}, 1},
        BadCase{"OverlappingTagsAskingForGigabytes", OverlappingTags, false, kRefused, 1},
        BadCase{"ThousandsOfTags", ThousandsOfTags, false, kRefused, 1},
        BadCase{
            "HundredThousandPages", HundredThousandPages, false, {kNoCount, kAddFailed}, kCapacity},
        BadCase{"TagNegativeIsTakenAsNoTag",
                [] { return WithTag(TiffBuilder::kSlong, 1, TiffBuilder::Le32(0xFFFFFFFBu)); },
                true,
                {kNoCount},
                2},
        BadCase{"TagAboveSignedRangeIsTakenAsNoTag",
                [] { return WithTag(TiffBuilder::kLong, 1, TiffBuilder::Le32(0x80000000u)); },
                true,
                {kNoCount},
                2},
        BadCase{"TagZeroIsTakenAsNoTag",
                [] { return WithTag(TiffBuilder::kLong, 1, TiffBuilder::Le32(0)); },
                true,
                {kNoCount},
                2},
        BadCase{"TagHugeOverTwoPages",
                [] { return WithTag(TiffBuilder::kLong, 1, TiffBuilder::Le32(2147483647u)); },
                false,
                {kLabelFailed, kLabelFailed, kImagesFailed},
                2},
        BadCase{"TagThreeOverFourPages",
                [] { return WithTag(TiffBuilder::kLong, 1, TiffBuilder::Le32(3), 4); },
                false,
                {kLabelFailed, kLabelFailed},
                3},
        BadCase{"TagOfWrongType",
                [] { return WithTag(TiffBuilder::kShort, 1, TiffBuilder::Le16(1)); },
                true,
                {kNoCount},
                2},
        BadCase{"TagOfWrongCount",
                [] {
                    // Two values of 1 each. The number alone would be a valid layer count, so the
                    // case shows that a count of two values is enough for the tag to be ignored.
                    return WithTag(TiffBuilder::kLong, 2, Bytes{1, 0, 0, 0, 1, 0, 0, 0});
                },
                true,
                {kNoCount},
                2},
        BadCase{"PngSignatureOnly",
                [] {
                    // The full 8-byte signature with no chunk behind it, so the format is
                    // recognisable but there is no image size to read.
                    return Header({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
                },
                false, kRefused, 1},
        BadCase{"JpegMarkerOnly",
                [] {
                    // A start-of-image marker, then a segment that declares a length of 16 and
                    // ends there.
                    return Header({0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
                },
                false, kRefused, 1},
        BadCase{"BmpHugeWidth", [] { return Bmp(0x7FFFFFFF, 1, 24, 0, 64); }, false, kRefused, 1},
        BadCase{"BmpNegativeWidth", [] { return Bmp(-4, 4, 24, 0, 64); }, false, kRefused, 1},
        BadCase{"BmpSmallestNegativeHeight", [] { return Bmp(4, -2147483647 - 1, 24, 0, 64); },
                false, kRefused, 1},
        BadCase{"BmpRunLengthEncoded", [] { return Bmp(4, 4, 8, 1, 64); }, false, kRefused, 1},
        BadCase{"BmpPixelsCutShort", [] { return Bmp(100, 100, 24, 0, 500); }, false, kRefused, 1},
        BadCase{"BmpOddBitDepth", [] { return Bmp(4, 4, 7, 0, 64); }, false, kRefused, 1},
        BadCase{"Gif",
                [] {
                    return Header({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
                },
                false, kRefused, 1},
        BadCase{"Text",
                [] {
                    return Header({'h', 'e', 'l', 'l', 'o', '\n'});
                },
                false, kRefused, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(BadFileTest, MissingFileDirectoryOrPipeCannotBeLoaded) {
    TempDir dir;
    // Nobody writes to the pipe: opening it must not wait for a writer.
    const std::string pipe = dir.File("pipe.tif");
    // The pipe must exist before the loop. Without it the path would merely be missing, and the
    // case would repeat the first one.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {dir.File("missing.tif"), dir.Path().string(), pipe}) {
        ScriptedPrompter prompter;
        Canvas canvas(prompter);
        canvas.Init(64, 48, kCapacity, 5);
        EXPECT_FALSE(canvas.LoadPage(path)) << path;
        EXPECT_EQ(prompter.Texts(), Texts{kLoadFailed}) << path;
        EXPECT_EQ(canvas.GetLayerCount(), 1u) << path;
        // The page keeps the size given to `Init`, so a failed load has not touched it.
        EXPECT_EQ(canvas.GetPageWidth(), 64u) << path;
    }
}

// Whatever made the open fail, the page is left valid: one empty layer at the size it had before
// the open, which can be painted on and saved like any new page.
TEST(BadFileTest, FailedOpenLeavesOneEmptyLayerThatSaves) {
    TempDir dir;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"first-page-undecodable.tif",
         [] {
             // The same undecodable page as the next case, but with a valid layer count of 1. The
             // pair covers a decoding failure both with and without the tag.
             TiffBuilder builder;
             builder.AddData(Pixels(16, 99));
             builder.AddRgbaPage(2, 2, 8, 16, 12345);
             builder.AddEntry(0, kLayerCountTag, TiffBuilder::kLong, 1, TiffBuilder::Le32(1));
             return builder.Build();
         }()},
        {"first-page-undecodable-untagged.tif", OnePage(2, 2, 8, 16, 12345)},
        {"picture.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"cut-short.png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name);
        WriteBytes(path, c.bytes);
        ScriptedPrompter prompter;
        Canvas canvas(prompter);
        canvas.Init(64, 48, kCapacity, 5);
        EXPECT_FALSE(canvas.LoadPage(path)) << c.name;
        ASSERT_EQ(canvas.GetLayerCount(), 1u) << c.name;
        EXPECT_EQ(canvas.GetPageWidth(), 64u) << c.name;
        EXPECT_EQ(canvas.GetPageHeight(), 48u) << c.name;
        const Surface& picture = *canvas.GetLayer(0)->GetPicture();
        EXPECT_EQ(picture.Width(), 64) << c.name;
        EXPECT_EQ(picture.Height(), 48) << c.name;
        // The last pixel of the 64 x 48 picture; 0 is fully transparent, so the layer is empty out
        // to its far corner.
        EXPECT_EQ(picture.ScanLine(47)[63], 0u) << c.name;
        // The middle of the 180 x 60 label, which must be opaque white as on a new layer.
        EXPECT_EQ(canvas.GetLayer(0)->GetLabel()->ScanLine(30)[90], MakeColor(255, 255, 255, 255))
            << c.name;

        const std::string saved = dir.File(std::string("saved-") + c.name + ".tif");
        ASSERT_TRUE(canvas.SavePage(saved, SaveFormat::Layered)) << c.name;
        ScriptedPrompter readerPrompter;
        Canvas reader(readerPrompter);
        // The reader starts at 10 x 10, so the width of 64 checked below can only have come from
        // the saved file.
        reader.Init(10, 10, kCapacity, 5);
        EXPECT_TRUE(reader.LoadPage(saved)) << c.name;
        EXPECT_EQ(reader.GetLayerCount(), 1u) << c.name;
        EXPECT_EQ(reader.GetPageWidth(), 64u) << c.name;
    }
}

// A count of 0 once loaded no layer: the page came up empty and a Save wrote that over the file's
// pages. Now every page is a layer, and saving the page back keeps every one of them.
TEST(BadFileTest, CountBelowOneLoadsEveryPageSoThatASaveKeepsThem) {
    TempDir dir;
    // Stored as a signed value, 0xFFFFFFFF is -1, so the loop covers a count of zero and a
    // negative one.
    for (const std::uint32_t count : {0u, 0xFFFFFFFFu}) {
        const std::string path = dir.File("page-" + std::to_string(count) + ".tif");
        WriteBytes(path, WithTag(TiffBuilder::kSlong, 1, TiffBuilder::Le32(count), 3));
        ScriptedPrompter prompter;
        Canvas canvas(prompter);
        canvas.Init(64, 48, kCapacity, 5);
        ASSERT_TRUE(canvas.LoadPage(path)) << count;
        EXPECT_EQ(prompter.Texts(), Texts{kNoCount}) << count;
        ASSERT_EQ(canvas.GetLayerCount(), 3u) << count;
        // Saves over the file just loaded. Had the load dropped pages, they would be lost here and
        // the second load would show it.
        ASSERT_TRUE(canvas.SavePage(path, SaveFormat::Layered)) << count;

        ScriptedPrompter againPrompter;
        Canvas again(againPrompter);
        again.Init(64, 48, kCapacity, 5);
        ASSERT_TRUE(again.LoadPage(path)) << count;
        // No kNoCount this time: the save has written a usable layer count.
        EXPECT_TRUE(againPrompter.Texts().empty()) << count;
        ASSERT_EQ(again.GetLayerCount(), 3u) << count;
        for (int i = 0; i < 3; ++i) {
            // The greys that PagesOf gave the pages: 40, 80 and 120. Pictures are held
            // premultiplied, so 40 at alpha 40 is stored as about 6. The pixel checked is the last
            // one of the 4 x 3 page.
            const auto grey = static_cast<std::uint8_t>(40 * i + 40);
            EXPECT_EQ(again.GetLayer(i)->GetPicture()->ScanLine(2)[3],
                      Premultiply(MakeColor(grey, grey, grey, grey)))
                << count << " layer " << i;
        }
    }
}

// The tag says 3 but the file has 4 pages: page 3 is layer 0's label, layers 1 and 2 keep white.
TEST(BadFileTest, TagOverTooFewPagesTakesTheLabelsThatAreThere) {
    TempDir dir;
    const std::string path = dir.File("short.tif");
    TiffBuilder builder = PagesOf({{4, 3}, {4, 3}, {4, 3}, {4, 3}});
    builder.AddLong(0, kLayerCountTag, 3);
    WriteBytes(path, builder.Build());
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 48, kCapacity, 5);
    // The load reports failure because two labels are missing, yet the three layers it read stay
    // on the page.
    EXPECT_FALSE(canvas.LoadPage(path));
    ASSERT_EQ(canvas.GetLayerCount(), 3u);
    // Page i holds the grey 40 (i + 1) with that alpha; page 3 goes over the label's white.
    const double alpha = 160 / 255.0;
    // Page 3 has grey 160 at alpha 160, so over white it gives 160 * 160 / 255 + 95, about 195.
    // The check below allows a difference of 1 for rounding in the blend.
    const long over = std::lround(160 * alpha + 255 * (1 - alpha));
    EXPECT_NEAR(RedOf(canvas.GetLayer(0)->GetLabel()->ScanLine(0)[0]), over, 1);
    EXPECT_EQ(canvas.GetLayer(1)->GetLabel()->ScanLine(0)[0], MakeColor(255, 255, 255, 255));
    EXPECT_EQ(canvas.GetLayer(2)->GetLabel()->ScanLine(0)[0], MakeColor(255, 255, 255, 255));
    EXPECT_EQ(canvas.GetLayer(2)->GetPicture()->ScanLine(0)[0],
              Premultiply(MakeColor(120, 120, 120, 120)));
}

// A label page larger than a label is clipped to its top-left 180 x 60 pixels.
TEST(BadFileTest, OversizeLabelPageIsClipped) {
    TempDir dir;
    const std::string path = dir.File("label.tif");
    TiffBuilder builder;
    const std::uint32_t picture = builder.AddData(Pixels(12, 255));
    Bytes label;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 400; ++x) {
            // Red is 10 inside the part that must be kept and 250 outside it. A label that was
            // scaled down or taken from another corner would bring in some 250 and fail the
            // comparison.
            const unsigned char red = x < 180 && y < 60 ? 10 : 250;
            label.insert(label.end(), {red, 20, 30, 255});
        }
    }
    const std::uint32_t labelStrip = builder.AddData(label);
    builder.AddRgbaPage(4, 3, picture, 48);
    builder.AddRgbaPage(400, 100, labelStrip, static_cast<std::uint32_t>(label.size()));
    builder.AddLong(0, kLayerCountTag, 1);
    WriteBytes(path, builder.Build());
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(64, 48, kCapacity, 5);
    ASSERT_TRUE(canvas.LoadPage(path));
    EXPECT_TRUE(prompter.Texts().empty());
    const Surface& loaded = *canvas.GetLayer(0)->GetLabel();
    ASSERT_EQ(loaded.Width(), 180);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 180; ++x) {
            // The label page is opaque, so laying it over white leaves its colours unchanged and
            // they can be compared exactly. `MakeColor` takes alpha first.
            ASSERT_EQ(loaded.ScanLine(y)[x], MakeColor(255, 10, 20, 30)) << x << ", " << y;
        }
    }
}

// Cut anywhere, a layered file never loads as a success and never crashes; damaged bytes give
// only the load's own messages.
TEST(BadFileTest, TruncatedAndCorruptedPageFilesFailCleanly) {
    TempDir dir;
    ScriptedPrompter writerPrompter;
    Canvas page(writerPrompter);
    page.Init(61, 37, kCapacity, 5);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(page.AddLayer());
        FillPremultiplied(*page.GetLayer(i)->GetPicture(), 3 + i);
    }
    const std::string path = dir.File("page.tif");
    ASSERT_TRUE(page.SavePage(path, SaveFormat::Layered));
    const Bytes whole = ReadBytes(path);
    // kLoadFailed is left out on purpose: the damaged file is always a regular file that exists,
    // so that message would be wrong here.
    const std::set<std::string> allowed = {kUnable, kNoCount, kImagesFailed, kLabelFailed,
                                           kAddFailed};
    const auto load = [&](const Bytes& bytes, const std::string& what) {
        WriteBytes(dir.File("damaged.tif"), bytes);
        ScriptedPrompter prompter;
        Canvas canvas(prompter);
        canvas.Init(64, 48, kCapacity, 5);
        const bool loaded = canvas.LoadPage(dir.File("damaged.tif"));
        for (const std::string& text : prompter.Texts()) {
            EXPECT_EQ(allowed.count(text), 1u) << what << ": " << text;
        }
        // The file holds two pictures and two labels. If damage makes the layer count unusable,
        // all four pages can turn into layers, but no more than that.
        EXPECT_LE(canvas.GetLayerCount(), 4u) << what;
        return loaded;
    };
    // Takes at most 40 cuts, starting with an empty file and never reaching the whole one. A file
    // of 10,000 bytes gives steps of 251 and cuts from 0 to 9,789.
    for (std::size_t cut = 0; cut < whole.size(); cut += whole.size() / 40 + 1) {
        EXPECT_FALSE(
            load(Bytes(whole.begin(), whole.begin() + cut), "cut at " + std::to_string(cut)));
    }
    TestRandom random(2024);
    for (int round = 0; round < 40; ++round) {
        Bytes damaged = whole;
        for (int flip = 0; flip < 8; ++flip) {
            // The XOR value runs from 1 to 255 and is never 0, so each flip changes its byte,
            // although two flips at the same place could cancel out.
            damaged[random.Below(static_cast<int>(damaged.size()))] ^=
                static_cast<unsigned char>(1 + random.Below(255));
        }
        // The result is ignored because flipped bytes may hit only pixel values, and such a file
        // can still load. What counts is the checks inside `load`.
        load(damaged, "round " + std::to_string(round));
    }
}

// Flat files cut short are refused as unreadable.
TEST(BadFileTest, TruncatedFlatFilesAreRefused) {
    TempDir dir;
    ScriptedPrompter writerPrompter;
    Canvas page(writerPrompter);
    page.Init(50, 40, kCapacity, 5);
    ASSERT_TRUE(page.AddLayer());
    FillPremultiplied(*page.GetLayer(0)->GetPicture(), 8);
    for (const SaveFormat format :
         {SaveFormat::FlatJpeg, SaveFormat::FlatBmp, SaveFormat::FlatPng}) {
        const std::string path = dir.File("flat" + std::to_string(static_cast<int>(format)));
        ASSERT_TRUE(page.SavePage(path, format));
        const Bytes whole = ReadBytes(path);
        // The first half keeps the format's signature, so the file is still recognised and the
        // loader has to notice that the picture data ends early.
        WriteBytes(path, Bytes(whole.begin(), whole.begin() + whole.size() / 2));
        ScriptedPrompter prompter;
        Canvas canvas(prompter);
        canvas.Init(64, 48, kCapacity, 5);
        EXPECT_FALSE(canvas.LoadPage(path)) << static_cast<int>(format);
        EXPECT_EQ(prompter.Texts(), kRefused) << static_cast<int>(format);
        EXPECT_EQ(canvas.GetLayerCount(), 1u) << static_cast<int>(format);
        // Still 64 and not the 50 of the saved picture, so nothing of the half-read file has
        // reached the page.
        EXPECT_EQ(canvas.GetPageWidth(), 64u) << static_cast<int>(format);
    }
}

}  // namespace
}  // namespace tv
