/*
 * Tells PNG, JPEG, BMP and TIFF files apart by comparing up to eight leading bytes with fixed
 * signatures.
 */
#include "pagefile/ImageFormat.h"

#include <cstring>

#include "pagefile/InputFile.h"

namespace tv {

namespace {

constexpr std::size_t kSignatureBytes = 8;

// The length is passed in because the TIFF signatures contain zero bytes, where a string
// comparison would stop. The size check keeps a shorter file from matching on the zeros that pad
// head.
bool StartsWith(const unsigned char* head, std::size_t size, const char* signature,
                std::size_t length) {
    return size >= length && std::memcmp(head, signature, length) == 0;
}

}  // namespace

ImageFormat DetectImageFormat(const InputFile& file) {
    unsigned char head[kSignatureBytes] = {};
    // For an open but empty file size is 0: reading nothing succeeds, no signature fits and the
    // answer is Unknown.
    const std::size_t size =
        file.Size() < kSignatureBytes ? static_cast<std::size_t>(file.Size()) : kSignatureBytes;
    if (!file.ReadAt(0, head, size)) {
        return ImageFormat::Unknown;
    }
    if (StartsWith(head, size, "\x89PNG\r\n\x1a\n", 8)) {
        return ImageFormat::Png;
    }
    if (StartsWith(head, size, "\xff\xd8\xff", 3)) {
        return ImageFormat::Jpeg;
    }
    if (StartsWith(head, size, "BM", 2)) {
        return ImageFormat::Bmp;
    }
    // Classic TIFF (42) and BigTIFF (43), in either byte order.
    if (StartsWith(head, size, "II*\0", 4) || StartsWith(head, size, "MM\0*", 4) ||
        StartsWith(head, size, "II+\0", 4) || StartsWith(head, size, "MM\0+", 4)) {
        return ImageFormat::Tiff;
    }
    return ImageFormat::Unknown;
}

}  // namespace tv
