#include "pagefile/TiffFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace tv {

namespace {

// The largest block libtiff may allocate at once. This program's own strips hold about 256 KiB
// (or one row of a wider page), far below it; only a foreign page stored as a few huge strips
// or tiles reaches it, and is refused.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{2} << 30;

// libtiff's messages are a line each; a longer one is cut.
constexpr std::size_t kMaxMessageBytes = 512;

TIFFExtendProc g_parentExtender = nullptr;

void ExtendTags(TIFF* tiff) {
    static const TIFFFieldInfo kLayerCountField[] = {
        {TiffFile::kLayerCountTag, 1, 1, TIFF_LONG, FIELD_CUSTOM, 1, 0,
         const_cast<char*>("LayerCount")},
    };
    TIFFMergeFieldInfo(tiff, kLayerCountField, 1);
    if (g_parentExtender) {
        g_parentExtender(tiff);
    }
}

void SetUpLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandlerExt(nullptr);
        TIFFSetWarningHandlerExt(nullptr);
        g_parentExtender = TIFFSetTagExtender(ExtendTags);
    });
}

}  // namespace

TiffFile::~TiffFile() { Close(); }

bool TiffFile::Open(int fd, Mode mode) {
    Close();
    SetUpLibrary();
    m_lastError.clear();
    const int own = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        return false;
    }
    if (mode == Mode::Read) {
        ::lseek(own, 0, SEEK_SET);
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        ::close(own);
        return false;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffFile::OnError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffFile::OnWarning, this);
    // "m": plain reads instead of a memory map, so a file that shrinks under us gives a read
    // error rather than a bus error.
    const char* openMode = mode == Mode::Read ? "rm" : mode == Mode::WriteBig ? "w8" : "w";
    m_tiff = TIFFFdOpenExt(own, "page", openMode, options);
    TIFFOpenOptionsFree(options);
    if (!m_tiff) {
        ::close(own);
        return false;
    }
    m_mode = mode;
    m_error = false;
    return true;
}

bool TiffFile::Close() {
    if (!m_tiff) {
        return true;
    }
    const bool flushed = m_mode == Mode::Read || TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    return flushed && !TakeError();
}

bool TiffFile::TakeError() {
    const bool error = m_error;
    m_error = false;
    return error;
}

int TiffFile::OnError(TIFF*, void* self, const char* module, const char* format, va_list args) {
    auto* file = static_cast<TiffFile*>(self);
    file->m_error = true;
    char text[kMaxMessageBytes];
    std::vsnprintf(text, sizeof text, format, args);
    file->m_lastError = module != nullptr && *module != '\0' ? std::string(module) + ": " + text
                                                             : std::string(text);
    return 1;
}

int TiffFile::OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace tv
