#pragma once

#include <cstddef>

namespace tv {

class InputFile;

enum class ImageFormat { Unknown, Jpeg, Bmp, Png, Tiff };

// Recognises a file by its first bytes, whatever its name says.
ImageFormat DetectImageFormat(const InputFile& file);

}  // namespace tv
