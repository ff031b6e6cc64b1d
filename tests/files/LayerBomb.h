#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// A TIFF file of many large pages whose strips all point at one small deflate stream: a few
// hundred kilobytes that decode to gigabytes. Its pages are in this program's own form (8-bit
// RGBA, unassociated alpha), every sample of every pixel the given byte, and it has no layer
// count, so every page asks to become a layer.
class LayerBomb {
public:
    static std::vector<unsigned char> Make(int pages, std::uint32_t side, std::uint32_t stripRows,
                                           unsigned char sample);
};

}  // namespace tv
