/*
 * Decodes uncompressed, bit-field and run-length bitmaps into an ARGB surface and encodes surfaces
 * as 24-bit bitmaps. Decoding first fills a Header, and the depth, compression and page size in it
 * are checked before any buffer is sized from them. After the palette, run-length data is loaded
 * in one piece for RunLengthDecoder, while other data goes row by row through RowDecoder. A
 * failure gives null or false with a reason, and on success the written area records which pixels
 * the file supplied.
 */
#include "pagefile/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "pagefile/FileLimits.h"
#include "pagefile/InputFile.h"
#include "pagefile/WrittenArea.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kMaxHeaderBytes = 124;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRunLength8 = 1;
constexpr std::uint32_t kRunLength4 = 2;
constexpr std::uint32_t kBitFields = 3;
// Like kBitFields, but four masks instead of three follow a 40-byte header, the last one for
// alpha.
constexpr std::uint32_t kAlphaBitFields = 6;
// 96 dots per inch.
constexpr std::uint32_t kPixelsPerMetre = 3780;

constexpr const char* kNoPixels = "the pixel data ends early";
constexpr const char* kNoMemory = "not enough memory";

// Bytes are combined lowest first, so the result depends neither on the machine's byte order nor
// on alignment.
std::uint32_t Read16(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t Read32(const unsigned char* bytes) {
    // Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more shifted by
    // 24 does not fit a signed int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void Put16(unsigned char* bytes, std::uint32_t value) {
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// One channel of a bit-field mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // For the mask 0x07E0 the shift is 5 and max is 63. A zero mask leaves max at 0, which marks
    // the channel as absent; its shift would otherwise be 32, too far for a 32-bit value.
    static Channel FromMask(std::uint32_t mask) {
        Channel channel;
        if (mask != 0) {
            channel.mask = mask;
            channel.shift = std::countr_zero(mask);
            channel.max = mask >> channel.shift;
        }
        return channel;
    }
    int Extract(std::uint32_t pixel) const {
        if (max == 0) {
            return 0;
        }
        // Scales with rounding: 16 of a 5-bit channel gives (16 * 255 + 15) / 31 = 132. The
        // product needs 64 bits because a mask may cover all 32 bits of the pixel.
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<int>((value * 255 + max / 2) / max);
    }
};

// What the later steps need from either header kind. The defaults describe an uncompressed
// bottom-up picture, which is what a 12-byte header relies on, as it sets neither field.
struct Header {
    std::int64_t width = 0;
    // Not negative after ReadHeader; the sign in the file becomes topDown.
    std::int64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint64_t pixelOffset = 0;
    // Grows by the masks that follow a plain info header. ReadPalette expects its table 14 plus
    // this many bytes into the file.
    std::uint32_t headerBytes = 0;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    bool hasAlphaMask = false;
};

bool ReadHeader(const InputFile& file, Header* header) {
    // Zeroed, because mask bytes the file does not supply are still read from here below.
    unsigned char bytes[kFileHeaderBytes + kMaxHeaderBytes + 16] = {};
    // The first 18 bytes end with the header's own size, which decides how much more to read.
    if (!file.ReadAt(0, bytes, kFileHeaderBytes + 4)) {
        return false;
    }
    header->pixelOffset = Read32(bytes + 10);
    header->headerBytes = Read32(bytes + 14);
    const std::uint32_t size = header->headerBytes;
    // The upper limit also keeps the next read inside the buffer.
    if (size != kCoreHeaderBytes && (size < kInfoHeaderBytes || size > kMaxHeaderBytes)) {
        return false;
    }
    if (!file.ReadAt(kFileHeaderBytes, bytes + kFileHeaderBytes, size)) {
        return false;
    }
    const unsigned char* info = bytes + kFileHeaderBytes;
    if (size == kCoreHeaderBytes) {
        // This header has unsigned 16-bit sides, so it cannot mark a picture as top-down.
        header->width = Read16(info + 4);
        header->height = Read16(info + 6);
        header->bitsPerPixel = static_cast<int>(Read16(info + 10));
        return true;
    }
    header->width = static_cast<std::int32_t>(Read32(info + 4));
    const auto height = static_cast<std::int32_t>(Read32(info + 8));
    header->topDown = height < 0;
    // Widened before the negation, as -2147483648 has no positive counterpart in 32 bits.
    header->height = height < 0 ? -std::int64_t{height} : height;
    header->bitsPerPixel = static_cast<int>(Read16(info + 14));
    header->compression = Read32(info + 16);
    header->colorsUsed = Read32(info + 32);
    const bool fields = header->compression == kBitFields || header->compression == kAlphaBitFields;
    if (fields && size == kInfoHeaderBytes) {
        // The masks follow a plain info header.
        const std::uint32_t maskBytes = header->compression == kAlphaBitFields ? 16 : 12;
        if (!file.ReadAt(kFileHeaderBytes + size, bytes + kFileHeaderBytes + size, maskBytes)) {
            return false;
        }
        header->headerBytes += maskBytes;
        header->hasAlphaMask = header->compression == kAlphaBitFields;
    } else {
        // The alpha mask takes bytes 52 to 55 of the header, so only a header of 56 bytes or more
        // holds all of it.
        header->hasAlphaMask = size >= 56;
    }
    if (fields || size > kInfoHeaderBytes) {
        // Where only three masks were read, the fourth comes out of the zeroed buffer as 0.
        for (int i = 0; i < 4; ++i) {
            header->masks[i] = Read32(info + kInfoHeaderBytes + 4 * i);
        }
    }
    return true;
}

bool ReadPalette(const InputFile& file, const Header& header, std::vector<Color>* palette) {
    // Deeper pixels carry their colour themselves, so the palette stays empty and is not looked
    // up.
    if (header.bitsPerPixel > 8) {
        return true;
    }
    const std::uint32_t most = 1u << header.bitsPerPixel;
    // At 4 bits, 0 or 300 colours both mean 16 entries, while 5 means 5. The cap also keeps a
    // large count in the file from sizing the buffer.
    const std::uint32_t count =
        header.colorsUsed == 0 || header.colorsUsed > most ? most : header.colorsUsed;
    const std::uint32_t entryBytes = header.headerBytes == kCoreHeaderBytes ? 3 : 4;
    std::vector<unsigned char> bytes(count * entryBytes);
    if (!file.ReadAt(kFileHeaderBytes + header.headerBytes, bytes.data(), bytes.size())) {
        return false;
    }
    // Indexes past the palette's end read black rather than past the table.
    palette->assign(most, MakeColor(255, 0, 0, 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries are stored blue, green, red. The fourth byte of the longer kind is not taken as
        // alpha.
        const unsigned char* entry = bytes.data() + i * entryBytes;
        (*palette)[i] = MakeColor(255, entry[2], entry[1], entry[0]);
    }
    return true;
}

// The decoders rely on this check: RowDecoder::Pixel treats a depth it does not name as 32 bits,
// and the palette is only sized for 1, 4 or 8.
bool IsSupported(const Header& header) {
    switch (header.bitsPerPixel) {
        case 1:
        case 24:
            return header.compression == kRgb;
        case 4:
            // Run-length data is accepted only at its own depth and bottom-up, since
            // RunLengthDecoder counts its rows from the bottom.
            return header.compression == kRgb ||
                   (header.compression == kRunLength4 && !header.topDown);
        case 8:
            return header.compression == kRgb ||
                   (header.compression == kRunLength8 && !header.topDown);
        case 16:
        case 32:
            return header.compression == kRgb || header.compression == kBitFields ||
                   header.compression == kAlphaBitFields;
        default:
            return false;
    }
}

class RowDecoder {
public:
    RowDecoder(const Header& header, const std::vector<Color>& palette)
        : m_bits(header.bitsPerPixel), m_palette(palette) {
        // A longer header may carry masks for uncompressed pixels too; the fixed layouts below
        // replace them.
        std::array<std::uint32_t, 4> masks = header.masks;
        if (header.compression == kRgb) {
            // Without masks 16 bits are 5-5-5 and 32 bits carry no alpha.
            masks = m_bits == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                 : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
        }
        for (int i = 0; i < 4; ++i) {
            m_channels[i] = Channel::FromMask(i == 3 && !header.hasAlphaMask ? 0 : masks[i]);
        }
    }

    // Tells whether the file declares an alpha channel, not whether its pixels use it.
    bool UsesAlpha() const { return m_channels[3].max != 0; }

    // The input must hold a full row of the picture's depth; no length is checked here.
    void Decode(const unsigned char* in, int width, std::uint32_t* out) const {
        for (int x = 0; x < width; ++x) {
            out[x] = Pixel(in, x);
        }
    }

private:
    Color Pixel(const unsigned char* in, int x) const {
        switch (m_bits) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / m_bits;
                // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is in byte 1 with
                // a shift of 8 - 3 = 5; at 4 bits, even columns shift by 4 and odd ones by 0.
                const int shift = 8 - m_bits * (x % perByte + 1);
                const int index = (in[x / perByte] >> shift) & ((1 << m_bits) - 1);
                return m_palette[index];
            }
            case 24:
                return MakeColor(255, in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            case 16:
                return FromFields(Read16(in + 2 * x));
            default:
                return FromFields(Read32(in + 4 * x));
        }
    }

    Color FromFields(std::uint32_t pixel) const {
        // Without an alpha mask the pixel is opaque, although Extract would give 0 for the missing
        // channel.
        const int alpha = m_channels[3].max != 0 ? m_channels[3].Extract(pixel) : 255;
        return MakeColor(alpha, m_channels[0].Extract(pixel), m_channels[1].Extract(pixel),
                         m_channels[2].Extract(pixel));
    }

    int m_bits;
    // Borrowed, so the caller's palette has to outlive the decoder.
    const std::vector<Color>& m_palette;
    std::array<Channel, 4> m_channels;
};

// Some writers fill an alpha mask's bits with zeros; such a picture is meant to be opaque.
void MakeOpaqueIfAllTransparent(Surface* image) {
    for (int y = 0; y < image->Height(); ++y) {
        const std::uint32_t* row = image->ScanLine(y);
        for (int x = 0; x < image->Width(); ++x) {
            // A single pixel with some alpha shows that the channel is in use, and the picture is
            // left as decoded.
            if (AlphaOf(row[x]) != 0) {
                return;
            }
        }
    }
    for (int y = 0; y < image->Height(); ++y) {
        std::uint32_t* row = image->ScanLine(y);
        for (int x = 0; x < image->Width(); ++x) {
            // Sets only the alpha byte, so the colours stored under the zero alpha come into view.
            row[x] |= 0xFF000000u;
        }
    }
}

// Run-length encoded 8- and 4-bit pixels, bottom row first, into a fresh (transparent) surface.
// Runs and literal stretches that reach past a row or past the data are cut off; pixels skipped
// by a jump or left out by an early end stay transparent, and only what runs and literal
// stretches wrote joins the written area.
class RunLengthDecoder {
public:
    RunLengthDecoder(const std::vector<unsigned char>& data, const std::vector<Color>& palette,
                     bool fourBit, Surface* image, WrittenArea* written)
        : m_data(data),
          m_palette(palette),
          m_fourBit(fourBit),
          m_image(image),
          m_written(written) {}

    // Reads the data in pairs. A non-zero first byte is a run length: 03 05 draws three pixels of
    // entry 5 at 8 bits. A zero first byte makes the second a command, or the length of a literal
    // stretch when it is 3 or more.
    void Decode() {
        std::size_t i = 0;
        // Both bytes of a pair must be there, and a row count that reaches the height ends the
        // picture even if data is left.
        while (i + 1 < m_data.size() && m_row < m_image->Height()) {
            const int count = m_data[i];
            const int value = m_data[i + 1];
            i += 2;
            if (count > 0) {
                const int begin = m_x;
                for (int k = 0; k < count; ++k) {
                    // A 4-bit run alternates two colours, high half first: 05 12 in hex draws
                    // entries 1, 2, 1, 2, 1.
                    Put(m_fourBit ? (k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                }
                Wrote(begin);
            } else if (value == 0) {
                // The end of a row moves one row up in the picture and back to the left edge.
                m_x = 0;
                ++m_row;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                if (i + 1 >= m_data.size()) {
                    return;
                }
                // The jump is relative, rightwards and then upwards. The column may stop at the
                // width, where Put draws nothing, and the row at the height, which ends the loop
                // before a scan line is asked for.
                m_x = std::min(m_x + m_data[i], m_image->Width());
                m_row = std::min(m_row + m_data[i + 1], m_image->Height());
                i += 2;
            } else {
                const int begin = m_x;
                i = Literal(i, value);
                Wrote(begin);
            }
        }
    }

private:
    // Draws count pixels and returns the position after them and their padding: five 4-bit pixels
    // take 3 bytes plus 1, so i + 4. The result may lie past the data, which the loop in Decode
    // then notices.
    std::size_t Literal(std::size_t i, int count) {
        const std::size_t bytes = m_fourBit ? (static_cast<std::size_t>(count) + 1) / 2 : count;
        for (int k = 0; k < count; ++k) {
            const std::size_t at = i + (m_fourBit ? k / 2 : k);
            if (at >= m_data.size()) {
                break;
            }
            Put(m_fourBit ? (k % 2 == 0 ? m_data[at] >> 4 : m_data[at] & 0x0F) : m_data[at]);
        }
        // Literal stretches end on a 16-bit boundary.
        return i + bytes + bytes % 2;
    }

    // Row 0 of the data is the last row of the surface.
    int ImageRow() const { return m_image->Height() - 1 - m_row; }

    void Put(int index) {
        // The column stops at the width, so the rest of an overlong run is dropped instead of
        // wrapping to the next row.
        if (m_x < m_image->Width()) {
            m_image->ScanLine(ImageRow())[m_x] = m_palette[index];
            ++m_x;
        }
    }

    // The pixels from column begin up to the current one were written on the current row.
    void Wrote(int begin) { m_written->Add(ImageRow(), begin, m_x); }

    const std::vector<unsigned char>& m_data;
    const std::vector<Color>& m_palette;
    bool m_fourBit;
    Surface* m_image;
    WrittenArea* m_written;
    // From 0 to the width inclusive.
    int m_x = 0;
    // Counts upwards from the bottom row, from 0 to the height inclusive.
    int m_row = 0;
};

std::unique_ptr<Surface> DecodeRunLength(const InputFile& file, const Header& header,
                                         const std::vector<Color>& palette, std::string& reason,
                                         WrittenArea& written) {
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    // Has to come before the size is computed below, where an offset past the end would wrap the
    // unsigned subtraction.
    if (header.pixelOffset >= file.Size()) {
        reason = kNoPixels;
        return nullptr;
    }
    // No sound encoding needs more than two bytes a pixel plus the row ends.
    const std::uint64_t most =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2 +
        static_cast<std::uint64_t>(height) * 2 + 2;
    // The buffer is limited by the page as well as by the file: a 10 by 10 picture takes at most
    // 200 + 20 + 2 = 222 bytes, however much follows.
    std::vector<unsigned char> data(
        static_cast<std::size_t>(std::min(most, file.Size() - header.pixelOffset)));
    auto image = Surface::Create(width, height, PixelFormat::Argb);
    if (!image) {
        reason = kNoMemory;
        return nullptr;
    }
    if (!file.ReadAt(header.pixelOffset, data.data(), data.size())) {
        reason = file.Reason();
        return nullptr;
    }
    RunLengthDecoder(data, palette, header.compression == kRunLength4, image.get(), &written)
        .Decode();
    return image;
}

}  // namespace

std::unique_ptr<Surface> BmpCodec::Decode(const InputFile& file, std::string& reason,
                                          WrittenArea& written) {
    Header header;
    // The order matters: the header has to be read before its fields are judged, and the sides are
    // narrowed to int only after the page size check.
    if (!ReadHeader(file, &header) || !IsSupported(header) ||
        !FileLimits::IsPageSizeAllowed(header.width, header.height)) {
        reason = "a damaged or unsupported bitmap header";
        return nullptr;
    }
    std::vector<Color> palette;
    if (!ReadPalette(file, header, &palette)) {
        reason = "a damaged palette";
        return nullptr;
    }
    // Run-length rows have no fixed length, so the stride arithmetic below does not apply to them.
    if (header.compression == kRunLength8 || header.compression == kRunLength4) {
        return DecodeRunLength(file, header, palette, reason, written);
    }
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 gives 16 bytes.
    const std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(width)} *
                                      static_cast<std::uint32_t>(header.bitsPerPixel) +
                                  31) /
                                 32 * 4;
    // The first test keeps the subtraction in the second from wrapping. A file too short for its
    // rows is turned away before the surface is allocated.
    if (header.pixelOffset > file.Size() ||
        stride * static_cast<std::uint64_t>(height) > file.Size() - header.pixelOffset) {
        reason = kNoPixels;
        return nullptr;
    }
    auto image = Surface::Create(width, height, PixelFormat::Argb);
    if (!image) {
        reason = kNoMemory;
        return nullptr;
    }
    const RowDecoder decoder(header, palette);
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < height; ++y) {
        if (!file.ReadAt(header.pixelOffset + stride * static_cast<std::uint64_t>(y), row.data(),
                         row.size())) {
            reason = file.Reason();
            return nullptr;
        }
        decoder.Decode(row.data(), width, image->ScanLine(header.topDown ? y : height - 1 - y));
    }
    if (decoder.UsesAlpha()) {
        MakeOpaqueIfAllTransparent(image.get());
    }
    // Each row was decoded in full by now, so the whole picture counts as written, transparent
    // pixels included.
    written.AddWhole(width, height);
    return image;
}

bool BmpCodec::Encode(const Surface& image, std::FILE* stream, std::string& reason) {
    // Three bytes a pixel, rounded up to a multiple of four: a width of 5 gives 15 and then 16.
    // The surface's alpha is not saved.
    const std::uint64_t stride =
        (std::uint64_t{static_cast<std::uint32_t>(image.Width())} * 3 + 3) / 4 * 4;
    const std::uint64_t pixelBytes = stride * static_cast<std::uint64_t>(image.Height());
    const std::uint64_t fileBytes = kFileHeaderBytes + kInfoHeaderBytes + pixelBytes;
    // The format keeps the file size in 32 bits. The sides are tested as well because a negative
    // one turned into a large unsigned number in the sums above.
    if (image.Width() <= 0 || image.Height() <= 0 || fileBytes > 0xFFFFFFFFu) {
        reason = "the picture is too large for a bitmap";
        return false;
    }
    unsigned char header[kFileHeaderBytes + kInfoHeaderBytes] = {'B', 'M'};
    Put32(header + 2, static_cast<std::uint32_t>(fileBytes));
    // Pixels start right after both headers, at byte 54, as 24-bit data has no palette.
    Put32(header + 10, kFileHeaderBytes + kInfoHeaderBytes);
    unsigned char* info = header + kFileHeaderBytes;
    Put32(info, kInfoHeaderBytes);
    Put32(info + 4, static_cast<std::uint32_t>(image.Width()));
    // A positive height declares the rows bottom-up, which the loop below has to match.
    Put32(info + 8, static_cast<std::uint32_t>(image.Height()));
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 16, kRgb);
    Put32(info + 20, static_cast<std::uint32_t>(pixelBytes));
    Put32(info + 24, kPixelsPerMetre);
    Put32(info + 28, kPixelsPerMetre);
    if (std::fwrite(header, sizeof header, 1, stream) != 1) {
        reason = std::generic_category().message(errno);
        return false;
    }
    // The loop fills only the first three bytes per pixel, so the padding at the end of each row
    // stays zero.
    std::vector<unsigned char> row(stride, 0);
    for (int y = image.Height() - 1; y >= 0; --y) {
        const std::uint32_t* in = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            row[3 * x] = static_cast<unsigned char>(BlueOf(in[x]));
            row[3 * x + 1] = static_cast<unsigned char>(GreenOf(in[x]));
            row[3 * x + 2] = static_cast<unsigned char>(RedOf(in[x]));
        }
        if (std::fwrite(row.data(), row.size(), 1, stream) != 1) {
            reason = std::generic_category().message(errno);
            return false;
        }
    }
    // The last bytes may still sit in the stream's buffer, so the caller learns of a failed write
    // only when it flushes or closes the stream.
    return true;
}

}  // namespace tv
