#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string>

namespace tv {

// One libtiff handle over a file descriptor, with the library set up once for the program:
// libtiff's own printing of errors and warnings is turned off (this handle records errors and
// the last error's message instead), and the layer count tag is known to it.
class TiffFile {
public:
    // The private tag of the first page that holds the number of layers (LONG, count 1).
    static constexpr ttag_t kLayerCountTag = 1825;

    // Write makes a classic TIFF, WriteBig a BigTIFF.
    enum class Mode { Read, Write, WriteBig };

    TiffFile() = default;
    ~TiffFile();
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    // Works on its own duplicate of the descriptor; false when libtiff refuses the file.
    bool Open(int fd, Mode mode);
    // Finishes the file; for writing, false when its last bytes could not be written.
    bool Close();

    TIFF* Handle() const { return m_tiff; }
    // Whether libtiff reported an error since the last call, which clears the record. Decoders
    // test this after every read: some of libtiff's readers carry on after an error.
    bool TakeError();
    // libtiff's last error message for this handle ("module: text"); empty when it gave none.
    // Taking the error leaves it, so that it can still be told once the failure is reported.
    const std::string& LastError() const { return m_lastError; }

private:
    static int OnError(TIFF* tiff, void* self, const char* module, const char* format,
                       va_list args);
    static int OnWarning(TIFF* tiff, void* self, const char* module, const char* format,
                         va_list args);

    TIFF* m_tiff = nullptr;
    Mode m_mode = Mode::Read;
    bool m_error = false;
    std::string m_lastError;
};

}  // namespace tv
