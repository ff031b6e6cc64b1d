#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "brushes/core/BrushArchiveReader.h"
#include "brushes/core/BuiltinBrushTable.h"
#include "brushes/core/CvellBrush.h"

namespace tv {

class Prompter;

constexpr int kCustomBrushCount = 10;

// How LoadCustomBrushes found the library file.
enum class BrushLoadResult {
    Loaded,     // ten records were read
    Created,    // there was no readable file; ten free slots were written
    Rewritten,  // the file was corrupt; the user was told and the slots were written free
    Kept,       // the file is there but cannot be read; the user was told, and it is not written
};

// The seventeen built-in brushes, the ten custom slots, and the file the custom slots live in
// between runs. The application owns one for the whole run.
class BrushLibrary {
public:
    static constexpr const char* kDefaultFileName = "customBrush.vel";
    static constexpr const char* kCorruptMessage = "Custom brush file is corrupt.\nReload file.";
    static constexpr const char* kCantSaveMessage = "Can't save custom brush";
    // A library file of ten brushes is a few hundred bytes; no more than this is ever read, so
    // that a damaged or foreign file cannot make the program hold gigabytes.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    BrushLibrary();
    BrushLibrary(const BrushLibrary&) = delete;
    BrushLibrary& operator=(const BrushLibrary&) = delete;

    void CreateBuiltinBrushes();

    // Reads the ten custom slots from the file; a missing file is created with ten free slots,
    // and a corrupt one is reported and rewritten the same way. A file that is there but cannot
    // be read (its permissions, another user's, not a regular file) may hold brushes: the user
    // is told that the brushes cannot be saved, and no save of this library replaces it. The
    // file name becomes absolute. When the file cannot be written, the user is told that the
    // brushes cannot be saved.
    BrushLoadResult LoadCustomBrushes(Prompter& prompter);
    // Writes the ten custom slots; tells the user and returns false when that fails or the file
    // was kept at loading, in which case the file stays as it was.
    bool SaveCustomBrushes(Prompter& prompter) const;

    // Reads slots 0 to 9 in turn from an archive and stops at the first one that fails; the slots
    // read before it keep what was read. Bytes after the tenth record are not looked at.
    ArchiveError ReadCustomBrushes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> WriteCustomBrushes() const;

    const CvellBrush& GetBuiltinBrush(int slot) const { return builtinBrushes[slot]; }
    CvellBrush& GetCustomBrush(int slot) { return customBrushes[slot]; }
    const CvellBrush& GetCustomBrush(int slot) const { return customBrushes[slot]; }

    const std::string& GetCustomBrushFileName() const { return customBrushFileName; }
    void SetCustomBrushFileName(const std::string& fileName) { customBrushFileName = fileName; }

private:
    void ResolveFileName();
    void FreeAllCustomBrushes();
    BrushLoadResult RecreateFile(Prompter& prompter, BrushLoadResult result);

    std::string customBrushFileName;
    bool m_fileKept = false;
    CvellBrush builtinBrushes[kBuiltinBrushCount];
    CvellBrush customBrushes[kCustomBrushCount];
};

}  // namespace tv
