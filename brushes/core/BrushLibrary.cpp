#include "brushes/core/BrushLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "brushes/core/BrushArchiveWriter.h"
#include "canvas/Prompter.h"
#include "pagefile/AtomicFile.h"
#include "pagefile/InputFile.h"

namespace tv {

namespace {

enum class FileRead {
    Read,
    Missing,     // nothing at the path
    Unreadable,  // there, but not to be opened for reading, or not a regular file
    Failed,      // opened, but the system reported an error while reading
};

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Reads at most limit bytes from the start of the file; reason says why it could not.
FileRead ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                      std::string& reason) {
    InputFile file;
    if (!file.Open(path)) {
        reason = file.Reason();
        return Exists(path) ? FileRead::Unreadable : FileRead::Missing;
    }
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), limit)));
    if (!file.ReadAt(0, bytes.data(), bytes.size())) {
        reason = file.Reason();
        return FileRead::Failed;
    }
    return FileRead::Read;
}

}  // namespace

BrushLibrary::BrushLibrary() : customBrushFileName(kDefaultFileName) {}

void BrushLibrary::CreateBuiltinBrushes() {
    for (int slot = 0; slot < kBuiltinBrushCount; ++slot) {
        const BuiltinBrushRow& row = kBuiltinBrushTable[slot];
        builtinBrushes[slot].SetParams(row.params);
        builtinBrushes[slot].SetName(row.name);
        builtinBrushes[slot].SetKind(row.kind);
    }
}

// The name is resolved against the current directory of the first open, so that a later change
// of directory (a file dialog, say) does not move the file the exit save writes.
void BrushLibrary::ResolveFileName() {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(customBrushFileName, error);
    if (!error) {
        customBrushFileName = absolute.string();
    }
}

void BrushLibrary::FreeAllCustomBrushes() {
    for (CvellBrush& brush : customBrushes) {
        brush.SetKind(EmptySlot);
    }
}

BrushLoadResult BrushLibrary::RecreateFile(Prompter& prompter, BrushLoadResult result) {
    FreeAllCustomBrushes();
    SaveCustomBrushes(prompter);
    return result;
}

BrushLoadResult BrushLibrary::LoadCustomBrushes(Prompter& prompter) {
    ResolveFileName();
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const FileRead read = ReadFileHead(customBrushFileName, kMaxFileBytes, bytes, reason);
    if (read == FileRead::Missing) {
        return RecreateFile(prompter, BrushLoadResult::Created);
    }
    if (read == FileRead::Unreadable) {
        FreeAllCustomBrushes();
        m_fileKept = true;
        prompter.TellAboutFile(kCantSaveMessage, FileProblem{customBrushFileName, reason});
        return BrushLoadResult::Kept;
    }
    // A read error is reported like damaged data, so that losing the slots is never silent.
    const bool damaged = read == FileRead::Read && ReadCustomBrushes(bytes) != ArchiveError::None;
    if (damaged) {
        reason = "the brush data is damaged";
    }
    if (read == FileRead::Failed || damaged) {
        prompter.TellAboutFile(kCorruptMessage, FileProblem{customBrushFileName, reason});
        return RecreateFile(prompter, BrushLoadResult::Rewritten);
    }
    return BrushLoadResult::Loaded;
}

bool BrushLibrary::SaveCustomBrushes(Prompter& prompter) const {
    if (m_fileKept) {
        prompter.TellAboutFile(kCantSaveMessage,
                               FileProblem{customBrushFileName, "the file could not be read"});
        return false;
    }
    // The new content replaces the old file only once complete, so that a failed or interrupted
    // save never leaves the library truncated.
    const std::vector<std::uint8_t> bytes = WriteCustomBrushes();
    std::string reason;
    if (!AtomicFile::WriteWhole(customBrushFileName, bytes.data(), bytes.size(), reason)) {
        prompter.TellAboutFile(kCantSaveMessage, FileProblem{customBrushFileName, reason});
        return false;
    }
    return true;
}

ArchiveError BrushLibrary::ReadCustomBrushes(std::span<const std::uint8_t> bytes) {
    BrushArchiveReader archive(bytes);
    for (CvellBrush& brush : customBrushes) {
        const ArchiveError error = archive.ReadObject(brush);
        if (error != ArchiveError::None) {
            return error;
        }
    }
    return ArchiveError::None;
}

std::vector<std::uint8_t> BrushLibrary::WriteCustomBrushes() const {
    BrushArchiveWriter archive;
    for (const CvellBrush& brush : customBrushes) {
        archive.WriteObject(brush);
    }
    return archive.Bytes();
}

}  // namespace tv
