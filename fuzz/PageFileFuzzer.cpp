// Feeds arbitrary bytes to the page loader the way File, Open reaches it: a reset page, a file
// opened by name and recognised by its content (TIFF, PNG, JPEG or BMP), loaded into layers.
// Besides the sanitizers' checks it asserts what every load promises: the page ends with at
// least one layer, within the layer capacity, and a layer for every index below the count.
#include <cstdint>
#include <cstdlib>

#include "canvas/Canvas.h"
#include "document/DocumentSettings.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/SilentPrompter.h"

namespace {

// The page before the load is small, so that a refused file (which gets one empty layer at the
// old size) costs little; a file's own size replaces it.
constexpr unsigned kStartPageSide = 64;

bool HasEveryLayer(tv::Canvas& canvas) {
    for (int index = 0; index < static_cast<int>(canvas.GetLayerCount()); ++index) {
        if (!canvas.GetLayer(index) || !canvas.GetPictureAgent(index) ||
            !canvas.GetLabelAgent(index)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tv::MemoryFile file;
    static tv::SilentPrompter prompter;
    constexpr tv::DocumentSettings kSettings;
    if (!file.Fill(data, size)) {
        std::abort();
    }
    tv::Canvas canvas(prompter);
    canvas.Init(kStartPageSide, kStartPageSide, static_cast<unsigned>(kSettings.maxLayerNum),
                static_cast<unsigned>(kSettings.maxNumUndo));
    canvas.Reset();
    canvas.LoadPage(file.Path());
    const unsigned count = canvas.GetLayerCount();
    if (count < 1 || count > static_cast<unsigned>(kSettings.maxLayerNum) ||
        !HasEveryLayer(canvas)) {
        std::abort();
    }
    return 0;
}
