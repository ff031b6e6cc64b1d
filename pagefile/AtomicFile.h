#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace tv {

// Writes a file so that the one already at the path is never destroyed by a failed save: the
// bytes go to a temporary file in the same directory, which is flushed to disk and renamed over
// the target only once it is complete. Without a Commit the temporary file is removed again, so
// a failed first save leaves nothing behind either.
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

    // Creates the temporary file beside the target (beside the file a symbolic link points to).
    // False when it cannot be created.
    bool Begin(const std::string& path);

    // The temporary file, for writers that take their own duplicate of it.
    int Descriptor() const { return m_fd; }
    // A stream over a new descriptor of the temporary file; the caller closes it with CloseStream,
    // which reports whether every byte got out.
    std::FILE* OpenStream();
    bool CloseStream(std::FILE* stream);

    // Flushes the temporary file to disk and renames it over the target.
    bool Commit();

    // The system's text for the last step that failed (creating, writing, flushing or renaming
    // the file); empty when none did.
    const std::string& Reason() const { return m_reason; }

private:
    bool Fail(int error);
    void Discard();

    int m_fd = -1;
    std::string m_target;
    std::string m_temporary;
    std::string m_reason;
};

}  // namespace tv
