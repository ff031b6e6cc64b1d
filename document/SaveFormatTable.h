#pragma once

#include <string_view>

#include "pagefile/SaveFormat.h"

namespace tv {

// The text after the last '.' of the file name part of a path; empty when there is none.
std::string_view FileExtension(std::string_view path);
// The file name part of a path.
std::string_view FileNamePart(std::string_view path);

// The format Save As writes for an extension. The comparison is exact and case-sensitive: only
// all-lower and all-upper spellings are known, and every other extension gets JPEG data.
SaveFormat SaveFormatForExtension(std::string_view extension);

}  // namespace tv
