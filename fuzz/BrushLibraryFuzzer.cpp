// Feeds arbitrary bytes to the custom brush library reader. Besides the sanitizers' checks it
// asserts that whatever was read saves to bytes that read back to the same slots and save to the
// same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "brushes/core/BrushLibrary.h"

namespace {

bool SameSlots(const tv::BrushLibrary& a, const tv::BrushLibrary& b) {
    for (int slot = 0; slot < tv::kCustomBrushCount; ++slot) {
        const tv::CvellBrush& x = a.GetCustomBrush(slot);
        const tv::CvellBrush& y = b.GetCustomBrush(slot);
        if (x.GetName() != y.GetName() || x.GetKind() != y.GetKind()) {
            return false;
        }
        for (int index = 0; index < tv::kBrushParamCount; ++index) {
            if (x.GetParam(index) != y.GetParam(index)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::BrushLibrary library;
    library.ReadCustomBrushes(std::span<const std::uint8_t>(data, size));
    const std::vector<std::uint8_t> saved = library.WriteCustomBrushes();

    tv::BrushLibrary reread;
    if (reread.ReadCustomBrushes(saved) != tv::ArchiveError::None || !SameSlots(library, reread) ||
        reread.WriteCustomBrushes() != saved) {
        std::abort();
    }
    return 0;
}
