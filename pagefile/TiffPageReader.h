#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pagefile/TiffDirectoryScan.h"
#include "pagefile/TiffFile.h"

namespace tv {

class DrawAgent;
class InputFile;

// Walks the pages of a TIFF file once, front to back. Going from page i to page i + 1 reads one
// directory, so visiting every page costs as much as the pages themselves: selecting pages by
// number would make libtiff walk the chain from the start each time.
class TiffPageReader {
public:
    // Scans the directories and opens the first page; false when the file is no TIFF this
    // program can read or its first page has no usable size.
    bool Open(const InputFile& file);

    std::optional<std::int32_t> GetLayerCount() const { return m_scan.GetLayerCount(); }
    int GetPageWidth() const { return m_width; }
    int GetPageHeight() const { return m_height; }
    int GetCurrentPage() const { return m_current; }

    // Moves to the next page; false at the end of the chain or when the next directory cannot be
    // read, after which every later page counts as missing.
    bool NextPage();
    // See TiffPageDecoder.
    bool CanDecodePage();
    bool DrawPage(DrawAgent& target);

    // Why the file or a page could not be read: libtiff's last message, or what Open found
    // wrong before libtiff was asked; empty when neither knows more.
    const std::string& Reason() const;

private:
    TiffFile m_tiff;
    TiffDirectoryScan m_scan;
    std::uint64_t m_fileSize = 0;
    int m_width = 0;
    int m_height = 0;
    int m_current = 0;
    bool m_ended = false;
    std::string m_reason;
};

}  // namespace tv
