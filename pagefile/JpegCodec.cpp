/*
 * Decodes JPEG files into 32-bit surfaces and encodes surfaces as JPEG through libjpeg, turning
 * the library's errors into a false result and a message. Decode runs ReadHeader, checks the size,
 * creates the surface and then runs ReadRows; Encode does its work in WriteRows. These three
 * helpers each set the jump point to which the error callbacks return, and they share a job struct
 * that outlives the jump, so the public methods can clean up in one place.
 */
#include "pagefile/JpegCodec.h"

// jpeglib.h needs the standard types declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "pagefile/FileLimits.h"
#include "pagefile/InputFile.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr int kQuality = 75;
constexpr UINT16 kDotsPerInch = 96;

constexpr const char* kNoMemory = "not enough memory";

// base must stay the first member: the callbacks get a pointer to it and cast that to the whole
// struct.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    // The library's last error, or the warning that told damage, kept for the message.
    char message[JMSG_LENGTH_MAX] = {};
};

void KeepMessage(j_common_ptr info) {
    info->err->format_message(info, reinterpret_cast<JpegErrors*>(info->err)->message);
}

// libjpeg does not expect error_exit to return, so control jumps to the latest setjmp. No
// destructors run for the frames skipped, so code between setjmp and a library call must not hold
// locals that need one.
void OnJpegError(j_common_ptr info) {
    KeepMessage(info);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// The warnings that say part of the picture is missing or wrong. libjpeg goes on after them and
// fills what it could not decode with grey, so the picture would look whole.
bool IsDamage(int code) {
    switch (code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_NOT_SEQUENTIAL:
            return true;
        default:
            return false;
    }
}

// Warnings are not printed; one that tells damage ends the decoding as an error would.
void OnJpegMessage(j_common_ptr info, int level) {
    // Negative levels are warnings; the others are trace messages and are dropped.
    if (level < 0 && IsDamage(info->err->msg_code)) {
        OnJpegError(info);
    }
}

void OnJpegOutput(j_common_ptr) {}

void Refuse(j_common_ptr info, const char* reason) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", reason);
    std::longjmp(errors->jump, 1);
}

// Each scan of a progressive file is a pass over the whole picture, so the work of a file grows
// with its scans times its pixels; a small file can ask for minutes of it.
struct ScanBudget {
    // First for the same reason as in JpegErrors: OnJpegProgress casts the library's progress
    // pointer back to ScanBudget.
    jpeg_progress_mgr base{};
    std::uint64_t maxScanPixels = 0;
};

void OnJpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) {
        return;
    }
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    const auto scans = static_cast<std::uint64_t>(std::max(decompress->input_scan_number, 0));
    const std::uint64_t pixels =
        std::uint64_t{decompress->image_width} * std::uint64_t{decompress->image_height};
    if (scans > static_cast<std::uint64_t>(FileLimits::kMaxJpegScans)) {
        Refuse(info, JpegCodec::kTooManyScans);
    }
    const std::uint64_t budget = reinterpret_cast<const ScanBudget*>(info->progress)->maxScanPixels;
    // With a budget of 1,000,000 and a picture of 300 by 300, 11 scans make 990,000 and pass,
    // while 12 make 1,080,000 and are refused. Ten scans or fewer pass whatever the size. The scan
    // limit above also keeps this product small enough for 64 bits.
    if (scans > FileLimits::kUsualJpegScans && scans * pixels > budget) {
        Refuse(info, JpegCodec::kTooMuchWork);
    }
}

void SetUpErrors(JpegErrors* errors) {
    jpeg_std_error(&errors->base);
    errors->base.error_exit = OnJpegError;
    errors->base.emit_message = OnJpegMessage;
    errors->base.output_message = OnJpegOutput;
}

struct ReadJob {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    ScanBudget budget;
    std::FILE* stream = nullptr;
    // Set once the library object exists, so that Decode destroys only what was created.
    bool created = false;
};

struct WriteJob {
    jpeg_compress_struct info{};
    JpegErrors errors;
    std::FILE* stream = nullptr;
    bool created = false;
};

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

bool ReadHeader(ReadJob* job) {
    // Reached a second time, with a nonzero value, when a callback jumps. What must survive the
    // jump lives in the job, because locals changed after setjmp would have indeterminate values.
    if (setjmp(job->errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&job->info);
    job->created = true;
    // These settings have to follow jpeg_create_decompress, which clears the struct apart from err
    // and client_data and sets up mem.
    job->info.mem->max_memory_to_use = FileLimits::kMaxJpegMemory;
    job->budget.base.progress_monitor = OnJpegProgress;
    job->info.progress = &job->budget.base;
    jpeg_stdio_src(&job->info, job->stream);
    jpeg_read_header(&job->info, TRUE);
    // Both choices give four bytes per pixel, so either kind of row fits a surface row. libjpeg
    // converts YCCK to CMYK but not CMYK to RGB, which is left to CmykToBgra.
    job->info.out_color_space = IsCmyk(job->info.jpeg_color_space) ? JCS_CMYK : JCS_EXT_BGRA;
    return true;
}

// CMYK rows become opaque BGRA in place. Files with an Adobe marker store the inks inverted,
// which is how Photoshop writes them.
void CmykToBgra(unsigned char* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        int ink[4];
        for (int i = 0; i < 4; ++i) {
            // After this step 255 means no ink and 0 full ink, whichever way the file stores it.
            ink[i] = inverted ? row[i] : 255 - row[i];
        }
        const auto channel = [&](int c) {
            // Scales the colour by black, rounding to nearest: 128 with a black value of 128 gives
            // (16384 + 127) / 255 = 64. All four inputs were copied to ink first, so overwriting
            // row is harmless.
            return static_cast<unsigned char>((ink[c] * ink[3] + 127) / 255);
        };
        const unsigned char red = channel(0);
        const unsigned char green = channel(1);
        const unsigned char blue = channel(2);
        row[0] = blue;
        row[1] = green;
        row[2] = red;
        row[3] = 255;
    }
}

bool ReadRows(ReadJob* job, Surface* image) {
    // A new jump point is needed, as the one set in ReadHeader died when that function returned.
    if (setjmp(job->errors.jump)) {
        return false;
    }
    jpeg_start_decompress(&job->info);
    // Rows are decoded straight into the surface, so a different width or component count would
    // write past a row, and a greater height past the last one.
    if (job->info.output_components != 4 ||
        job->info.output_width != static_cast<JDIMENSION>(image->Width()) ||
        job->info.output_height != static_cast<JDIMENSION>(image->Height())) {
        return false;
    }
    const bool cmyk = job->info.out_color_space == JCS_CMYK;
    while (job->info.output_scanline < job->info.output_height) {
        auto* row = reinterpret_cast<unsigned char*>(
            image->ScanLine(static_cast<int>(job->info.output_scanline)));
        JSAMPROW rows[1] = {row};
        // Advances output_scanline, which drives the loop and picks the next surface row.
        jpeg_read_scanlines(&job->info, rows, 1);
        if (cmyk) {
            CmykToBgra(row, job->info.output_width, job->info.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&job->info);
    return true;
}

bool WriteRows(WriteJob* job, const Surface* image) {
    if (setjmp(job->errors.jump)) {
        return false;
    }
    jpeg_create_compress(&job->info);
    job->created = true;
    jpeg_stdio_dest(&job->info, job->stream);
    job->info.image_width = static_cast<JDIMENSION>(image->Width());
    job->info.image_height = static_cast<JDIMENSION>(image->Height());
    job->info.input_components = 4;
    // The fourth byte is skipped, so alpha never reaches the file. The input layout must be set
    // before jpeg_set_defaults, which derives the file's colour space from it.
    job->info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&job->info);
    jpeg_set_quality(&job->info, kQuality, TRUE);
    // Unit 1 means dots per inch. The density comes after jpeg_set_defaults, which would reset it.
    job->info.density_unit = 1;
    job->info.X_density = kDotsPerInch;
    job->info.Y_density = kDotsPerInch;
    jpeg_start_compress(&job->info, TRUE);
    while (job->info.next_scanline < job->info.image_height) {
        const std::uint32_t* row = image->ScanLine(static_cast<int>(job->info.next_scanline));
        // The library's row type is not const, but compression only reads the samples.
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(reinterpret_cast<const JSAMPLE*>(row))};
        jpeg_write_scanlines(&job->info, rows, 1);
    }
    // Writes out the remaining data and flushes the stream; a write error here still jumps to the
    // setjmp above.
    jpeg_finish_compress(&job->info);
    return true;
}

}  // namespace

std::unique_ptr<Surface> JpegCodec::Decode(const InputFile& file, std::string& reason,
                                           std::uint64_t maxScanPixels) {
    ReadJob job;
    SetUpErrors(&job.errors);
    // The error manager must be in place before the library object is created, since creation
    // itself can report an error.
    job.info.err = &job.errors.base;
    job.budget.maxScanPixels = maxScanPixels;
    job.stream = file.OpenStream();
    if (!job.stream) {
        reason = std::generic_category().message(errno);
        return nullptr;
    }
    std::unique_ptr<Surface> image;
    if (!ReadHeader(&job)) {
        // The size test below uses only the header's dimensions, so an oversized picture is
        // refused before its surface is allocated.
        reason = job.errors.message;
    } else if (!FileLimits::IsPageSizeAllowed(job.info.image_width, job.info.image_height)) {
        reason = "the picture is too large";
    } else {
        image = Surface::Create(static_cast<int>(job.info.image_width),
                                static_cast<int>(job.info.image_height), PixelFormat::Argb);
        if (!image) {
            reason = kNoMemory;
        } else if (!ReadRows(&job, image.get())) {
            reason = job.errors.message;
            // Drops the partly filled surface, so a damaged file yields nullptr and not half a
            // picture.
            image.reset();
        }
    }
    // Success and failure both pass through here, which frees the decoder before its stream is
    // closed.
    if (job.created) {
        jpeg_destroy_decompress(&job.info);
    }
    std::fclose(job.stream);
    return image;
}

bool JpegCodec::Encode(const Surface& image, std::FILE* stream, std::string& reason) {
    WriteJob job;
    SetUpErrors(&job.errors);
    job.info.err = &job.errors.base;
    job.stream = stream;
    const bool written = WriteRows(&job, &image);
    if (!written) {
        reason = job.errors.message;
    }
    // Only the compressor is released; the stream stays open for the caller, which closes it.
    if (job.created) {
        jpeg_destroy_compress(&job.info);
    }
    return written;
}

}  // namespace tv
