#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pagefile/Failure.h"
#include "pagefile/TiffFormChoice.h"

namespace tv {

class AtomicFile;
class Surface;

// The layered page file: a multi-page TIFF with the N layer pictures, front layer first, then
// the N labels in the same order, and the layer count tag on the first page. The pictures go to
// the encoder straight from the surfaces given; nothing is copied.
class LayeredFileWriter {
public:
    // Nothing when the whole file now stands at the path. Otherwise the first step that failed:
    // UnableToSave when there is no layer or the file cannot be begun, its first page written or
    // completed, SaveImage for a later picture, SaveLabel for a label. A file already at the
    // path stays as it was unless the whole page was saved. On a failure reason says why, as
    // far as the system or libtiff said. The file is classic TIFF unless it may pass 4 GiB, then
    // BigTIFF (see TiffFormChoice).
    static std::optional<Failure> Save(const std::string& path,
                                       const std::vector<const Surface*>& pictures,
                                       const std::vector<const Surface*>& labels,
                                       std::string& reason);
    // The same file written into an atomic file begun here, which the caller commits; the
    // failures are those of Save before the commit.
    static std::optional<Failure> Stage(AtomicFile& file, const std::string& path,
                                        const std::vector<const Surface*>& pictures,
                                        const std::vector<const Surface*>& labels,
                                        std::string& reason);
    // Save in the form given, whatever the size.
    static std::optional<Failure> SaveAs(const std::string& path,
                                         const std::vector<const Surface*>& pictures,
                                         const std::vector<const Surface*>& labels, TiffForm form,
                                         std::string& reason);

    // The form Save chooses for these pictures and labels.
    static TiffForm FormFor(const std::vector<const Surface*>& pictures,
                            const std::vector<const Surface*>& labels);

private:
    static std::optional<Failure> StageAs(AtomicFile& file, const std::string& path,
                                          const std::vector<const Surface*>& pictures,
                                          const std::vector<const Surface*>& labels, TiffForm form,
                                          std::string& reason);
    static std::optional<Failure> Write(int fd, const std::vector<const Surface*>& pictures,
                                        const std::vector<const Surface*>& labels, TiffForm form,
                                        std::string& reason);
};

}  // namespace tv
