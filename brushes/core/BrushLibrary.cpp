#include "BrushLibrary.h"

#include <filesystem>

#include "BrushArchiveWriter.h"
#include "LibraryFileIo.h"
#include "Prompter.h"

namespace tv {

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
    const FileReadResult file = ReadFileHead(customBrushFileName, kMaxFileBytes);
    if (file.status == FileReadStatus::NotOpenable) {
        return RecreateFile(prompter, BrushLoadResult::Created);
    }
    // A read error is reported like damaged data, so that losing the slots is never silent.
    if (file.status == FileReadStatus::ReadFailed ||
        ReadCustomBrushes(file.bytes) != ArchiveError::None) {
        prompter.Tell(kCorruptMessage);
        return RecreateFile(prompter, BrushLoadResult::Rewritten);
    }
    return BrushLoadResult::Loaded;
}

bool BrushLibrary::SaveCustomBrushes(Prompter& prompter) const {
    if (!ReplaceFileAtomically(customBrushFileName, WriteCustomBrushes())) {
        prompter.Tell(kCantSaveMessage);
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
