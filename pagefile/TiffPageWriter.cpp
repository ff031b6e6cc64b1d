/*
 * Appends surfaces to a TIFF as pages of deflated RGBA strips. For each page the tags are set
 * first, then the strips are converted and written top to bottom through one reused buffer, and
 * writing the directory ends the page and leaves the handle ready for the next. Open must come
 * before the first page and Close after the last. StripRows also feeds the size bound that picks
 * classic or BigTIFF, so a change to the strip layout changes that bound too.
 */
#include "pagefile/TiffPageWriter.h"

#include <algorithm>
#include <new>

#include "raster/Surface.h"

namespace tv {

namespace {

constexpr std::int64_t kStripBytes = 256 * 1024;
constexpr float kResolution = 96.0f;

// Writes bytes in the order red, green, blue, alpha whatever the machine's byte order, since the
// file declares 8-bit samples. A premultiplied pixel is divided back by its alpha first, because
// the page is tagged as having unassociated alpha.
void PutStraightRow(const std::uint32_t* in, int width, bool premultiplied, unsigned char* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const Color pixel = premultiplied ? Unpremultiply(in[x]) : in[x];
        out[0] = static_cast<unsigned char>(RedOf(pixel));
        out[1] = static_cast<unsigned char>(GreenOf(pixel));
        out[2] = static_cast<unsigned char>(BlueOf(pixel));
        out[3] = static_cast<unsigned char>(AlphaOf(pixel));
    }
}

}  // namespace

TiffPageWriter::TiffPageWriter() = default;

TiffPageWriter::~TiffPageWriter() = default;

std::uint32_t TiffPageWriter::StripRows(int width, int height) {
    const std::int64_t rowBytes = std::int64_t{std::max(width, 1)} * 4;
    // A width of 1000 gives 4000 bytes a row and 262144 / 4000 = 65 rows; a width of 100000 gives
    // 0, raised to 1. The max calls keep a zero size from dividing by zero or turning the clamp's
    // limits round.
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(kStripBytes / rowBytes, 1, std::max(height, 1)));
}

bool TiffPageWriter::Open(int fd, TiffForm form) {
    return m_tiff.Open(fd,
                       form == TiffForm::Big ? TiffFile::Mode::WriteBig : TiffFile::Mode::Write);
}

bool TiffPageWriter::WritePage(const Surface& surface, std::optional<std::uint32_t> layerCount) {
    if (!m_tiff.Handle() || surface.Width() <= 0 || surface.Height() <= 0) {
        return false;
    }
    const std::uint32_t stripRows = StripRows(surface.Width(), surface.Height());
    // Clears an error left from earlier calls, so that the test at the end speaks for this page
    // alone.
    m_tiff.TakeError();
    // The order matters: libtiff needs the layout and compression before it can encode a strip,
    // and the directory records where the strips went. The first failure skips the rest.
    return WriteTags(surface, layerCount, stripRows) && WriteStrips(surface, stripRows) &&
           TIFFWriteDirectory(m_tiff.Handle()) == 1 && !m_tiff.TakeError();
}

bool TiffPageWriter::WriteTags(const Surface& surface, std::optional<std::uint32_t> layerCount,
                               std::uint32_t stripRows) {
    TIFF* tiff = m_tiff.Handle();
    const std::uint16_t extraSamples[] = {EXTRASAMPLE_UNASSALPHA};
    // The predictor must follow the compression, because libtiff knows that tag only once a codec
    // that supports it has been chosen.
    bool ok =
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) == 1 &&
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(surface.Width())) == 1 &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(surface.Height())) ==
            1 &&
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) == 1 &&
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4) == 1 &&
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extraSamples) == 1 &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1 &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) == 1 &&
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) == 1 &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, stripRows) == 1 &&
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kResolution) == 1 &&
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kResolution) == 1 &&
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1;
    if (ok && layerCount) {
        ok = TIFFSetField(tiff, TiffFile::kLayerCountTag, *layerCount) == 1;
    }
    return ok;
}

bool TiffPageWriter::WriteStrips(const Surface& surface, std::uint32_t stripRows) {
    TIFF* tiff = m_tiff.Handle();
    const int width = surface.Width();
    const std::int64_t rowBytes = std::int64_t{width} * 4;
    // Sized for a full strip; the nothrow form turns a failed allocation into a false result
    // instead of an exception.
    std::unique_ptr<unsigned char[]> strip(new (std::nothrow) unsigned char[stripRows * rowBytes]);
    if (!strip) {
        return false;
    }
    const bool premultiplied = surface.IsPremultiplied();
    tstrip_t index = 0;
    for (int y = 0; y < surface.Height(); y += static_cast<int>(stripRows), ++index) {
        // The last strip may be short: 100 rows in strips of 65 give 65 and then 35, and only
        // those 35 rows are encoded.
        const int rows = std::min(static_cast<int>(stripRows), surface.Height() - y);
        for (int row = 0; row < rows; ++row) {
            PutStraightRow(surface.ScanLine(y + row), width, premultiplied,
                           strip.get() + row * rowBytes);
        }
        if (TIFFWriteEncodedStrip(tiff, index, strip.get(), rows * rowBytes) < 0) {
            return false;
        }
    }
    return true;
}

bool TiffPageWriter::Close() { return m_tiff.Close(); }

}  // namespace tv
