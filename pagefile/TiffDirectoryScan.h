#pragma once

#include <cstdint>
#include <optional>

namespace tv {

class InputFile;

// A walk over a TIFF file's chain of directories that reads only the directories themselves,
// before libtiff sees the file. It counts the pages, finds the layer count tag of the first page,
// and refuses directories whose tags would make libtiff allocate more than the file can hold.
// The chain ends at the first directory that lies outside the file, repeats an earlier one
// (a loop), breaks a limit of FileLimits, or once there are more pages than directories fit in
// the file.
class TiffDirectoryScan {
public:
    // False when the header is not TIFF or the first directory is unusable.
    bool Scan(const InputFile& file);

    // Usable directories from the first one on; at least 1 after a successful scan.
    int GetPageCount() const { return m_pageCount; }
    // The first page's layer count tag, when it is one 32-bit integer (LONG or SLONG, count 1),
    // read as signed. A tag of another type or count is no layer count.
    std::optional<std::int32_t> GetLayerCount() const { return m_layerCount; }

private:
    class Reader;

    bool ScanDirectory(const Reader& reader, std::uint64_t offset, std::uint64_t* next, bool first);

    int m_pageCount = 0;
    std::optional<std::int32_t> m_layerCount;
};

}  // namespace tv
