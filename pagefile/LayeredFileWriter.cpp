#include "pagefile/LayeredFileWriter.h"

#include "pagefile/AtomicFile.h"
#include "pagefile/TiffPageWriter.h"

namespace tv {

std::optional<Failure> LayeredFileWriter::Save(const std::string& path,
                                               const std::vector<const Surface*>& pictures,
                                               const std::vector<const Surface*>& labels,
                                               std::string& reason) {
    AtomicFile file;
    if (const std::optional<Failure> failure = Stage(file, path, pictures, labels, reason)) {
        return failure;
    }
    if (!file.Commit()) {
        reason = file.Reason();
        return Failure::UnableToSave;
    }
    return std::nullopt;
}

std::optional<Failure> LayeredFileWriter::Stage(AtomicFile& file, const std::string& path,
                                                const std::vector<const Surface*>& pictures,
                                                const std::vector<const Surface*>& labels,
                                                std::string& reason) {
    if (pictures.empty()) {
        return Failure::UnableToSave;
    }
    if (!file.Begin(path)) {
        reason = file.Reason();
        return Failure::UnableToSave;
    }
    return Write(file.Descriptor(), pictures, labels, reason);
}

std::optional<Failure> LayeredFileWriter::Write(int fd, const std::vector<const Surface*>& pictures,
                                                const std::vector<const Surface*>& labels,
                                                std::string& reason) {
    TiffPageWriter writer;
    const auto fail = [&](Failure failure) {
        reason = writer.Reason();
        return failure;
    };
    if (!writer.Open(fd) ||
        !writer.WritePage(*pictures[0], static_cast<std::uint32_t>(pictures.size()))) {
        return fail(Failure::UnableToSave);
    }
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        if (!writer.WritePage(*pictures[i], std::nullopt)) {
            return fail(Failure::SaveImage);
        }
    }
    for (const Surface* label : labels) {
        if (!writer.WritePage(*label, std::nullopt)) {
            return fail(Failure::SaveLabel);
        }
    }
    if (!writer.Close()) {
        return fail(Failure::UnableToSave);
    }
    return std::nullopt;
}

}  // namespace tv
