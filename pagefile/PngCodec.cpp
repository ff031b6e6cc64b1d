/*
 * Decodes PNG files into ARGB surfaces and encodes surfaces as RGB PNG through libpng. Decode and
 * Encode own the resources and keep a PngJob on their stack, while ReadHeader, ReadRows and
 * WriteRows make the libpng calls that may jump. On an error OnPngError stores the text in the job
 * and jumps back into the running helper, which returns false; the owner then reports the text and
 * cleans up.
 */
#include "pagefile/PngCodec.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "pagefile/FileLimits.h"
#include "pagefile/InputFile.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// 96 dots per inch.
constexpr png_uint_32 kDotsPerMetre = 3780;

constexpr const char* kNoMemory = "not enough memory";

// Handed to libpng as its error pointer, so it must outlive the png struct. It lives in the caller
// of the jumping frame, so its contents are still valid after a jump.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* stream = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // libpng's last error message, kept in place: nothing may allocate on the way to the jump.
    char message[256] = {};
};

// Must not return to libpng, hence the jump. At most 255 characters are copied, so the last byte
// keeps its initial zero and the text is always terminated.
void OnPngError(png_structp png, png_const_charp text) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::strncpy(job->message, text, sizeof job->message - 1);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit blue, green, red, alpha whatever the file holds: the bytes
// of a little-endian ARGB word.
bool ReadHeader(PngJob* job) {
    // Each helper sets its own jump target, because jumping into a frame that has already returned
    // is undefined.
    if (setjmp(png_jmpbuf(job->png))) {
        return false;
    }
    png_init_io(job->png, job->stream);
    // libpng's own default refuses sides above a million, below pages this program makes; the
    // size is checked against memory once the header is read.
    png_set_user_limits(job->png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(job->png, job->info);
    int depth = 0;
    int colorType = 0;
    png_get_IHDR(job->png, job->info, &job->width, &job->height, &depth, &colorType, nullptr,
                 nullptr, nullptr);
    // Expanding turns palette entries into RGB, widens grey below 8 bits and makes a tRNS chunk
    // into alpha.
    png_set_expand(job->png);
    png_set_scale_16(job->png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(job->png);
    }
    png_set_bgr(job->png);
    // With neither an alpha channel nor a tRNS chunk there is no fourth byte, so a constant opaque
    // one is added.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 &&
        png_get_valid(job->png, job->info, PNG_INFO_tRNS) == 0) {
        png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    // The update above has recomputed the row size for the transformations asked for. A picture
    // 100 pixels wide must give 400 bytes, or libpng would not fill the surface's rows as Decode
    // lays them out.
    return png_get_rowbytes(job->png, job->info) == png_size_t{job->width} * 4;
}

bool ReadRows(PngJob* job, png_bytepp rows) {
    if (setjmp(png_jmpbuf(job->png))) {
        return false;
    }
    png_read_image(job->png, rows);
    return true;
}

bool WriteRows(PngJob* job, const Surface* image) {
    if (setjmp(png_jmpbuf(job->png))) {
        return false;
    }
    png_init_io(job->png, job->stream);
    png_set_IHDR(job->png, job->info, job->width, job->height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(job->png, job->info, kDotsPerMetre, kDotsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(job->png, job->info);
    // These two calls describe the rows handed in, not the file, whose header is already written
    // as RGB: bytes B, G, R, A go out as R, G, B.
    png_set_bgr(job->png);
    // The fourth byte of every pixel (alpha) is left out.
    png_set_filler(job->png, 0, PNG_FILLER_AFTER);
    for (png_uint_32 y = 0; y < job->height; ++y) {
        png_write_row(job->png,
                      reinterpret_cast<png_const_bytep>(image->ScanLine(static_cast<int>(y))));
    }
    png_write_end(job->png, job->info);
    return true;
}

}  // namespace

std::unique_ptr<Surface> PngCodec::Decode(const InputFile& file, std::string& reason) {
    PngJob job;
    job.stream = file.OpenStream();
    if (!job.stream) {
        reason = std::generic_category().message(errno);
        return nullptr;
    }
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    std::unique_ptr<Surface> image;
    if (!job.info) {
        reason = kNoMemory;
    } else if (!ReadHeader(&job)) {
        reason = job.message;
    } else if (!FileLimits::IsPageSizeAllowed(job.width, job.height)) {
        reason = "the picture is too large";
    } else {
        // ReadHeader's limit keeps both sides within 31 bits, so the casts to int lose nothing.
        image = Surface::Create(static_cast<int>(job.width), static_cast<int>(job.height),
                                PixelFormat::Argb);
        // A throwing new would leave past the cleanup at the end, leaking the png structs and the
        // stream.
        std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[job.height]);
        if (image && rows) {
            for (png_uint_32 y = 0; y < job.height; ++y) {
                // The row pointers lead into the surface itself, so libpng decodes in place
                // without a second buffer.
                rows[y] = reinterpret_cast<png_bytep>(image->ScanLine(static_cast<int>(y)));
            }
        }
        if (!rows || !image) {
            reason = kNoMemory;
            image.reset();
        } else if (!ReadRows(&job, rows.get())) {
            reason = job.message;
            // Rows may be partly filled when an error strikes; such a picture is dropped, not
            // returned.
            image.reset();
        }
    }
    // Every path after the stream was opened comes through here, including the one where creating
    // the structs failed.
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    std::fclose(job.stream);
    return image;
}

bool PngCodec::Encode(const Surface& image, std::FILE* stream, std::string& reason) {
    PngJob job;
    job.stream = stream;
    job.width = static_cast<png_uint_32>(image.Width());
    job.height = static_cast<png_uint_32>(image.Height());
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    // WriteRows runs only when both structs exist. The stream belongs to the caller and stays
    // open.
    const bool written = job.info && WriteRows(&job, &image);
    if (!written) {
        reason = job.info ? job.message : kNoMemory;
    }
    png_destroy_write_struct(&job.png, &job.info);
    return written;
}

}  // namespace tv
