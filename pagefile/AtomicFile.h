#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace tv {

// Writes a file so that the one already at the path is never destroyed by a failed save: the
// bytes go to a temporary file in the same directory, which is flushed to disk and renamed over
// the target only once it is complete. The temporary file has no name until the commit where
// the file system allows it, so a process killed while writing leaves nothing behind; elsewhere
// it is a hidden name of the program's own pattern, which the next save in that directory
// removes once no save holds it. Without a Commit the temporary file is removed again, so a
// failed first save leaves nothing behind either.
//
// The save goes to the file a symbolic link names, and the link stays. A target that is there
// but is not a regular file, or that the user may not write, is refused: the save would
// otherwise replace it with a new file, whatever its permissions or kind.
class AtomicFile {
public:
    // The whole file at once: true only when every byte is on disk under the path. Otherwise
    // reason says why (see Reason).
    static bool WriteWhole(const std::string& path, const void* bytes, std::size_t size,
                           std::string& reason);

    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the target. False when the target may not be replaced or
    // the temporary file cannot be created.
    bool Begin(const std::string& path);

    // The temporary file, for writers that take their own duplicate of it.
    int Descriptor() const { return m_fd; }
    // A stream over a new descriptor of the temporary file; the caller closes it with CloseStream,
    // which reports whether every byte got out.
    std::FILE* OpenStream();
    bool CloseStream(std::FILE* stream);

    // Flushes the temporary file to disk, renames it over the target and flushes the directory,
    // in that order, so that the new name never stands for a file that is not whole on disk.
    bool Commit();

    // The system's text for the last step that failed (creating, writing, flushing or renaming
    // the file), or what is wrong with the target; empty when none did.
    const std::string& Reason() const { return m_reason; }

private:
    bool CheckTarget();
    bool CreateTemporary(const std::string& directory);
    bool NameTemporary();
    bool Fail(int error);
    bool Fail(const std::string& reason);
    void Discard();

    int m_fd = -1;
    std::string m_target;
    // Empty while the temporary file has no name.
    std::string m_temporary;
    std::string m_reason;
};

}  // namespace tv
