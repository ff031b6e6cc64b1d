/*
 * Writes a page's pictures and then its labels as successive pages of one TIFF. The saving calls
 * meet in StageAs, which begins the atomic file and passes its descriptor to Write. Save and
 * SaveAs commit afterwards, while Stage leaves the commit to its caller. An empty result means
 * success; a failure from a file or writer step carries that object's own reason.
 */
#include "pagefile/LayeredFileWriter.h"

#include "pagefile/AtomicFile.h"
#include "pagefile/TiffPageWriter.h"
#include "raster/Surface.h"

namespace tv {

std::optional<Failure> LayeredFileWriter::Save(const std::string& path,
                                               const std::vector<const Surface*>& pictures,
                                               const std::vector<const Surface*>& labels,
                                               std::string& reason) {
    return SaveAs(path, pictures, labels, FormFor(pictures, labels), reason);
}

TiffForm LayeredFileWriter::FormFor(const std::vector<const Surface*>& pictures,
                                    const std::vector<const Surface*>& labels) {
    // Only widths and heights are gathered, one entry per page to be written, labels included.
    // Each pointer is dereferenced here, so null surfaces are not allowed in either list.
    std::vector<TiffPageSize> pages;
    pages.reserve(pictures.size() + labels.size());
    for (const std::vector<const Surface*>* surfaces : {&pictures, &labels}) {
        for (const Surface* surface : *surfaces) {
            pages.push_back(TiffPageSize{surface->Width(), surface->Height()});
        }
    }
    return TiffFormChoice::For(pages);
}

std::optional<Failure> LayeredFileWriter::SaveAs(const std::string& path,
                                                 const std::vector<const Surface*>& pictures,
                                                 const std::vector<const Surface*>& labels,
                                                 TiffForm form, std::string& reason) {
    AtomicFile file;
    // Returning here leaves the file uncommitted, so whatever stood at the path stays.
    if (const std::optional<Failure> failure =
            StageAs(file, path, pictures, labels, form, reason)) {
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
    return StageAs(file, path, pictures, labels, FormFor(pictures, labels), reason);
}

std::optional<Failure> LayeredFileWriter::StageAs(AtomicFile& file, const std::string& path,
                                                  const std::vector<const Surface*>& pictures,
                                                  const std::vector<const Surface*>& labels,
                                                  TiffForm form, std::string& reason) {
    // Tested before Begin, so an empty page touches no file, and Write may rely on pictures[0].
    // The reason is left as the caller passed it.
    if (pictures.empty()) {
        return Failure::UnableToSave;
    }
    if (!file.Begin(path)) {
        reason = file.Reason();
        return Failure::UnableToSave;
    }
    return Write(file.Descriptor(), pictures, labels, form, reason);
}

std::optional<Failure> LayeredFileWriter::Write(int fd, const std::vector<const Surface*>& pictures,
                                                const std::vector<const Surface*>& labels,
                                                TiffForm form, std::string& reason) {
    TiffPageWriter writer;
    const auto fail = [&](Failure failure) {
        reason = writer.Reason();
        return failure;
    };
    // Only the first page gets the layer count, which tells a reader where labels start: three
    // pictures and three labels make six pages, the first marked 3. Its failure counts as
    // UnableToSave, so the loop below starts at 1.
    if (!writer.Open(fd, form) ||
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
    // Finishing the TIFF can fail as well, so the result is checked here, before SaveAs or the
    // caller of Stage can commit.
    if (!writer.Close()) {
        return fail(Failure::UnableToSave);
    }
    return std::nullopt;
}

}  // namespace tv
