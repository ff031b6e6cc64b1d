#include "ProgressiveJpeg.h"

// jpeglib.h needs the standard types declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>

namespace tv {

namespace {

// The largest bit shift libjpeg allows in a scan of 8-bit samples.
constexpr int kMaxShift = 10;
constexpr int kCoefficients = 64;
constexpr int kScansPerCoefficient = kMaxShift + 1;

// Every coefficient (band) of every component, first at its coarsest bit and then each finer
// bit; the DC bands of all components come first, as a decoder needs them before the rest.
std::vector<jpeg_scan_info> Script(int components, int scans) {
    std::vector<jpeg_scan_info> script;
    for (int coefficient = 0; coefficient < kCoefficients; ++coefficient) {
        for (int shift = kMaxShift; shift >= 0; --shift) {
            for (int component = 0; component < components; ++component) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = 1;
                scan.component_index[0] = component;
                scan.Ss = coefficient;
                scan.Se = coefficient;
                scan.Ah = shift == kMaxShift ? 0 : shift + 1;
                scan.Al = shift;
                script.push_back(scan);
            }
        }
    }
    script.resize(static_cast<std::size_t>(scans));
    return script;
}

}  // namespace

int ProgressiveJpeg::MaxScans(int components) {
    return components * kCoefficients * kScansPerCoefficient;
}

std::vector<unsigned char> ProgressiveJpeg::Make(int width, int height, int components, int scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    const std::vector<jpeg_scan_info> script = Script(components, scans);
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width * components; ++x) {
            row[static_cast<std::size_t>(x)] =
                static_cast<JSAMPLE>((x * 7 + static_cast<int>(info.next_scanline) * 3) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

}  // namespace tv
