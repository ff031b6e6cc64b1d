#pragma once

#include <string_view>

namespace tv {

// The format codes of Canvas::SavePage.
enum class SaveFormat : int { FlatJpeg = 0, FlatBmp = 1, FlatPng = 2, Layered = 3 };

// The text after the last '.' of the file name part of a path; empty when there is none.
std::string_view FileExtension(std::string_view path);
// The file name part of a path.
std::string_view FileNamePart(std::string_view path);

// The format Save As writes for an extension. The comparison is exact and case-sensitive: only
// all-lower and all-upper spellings are known, and every other extension gets JPEG data.
SaveFormat SaveFormatForExtension(std::string_view extension);

}  // namespace tv
