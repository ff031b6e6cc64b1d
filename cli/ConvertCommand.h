#pragma once

#include <string>

namespace tv {

// Opens a picture or page file and saves it under another name, in the format Save As picks for
// that name's extension. Messages go to stderr; 0 on success, 1 when the open or the save fails.
int RunConvertCommand(const std::string& input, const std::string& output);

}  // namespace tv
