#pragma once

#include <cstdint>
#include <string>

namespace tv {

// Rewrites the layer count tag of a layered page file in place, so that the file claims a number
// of layers it does not hold. False when the file is not a little-endian TIFF with the tag in
// its first directory.
bool SetStoredLayerCount(const std::string& path, std::uint32_t count);

}  // namespace tv
