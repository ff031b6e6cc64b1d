#include "pagefile/LayeredFileWriter.h"

#include "pagefile/AtomicFile.h"
#include "pagefile/TiffPageWriter.h"

namespace tv {

std::optional<Failure> LayeredFileWriter::Save(const std::string& path,
                                               const std::vector<const Surface*>& pictures,
                                               const std::vector<const Surface*>& labels) {
    AtomicFile file;
    if (pictures.empty() || !file.Begin(path)) {
        return Failure::UnableToSave;
    }
    if (const std::optional<Failure> failure = Write(file.Descriptor(), pictures, labels)) {
        return failure;
    }
    if (!file.Commit()) {
        return Failure::UnableToSave;
    }
    return std::nullopt;
}

std::optional<Failure> LayeredFileWriter::Write(int fd, const std::vector<const Surface*>& pictures,
                                                const std::vector<const Surface*>& labels) {
    TiffPageWriter writer;
    if (!writer.Open(fd) ||
        !writer.WritePage(*pictures[0], static_cast<std::uint32_t>(pictures.size()))) {
        return Failure::UnableToSave;
    }
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        if (!writer.WritePage(*pictures[i], std::nullopt)) {
            return Failure::SaveImage;
        }
    }
    for (const Surface* label : labels) {
        if (!writer.WritePage(*label, std::nullopt)) {
            return Failure::SaveLabel;
        }
    }
    if (!writer.Close()) {
        return Failure::UnableToSave;
    }
    return std::nullopt;
}

}  // namespace tv
