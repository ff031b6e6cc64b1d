/*
 * Pins down the byte layout of one serialized brush and how the reader handles it. A record is a
 * length-prefixed name, a 32-bit kind and six 32-bit parameters, all little-endian. The tests
 * compare written records with bytes built by hand, feed hand-built records to the reader, and
 * check the brush fields, the reader's final position and its error. Serialize works in both
 * directions: given a writer it appends the record, given a reader it fills the brush and returns
 * whether that succeeded.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "brushes/core/BrushArchiveReader.h"
#include "brushes/core/BrushArchiveWriter.h"
#include "brushes/core/CvellBrush.h"
#include "support/CaseName.h"

namespace tv {
namespace {

std::vector<std::uint8_t> RecordBytes(const CvellBrush& brush) {
    BrushArchiveWriter writer;
    brush.Serialize(writer);
    return writer.Bytes();
}

// Sets the name, the kind and all six parameters, so nothing from an earlier state of the brush
// remains.
void SetBrush(CvellBrush& brush, const std::string& name, int kind,
              const std::array<int, 6>& params) {
    brush.SetParams(params);
    brush.SetName(name);
    brush.SetKind(kind);
}

TEST(CvellBrush, DefaultIsEmptyEraserWithZeroParameters) {
    const CvellBrush brush;
    EXPECT_EQ(brush.GetName(), "");
    EXPECT_EQ(brush.GetKind(), Eraser);
    for (int index = 0; index < kBrushParamCount; ++index) {
        EXPECT_EQ(brush.GetParam(index), 0) << "parameter " << index;
    }
}

TEST(CvellBrush, SetParamsFillsIndexOrderAndSetParamChangesOne) {
    CvellBrush brush;
    brush.SetParams(std::array{1, 2, 3, 4, 5, 6});
    // Overwrites index 3, which held 4; the other five values must stay as SetParams placed them.
    brush.SetParam(kHardness, 99);
    EXPECT_EQ(brush.GetParam(kMaxTipSize), 1);
    EXPECT_EQ(brush.GetParam(kMinTipSize), 2);
    EXPECT_EQ(brush.GetParam(kRatio), 3);
    EXPECT_EQ(brush.GetParam(kHardness), 99);
    EXPECT_EQ(brush.GetParam(kTransparency), 5);
    EXPECT_EQ(brush.GetParam(kMinAlpha), 6);
}

TEST(CvellBrushRecord, EmptyNameIsTwentyNineBytes) {
    const CvellBrush brush;
    // One length byte of 0, four bytes of kind and six four-byte parameters: 1 + 4 + 24 = 29.
    const ArchiveBytes expected = ArchiveBytes().Byte(0).Dword(0).Repeat(0, 24);
    EXPECT_EQ(RecordBytes(brush), expected.Data());
}

TEST(CvellBrushRecord, CustomBrushIsFortyOneBytes) {
    CvellBrush brush;
    SetBrush(brush, "Custom Brush", Pen, {20, 20, 70, 10, 150, 100});
    const ArchiveBytes expected = ArchiveBytes()
                                      .Byte(0x0C)
                                      .Text("Custom Brush")
                                      .Dword(5)
                                      .Dword(20)
                                      .Dword(20)
                                      .Dword(70)
                                      .Dword(10)
                                      .Dword(150)
                                      .Dword(100);
    // Checks the hand-built bytes themselves: 1 length byte + 12 characters + 4 + 24 = 41.
    ASSERT_EQ(expected.Size(), 41u);
    EXPECT_EQ(RecordBytes(brush), expected.Data());
}

struct PrefixCase {
    const char* name;
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a raw
// dump of the struct.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class NamePrefix : public testing::TestWithParam<PrefixCase> {};

// The writer picks the shortest of its three forms; the reader must take each back.
TEST_P(NamePrefix, WrittenAndReadBack) {
    const PrefixCase& c = GetParam();
    CvellBrush brush;
    SetBrush(brush, std::string(c.length, 'n'), Pencil, {1, 2, 3, 4, 5, 6});
    const std::vector<std::uint8_t> bytes = RecordBytes(brush);

    // The 28 bytes after the name are the kind and six parameters, so length 255 gives 3 + 255 +
    // 28 = 286. This must be an ASSERT because the next check slices the vector by the prefix
    // size.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length + 28);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);

    BrushArchiveReader reader(bytes);
    CvellBrush read;
    ASSERT_TRUE(read.Serialize(reader));
    EXPECT_EQ(read.GetName(), brush.GetName());
    EXPECT_EQ(read.GetParam(kMinAlpha), 6);
    // Ending exactly at the last byte shows that the reader took the prefix for the same length
    // the writer meant.
    EXPECT_EQ(reader.Position(), bytes.size());
}

// The lengths sit on both sides of each switch of form. One byte serves up to 254, because 0xFF
// announces a 16-bit length. That form stops at 65533 (0xFFFD), because 0xFFFE in its place marks
// a 16-bit name and 0xFFFF announces a 32-bit length. So 65534 already needs seven prefix bytes,
// and 70000, which is 0x11170, is stored as 70 11 01 00 after the three 0xFF bytes.
INSTANTIATE_TEST_SUITE_P(
    Lengths, NamePrefix,
    testing::Values(PrefixCase{"empty", 0, {0x00}}, PrefixCase{"len254", 254, {0xFE}},
                    PrefixCase{"len255", 255, {0xFF, 0xFF, 0x00}},
                    PrefixCase{"len65533", 65533, {0xFF, 0xFD, 0xFF}},
                    PrefixCase{"len65534", 65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                    PrefixCase{"len70000", 70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}),
    CaseName());

struct ReadNameCase {
    const char* name;
    // Holds only the prefix and the characters; the test appends the kind and parameters.
    ArchiveBytes nameBytes;
    std::string expected;
};

void PrintTo(const ReadNameCase& c, std::ostream* os) { *os << c.name; }

class ReadName : public testing::TestWithParam<ReadNameCase> {};

// Every prefix form of both widths, followed by a kind and parameters that must still be found
// where they belong.
TEST_P(ReadName, GivesTheNameAndTheFieldsAfterIt) {
    const ReadNameCase& c = GetParam();
    ArchiveBytes record = c.nameBytes;
    // Kind 3 is WaterColor, and the last parameter, with all bits set, must read as -1. A name
    // read one byte too short or too long would shift these values and fail the checks below.
    record.Dword(3).Dword(30).Dword(20).Dword(100).Dword(70).Dword(4).Dword(0xFFFFFFFF);

    BrushArchiveReader reader(record.Data());
    CvellBrush brush;
    ASSERT_TRUE(brush.Serialize(reader));
    EXPECT_EQ(brush.GetName(), c.expected);
    EXPECT_EQ(brush.GetKind(), WaterColor);
    EXPECT_EQ(brush.GetParam(kMaxTipSize), 30);
    EXPECT_EQ(brush.GetParam(kMinAlpha), -1);
    EXPECT_EQ(reader.Position(), record.Size());
}

// After the 0xFFFE marker the length starts again in its one-byte form and counts 16-bit units,
// not bytes: length 3 covers the six bytes of "abc". In wide_to_utf8 the length is 5 because the
// surrogate pair takes two units, and the result is 2 + 3 + 4 + 1 = 10 bytes of UTF-8. A lone
// surrogate becomes U+FFFD. The cut_at_nul cases shorten only the resulting name; the reader must
// still consume the full stored length, or the kind would be read from the leftover characters.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadName,
    testing::Values(
        ReadNameCase{"narrow_byte_length", ArchiveBytes().Byte(3).Text("abc"), "abc"},
        ReadNameCase{"narrow_word_length", ArchiveBytes().Byte(0xFF).Word(3).Text("abc"), "abc"},
        ReadNameCase{"narrow_dword_length",
                     ArchiveBytes().Byte(0xFF).Word(0xFFFF).Dword(3).Text("abc"), "abc"},
        ReadNameCase{"wide_byte_length",
                     ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(3).Utf16(u"abc"), "abc"},
        ReadNameCase{"wide_word_length",
                     ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(3).Utf16(u"abc"),
                     "abc"},
        ReadNameCase{
            "wide_dword_length",
            ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(3).Utf16(u"abc"),
            "abc"},
        ReadNameCase{"wide_empty", ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0), ""},
        // é, the euro sign and a character beyond the 16-bit plane (a surrogate pair).
        ReadNameCase{
            "wide_to_utf8",
            ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(5).Utf16(u"\u00e9\u20ac\U0001F58C!"),
            "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x96\x8C!"},
        ReadNameCase{"wide_lone_surrogate",
                     ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(2).Word(0xD800).Word('x'),
                     "\xEF\xBF\xBDx"},
        ReadNameCase{"narrow_cut_at_nul", ArchiveBytes().Byte(5).Text("ab").Byte(0).Text("cd"),
                     "ab"},
        ReadNameCase{"wide_cut_at_nul",
                     ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(4).Utf16(u"ab").Word(0).Word('c'),
                     "ab"},
        // Bytes that are not UTF-8 (a name from a Windows code page) are kept as they are.
        ReadNameCase{"narrow_bytes_kept", ArchiveBytes().Byte(2).Byte(0xE9).Byte(0x80),
                     "\xE9\x80"}),
    CaseName());

TEST(CvellBrushRecord, KindsAndParametersOutsideTheRangesReadBackUnchanged) {
    // EmptySlot and 7 lie at and just past the end of the named kinds; the others try negative and
    // extreme values.
    const std::int32_t kinds[] = {EmptySlot, 7, -1, INT_MIN, INT_MAX};
    for (const std::int32_t kind : kinds) {
        const ArchiveBytes record = ArchiveBytes()
                                        .Byte(1)
                                        .Text("k")
                                        .Dword(static_cast<std::uint32_t>(kind))
                                        .Dword(0)
                                        .Dword(static_cast<std::uint32_t>(-5))
                                        .Dword(1000)
                                        .Dword(0x80000000u)
                                        .Dword(0x7FFFFFFFu)
                                        .Dword(256);
        BrushArchiveReader reader(record.Data());
        CvellBrush brush;
        ASSERT_TRUE(brush.Serialize(reader)) << "kind " << kind;
        EXPECT_EQ(brush.GetKind(), kind);
        const int expected[] = {0, -5, 1000, INT_MIN, INT_MAX, 256};
        for (int index = 0; index < kBrushParamCount; ++index) {
            EXPECT_EQ(brush.GetParam(index), expected[index]) << "kind " << kind;
        }
        // Writing the brush again must give identical bytes, so a load followed by a save loses no
        // unfamiliar value.
        EXPECT_EQ(RecordBytes(brush), record.Data()) << "kind " << kind;
    }
}

TEST(CvellBrushRecord, CopyFromSerializesToTheSameBytes) {
    CvellBrush source;
    SetBrush(source, "Flat \xC3\xA9", 9, {40, -10, 170, 50, 50, INT_MIN});
    CvellBrush copy;
    // Every field starts out different from the source, so one that CopyFrom skipped would show up
    // in the bytes.
    SetBrush(copy, "something else entirely", Pen, {1, 1, 1, 1, 1, 1});
    copy.CopyFrom(source);
    EXPECT_EQ(RecordBytes(copy), RecordBytes(source));
}

// A record cut short anywhere, including in the middle of a 16-bit name, fails and leaves the
// brush as it was.
TEST(CvellBrushRecord, TruncatedRecordFailsAndLeavesTheBrushUnchanged) {
    // The full record is 4 prefix bytes + 6 name bytes + 4 + 24 = 38, so the loop tries sizes 0 to
    // 37. Size 5, for example, ends inside the first character.
    const ArchiveBytes full =
        ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(3).Utf16(u"abc").Dword(1).Repeat(7, 24);
    for (std::size_t size = 0; size < full.Size(); ++size) {
        const ArchiveBytes head = full.Head(size);
        BrushArchiveReader reader(head.Data());
        CvellBrush brush;
        // These values differ from the record's, so a field stored before the whole record had
        // been read would be noticed.
        SetBrush(brush, "before", Pen, {1, 2, 3, 4, 5, 6});
        EXPECT_FALSE(brush.Serialize(reader)) << size << " bytes";
        EXPECT_EQ(reader.Error(), ArchiveError::EndOfData) << size << " bytes";
        EXPECT_EQ(brush.GetName(), "before");
        EXPECT_EQ(brush.GetKind(), Pen);
        EXPECT_EQ(brush.GetParam(kMinAlpha), 6);
    }
}

// Lengths near 4 billion must be refused from the bytes at hand, not by trying to allocate them.
TEST(CvellBrushRecord, HugeLengthsFailAsEndOfData) {
    const ArchiveBytes narrow = ArchiveBytes().Byte(0xFF).Word(0xFFFF).Dword(0xFFFFFFFF).Text("x");
    // 0x80000001 units are 0x100000002 bytes, which wraps to 2 in 32-bit arithmetic, exactly the
    // two bytes present. The size check must therefore not overflow when it doubles the length.
    const ArchiveBytes wide =
        ArchiveBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(0x80000001).Text("xy");
    for (const ArchiveBytes* bytes : {&narrow, &wide}) {
        BrushArchiveReader reader(bytes->Data());
        CvellBrush brush;
        EXPECT_FALSE(brush.Serialize(reader));
        EXPECT_EQ(reader.Error(), ArchiveError::EndOfData);
    }
}

}  // namespace
}  // namespace tv
