#pragma once

namespace tv {

// What a save writes: the page flattened over white in one of the flat formats, or the layered
// page file that keeps every layer and label.
enum class SaveFormat { FlatJpeg, FlatBmp, FlatPng, Layered };

}  // namespace tv
