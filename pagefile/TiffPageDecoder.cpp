#include "pagefile/TiffPageDecoder.h"

#include <algorithm>
#include <memory>
#include <new>

#include "pagefile/FileLimits.h"
#include "pagefile/TiffFile.h"
#include "raster/DrawAgent.h"
#include "raster/MemoryBudget.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// Rows are decoded in bands of about this many pixels.
constexpr std::int64_t kBandPixels = 1 << 18;

struct PageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

PageSize SizeOf(TIFF* tiff) {
    PageSize size;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &size.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &size.height)) {
        return PageSize{};
    }
    return size;
}

// A buffer with its bytes granted by the budget; a strip may be as large as the page.
template <typename T>
struct Buffer {
    MemoryGrant grant;
    std::unique_ptr<T[]> data;
};

template <typename T>
Buffer<T> Allocate(std::int64_t count) {
    Buffer<T> buffer;
    buffer.grant = MemoryBudget::Process().Take(static_cast<std::uint64_t>(count) * sizeof(T));
    if (buffer.grant.IsGranted()) {
        buffer.data.reset(new (std::nothrow) T[static_cast<std::size_t>(count)]);
    }
    return buffer;
}

std::uint16_t FieldOrDefault(TIFF* tiff, ttag_t tag) {
    std::uint16_t value = 0;
    TIFFGetFieldDefaulted(tiff, tag, &value);
    return value;
}

// Rows of one strip, or of one row of tiles, kept between 1 and the page height.
int UnitRows(TIFF* tiff, int height) {
    std::uint32_t rows = 0;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    }
    return static_cast<int>(std::clamp<std::uint32_t>(rows, 1, static_cast<std::uint32_t>(height)));
}

// Whole units per band, at least one, at most the page.
int BandRows(int unit, int width, int height) {
    const std::int64_t units =
        std::max<std::int64_t>(1, kBandPixels / (std::int64_t{unit} * width));
    return static_cast<int>(std::min<std::int64_t>(units * unit, height));
}

// The most bytes that one stored byte can decode to, for the compressions where that is
// bounded; 0 where it is not. Deflate's longest match of 258 bytes takes two bits at the least;
// LZW's codes of 9 to 12 bits each grow the table by one string one byte longer than the last,
// which caps its ratio near 1400; PackBits repeats one byte 128 times for two.
std::uint64_t MostExpansion(std::uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE:
            return 1;
        case COMPRESSION_PACKBITS:
            return 64;
        case COMPRESSION_LZW:
            return 2048;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return 1032;
        default:
            return 0;
    }
}

// Source-over leaves the target alone under transparent pixels, so the empty parts of a page
// back no memory in the fresh picture it is decoded into.
void DrawBand(DrawAgent& target, const Surface& band, int y, int rows) {
    target.DrawImagePointRect(band, 0, y, Rect{0, 0, band.Width(), rows});
}

}  // namespace

bool TiffPageDecoder::CanDecode() const {
    TIFF* tiff = m_file.Handle();
    const PageSize size = SizeOf(tiff);
    if (!FileLimits::IsPageSizeValid(size.width, size.height) || !DataInsideFile()) {
        return false;
    }
    if (!TIFFIsCODECConfigured(FieldOrDefault(tiff, TIFFTAG_COMPRESSION))) {
        return false;
    }
    char message[1024] = {};
    return IsOwnLayout() || TIFFRGBAImageOK(tiff, message) == 1;
}

bool TiffPageDecoder::IsOwnLayout() const {
    TIFF* tiff = m_file.Handle();
    std::uint16_t extraCount = 0;
    std::uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    return !TIFFIsTiled(tiff) &&
           FieldOrDefault(tiff, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_CONTIG &&
           FieldOrDefault(tiff, TIFFTAG_BITSPERSAMPLE) == 8 &&
           FieldOrDefault(tiff, TIFFTAG_SAMPLESPERPIXEL) == 4 &&
           FieldOrDefault(tiff, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_RGB &&
           FieldOrDefault(tiff, TIFFTAG_SAMPLEFORMAT) == SAMPLEFORMAT_UINT &&
           FieldOrDefault(tiff, TIFFTAG_ORIENTATION) == ORIENTATION_TOPLEFT && extraCount == 1 &&
           extraKinds && extraKinds[0] == EXTRASAMPLE_UNASSALPHA;
}

// Every strip or tile must lie inside the file: libtiff would otherwise try to read or allocate
// what a damaged byte count claims. Where the compression bounds how far its bytes expand, they
// must also be enough for the pixels the unit claims, so that a page far larger than its data
// is refused before a page-size picture is made for it.
bool TiffPageDecoder::DataInsideFile() const {
    TIFF* tiff = m_file.Handle();
    const bool tiled = TIFFIsTiled(tiff);
    const tstrile_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (count == 0) {
        return false;
    }
    const std::uint64_t expansion = MostExpansion(FieldOrDefault(tiff, TIFFTAG_COMPRESSION));
    const std::uint32_t height = SizeOf(tiff).height;
    const int stripRows = UnitRows(tiff, static_cast<int>(height));
    const tstrile_t stripsPerPlane = (height + stripRows - 1) / stripRows;
    for (tstrile_t i = 0; i < count; ++i) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error || offset > m_fileSize || bytes > m_fileSize - offset) {
            return false;
        }
        if (expansion == 0) {
            continue;
        }
        const std::uint32_t firstRow = (i % stripsPerPlane) * static_cast<std::uint32_t>(stripRows);
        const std::uint64_t decoded =
            tiled ? TIFFTileSize64(tiff)
                  : TIFFVStripSize64(tiff, std::min<std::uint32_t>(stripRows, height - firstRow));
        if (decoded == 0 || decoded / expansion > bytes) {
            return false;
        }
    }
    return true;
}

bool TiffPageDecoder::Draw(DrawAgent& target) {
    if (!target.Target() || !CanDecode()) {
        return false;
    }
    const PageSize size = SizeOf(m_file.Handle());
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const int rows = std::min(height, target.Target()->Height());
    // Complaints about the directory itself were dealt with above; only decoding errors count.
    m_file.TakeError();
    const bool drawn = IsOwnLayout() ? DrawStrips(target, width, height, rows)
                                     : DrawRgbaImage(target, width, height, rows);
    return !m_file.TakeError() && drawn;
}

bool TiffPageDecoder::DrawStrips(DrawAgent& target, int width, int height, int rows) {
    TIFF* tiff = m_file.Handle();
    const int stripRows = UnitRows(tiff, height);
    const std::int64_t rowBytes = std::int64_t{width} * 4;
    if (TIFFStripSize(tiff) != stripRows * rowBytes) {
        return false;
    }
    auto buffer = Allocate<unsigned char>(stripRows * rowBytes);
    auto band = Surface::Create(width, stripRows, PixelFormat::Argb);
    if (!buffer.data || !band) {
        return false;
    }
    for (int y = 0; y < rows; y += stripRows) {
        const int stripHeight = std::min(stripRows, height - y);
        const tmsize_t wanted = stripHeight * rowBytes;
        if (TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, static_cast<std::uint32_t>(y), 0),
                                 buffer.data.get(), wanted) != wanted ||
            m_file.TakeError()) {
            return false;
        }
        for (int row = 0; row < stripHeight; ++row) {
            const unsigned char* in = buffer.data.get() + row * rowBytes;
            std::uint32_t* out = band->ScanLine(row);
            for (int x = 0; x < width; ++x, in += 4) {
                out[x] = MakeColor(in[3], in[0], in[1], in[2]);
            }
        }
        DrawBand(target, *band, y, std::min(stripHeight, rows - y));
    }
    return true;
}

bool TiffPageDecoder::DrawRgbaImage(DrawAgent& target, int width, int height, int rows) {
    TIFF* tiff = m_file.Handle();
    char message[1024] = {};
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageBegin(&image, tiff, 1, message)) {
        return false;
    }
    image.req_orientation = ORIENTATION_TOPLEFT;
    // Bands need the rows in file order; a page stored bottom-up (or mirrored) is turned round by
    // libtiff only when it gets the whole page at once.
    const bool topDown = image.orientation == ORIENTATION_TOPLEFT;
    const int bandRows = topDown ? BandRows(UnitRows(tiff, height), width, height) : height;
    const int lastRow = topDown ? rows : height;
    auto raster = Allocate<std::uint32_t>(std::int64_t{width} * bandRows);
    auto band = Surface::Create(width, bandRows, PixelFormat::PremultipliedArgb);
    bool ok = raster.data && band;
    for (int y = 0; ok && y < lastRow; y += bandRows) {
        const int count = std::min(bandRows, height - y);
        image.row_offset = y;
        image.col_offset = 0;
        ok = TIFFRGBAImageGet(&image, raster.data.get(), static_cast<std::uint32_t>(width),
                              static_cast<std::uint32_t>(count)) == 1 &&
             !m_file.TakeError();
        for (int row = 0; ok && row < count; ++row) {
            const std::uint32_t* in = raster.data.get() + std::int64_t{row} * width;
            std::uint32_t* out = band->ScanLine(row);
            for (int x = 0; x < width; ++x) {
                const int alpha = static_cast<int>(TIFFGetA(in[x]));
                // Stored associated alpha may hold colours above their alpha; premultiplied
                // pictures never do.
                out[x] = MakeColor(alpha, std::min<int>(TIFFGetR(in[x]), alpha),
                                   std::min<int>(TIFFGetG(in[x]), alpha),
                                   std::min<int>(TIFFGetB(in[x]), alpha));
            }
        }
        if (ok && y < rows) {
            DrawBand(target, *band, y, std::min(count, rows - y));
        }
    }
    TIFFRGBAImageEnd(&image);
    return ok;
}

}  // namespace tv
