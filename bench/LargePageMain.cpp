// Saves and reopens a page whose layered file passes 4 GiB: 20 layers of 8192 x 8192 pixels of
// noise, which does not compress, as the page that classic TIFF could not hold. Prints the file's
// form, its size beside the bound the writer decided by, and the time to save and to open it,
// and checks every pixel that came back. Needs about 6 GiB of free memory and 6 GiB of free disk
// where the file goes (the first argument, by default the current directory); with less it says
// so and stops without failing.
#include <sys/statvfs.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "pagefile/LayeredFileWriter.h"
#include "pagefile/TiffFormChoice.h"
#include "raster/Surface.h"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPage = 8192;
constexpr int kLayers = 20;
constexpr int kLabelWidth = 180;
constexpr int kLabelHeight = 60;
// Room for the file beside the pictures, and for the loaded page beside nothing else: the first
// page is let go before the file is opened.
constexpr double kMemoryMargin = 1.2;
constexpr double kDiskMargin = 1.1;

class PrintingPrompter : public Prompter {
public:
    void Tell(const std::string& text) override { std::printf("message: %s\n", text.c_str()); }
    void TellAboutFile(const std::string& text, const FileProblem&) override { Tell(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

// The noise of one layer, the same each time for the same seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    std::uint32_t NextPixel() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return Premultiply(m_state | 0x01000000u);
    }

private:
    std::uint32_t m_state;
};

void Paint(Surface& picture, std::uint32_t seed) {
    Noise noise(seed);
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint32_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            row[x] = noise.NextPixel();
        }
    }
}

bool Matches(const Surface& picture, std::uint32_t seed) {
    Noise noise(seed);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            if (row[x] != noise.NextPixel()) {
                std::printf("first difference at (%d, %d)\n", x, y);
                return false;
            }
        }
    }
    return true;
}

std::uint64_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return 0;
}

std::uint64_t AvailableDisk(const std::string& directory) {
    struct statvfs info {};
    if (::statvfs(directory.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

double GiB(std::uint64_t bytes) { return static_cast<double>(bytes) / (1u << 30); }

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int VersionOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[4] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    return file ? header[2] | header[3] << 8 : -1;
}

std::uint64_t FileSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::uint64_t>(file.tellg()) : 0;
}

std::vector<TiffPageSize> Pages() {
    std::vector<TiffPageSize> pages(kLayers, TiffPageSize{kPage, kPage});
    pages.insert(pages.end(), kLayers, TiffPageSize{kLabelWidth, kLabelHeight});
    return pages;
}

int Run(const std::string& directory) {
    const std::uint64_t bound = TiffFormChoice::FileBytesBound(Pages());
    const std::uint64_t pictureBytes = std::uint64_t{kLayers} * kPage * kPage * 4;
    const std::uint64_t memory = AvailableMemory();
    const std::uint64_t disk = AvailableDisk(directory);
    std::printf("page %d x %d, %d layers: %.2f GiB of pixels, file at most %.2f GiB\n", kPage,
                kPage, kLayers, GiB(pictureBytes), GiB(bound));
    if (static_cast<double>(memory) < kMemoryMargin * static_cast<double>(pictureBytes)) {
        std::printf("skipped: %.2f GiB of memory free, %.2f GiB needed\n", GiB(memory),
                    kMemoryMargin * GiB(pictureBytes));
        return 0;
    }
    if (static_cast<double>(disk) < kDiskMargin * static_cast<double>(bound)) {
        std::printf("skipped: %.2f GiB free on disk in %s, %.2f GiB needed\n", GiB(disk),
                    directory.c_str(), kDiskMargin * GiB(bound));
        return 0;
    }
    const std::string path = directory + "/large-page.tif";
    {
        PrintingPrompter prompter;
        Canvas page(prompter);
        page.Init(kPage, kPage, kLayers, 1);
        for (int i = 0; i < kLayers; ++i) {
            if (!page.AddLayer()) {
                std::printf("layer %d could not be made\n", i);
                return 1;
            }
            Paint(*page.GetLayer(i)->GetPicture(), static_cast<std::uint32_t>(i));
        }
        const Clock::time_point start = Clock::now();
        const bool saved = page.SavePage(path, SaveFormat::Layered);
        std::printf("save: %s in %.1f s\n", saved ? "done" : "FAILED", SecondsSince(start));
        if (!saved) {
            return 1;
        }
    }
    const std::uint64_t size = FileSize(path);
    std::printf("file: %s, %.3f GiB (%llu bytes), bound %llu bytes\n",
                VersionOf(path) == 43 ? "BigTIFF" : "classic TIFF", GiB(size),
                static_cast<unsigned long long>(size), static_cast<unsigned long long>(bound));
    PrintingPrompter prompter;
    Canvas loaded(prompter);
    loaded.Init(64, 64, kLayers, 1);
    const Clock::time_point start = Clock::now();
    const bool opened = loaded.LoadPage(path);
    std::printf("open: %s in %.1f s\n", opened ? "done" : "FAILED", SecondsSince(start));
    bool same = opened && static_cast<int>(loaded.GetLayerCount()) == kLayers;
    for (int i = 0; same && i < kLayers; ++i) {
        same = Matches(*loaded.GetLayer(i)->GetPicture(), static_cast<std::uint32_t>(i));
    }
    std::printf("pixels: %s\n", same ? "all the same" : "DIFFERENT");
    std::remove(path.c_str());
    return same && size <= bound ? 0 : 1;
}

}  // namespace
}  // namespace tv

int main(int argc, char** argv) { return tv::Run(argc > 1 ? argv[1] : "."); }
