#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "pagefile/TiffFile.h"
#include "pagefile/TiffFormChoice.h"

namespace tv {

class Surface;

// Writes pages of a multi-page TIFF in the form every reader tried shows alike: 8-bit RGB plus
// one unassociated (straight) alpha sample, contiguous samples, strips of about 256 KiB,
// compressed with Adobe Deflate and the horizontal predictor. A premultiplied surface is turned
// straight strip by strip, so no copy of the page is made.
class TiffPageWriter {
public:
    TiffPageWriter();
    ~TiffPageWriter();
    TiffPageWriter(const TiffPageWriter&) = delete;
    TiffPageWriter& operator=(const TiffPageWriter&) = delete;

    // The rows of each strip of a page this wide and high: about 256 KiB, at least one row.
    static std::uint32_t StripRows(int width, int height);

    // Starts a file of that form on its own duplicate of the descriptor.
    bool Open(int fd, TiffForm form);
    // Appends one page; the layer count tag goes on it when given.
    bool WritePage(const Surface& surface, std::optional<std::uint32_t> layerCount);
    // Completes the file; false when its last bytes could not be written.
    bool Close();

    // libtiff's last message about this file; empty when it gave none.
    const std::string& Reason() const { return m_tiff.LastError(); }

private:
    bool WriteTags(const Surface& surface, std::optional<std::uint32_t> layerCount,
                   std::uint32_t stripRows);
    bool WriteStrips(const Surface& surface, std::uint32_t stripRows);

    TiffFile m_tiff;
};

}  // namespace tv
