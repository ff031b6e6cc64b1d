/*
 * Reads a TIFF in one forward pass: Open scans the directory chain first and only then lets
 * libtiff open the same descriptor, and NextPage moves on by one directory. Each page call builds
 * a short-lived decoder over the shared handle, so it acts on whichever directory was read last,
 * and Open must have succeeded before it.
 */
#include "pagefile/TiffPageReader.h"

#include "pagefile/FileLimits.h"
#include "pagefile/InputFile.h"
#include "pagefile/TiffPageDecoder.h"

namespace tv {

bool TiffPageReader::Open(const InputFile& file) {
    m_reason.clear();
    if (!m_scan.Scan(file)) {
        m_reason = "no TIFF header or a damaged first directory";
        return false;
    }
    if (!m_tiff.Open(file.Descriptor(), TiffFile::Mode::Read)) {
        // m_reason stays empty here so that Reason falls through to libtiff's own message.
        return false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(m_tiff.Handle(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(m_tiff.Handle(), TIFFTAG_IMAGELENGTH, &height)) {
        m_reason = "the first page has no size";
        return false;
    }
    if (!FileLimits::IsPageSizeAllowed(width, height)) {
        m_reason = "the page is too large";
        return false;
    }
    m_fileSize = file.Size();
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_current = 0;
    m_ended = false;
    return true;
}

bool TiffPageReader::NextPage() {
    // The scan's page count caps the walk: with 3 pages, a call at m_current 2 stops without
    // asking libtiff. m_current then keeps the last page reached.
    if (m_ended || m_current + 1 >= m_scan.GetPageCount() ||
        TIFFReadDirectory(m_tiff.Handle()) != 1) {
        m_ended = true;
        return false;
    }
    ++m_current;
    return true;
}

bool TiffPageReader::CanDecodePage() { return TiffPageDecoder(m_tiff, m_fileSize).CanDecode(); }

bool TiffPageReader::DrawPage(DrawAgent& target) {
    return TiffPageDecoder(m_tiff, m_fileSize).Draw(target);
}

const std::string& TiffPageReader::Reason() const {
    return m_reason.empty() ? m_tiff.LastError() : m_reason;
}

}  // namespace tv
