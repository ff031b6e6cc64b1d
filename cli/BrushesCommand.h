#pragma once

#include <string>

namespace tv {

// `brushes PATH`: loads a custom brush library file as the program does at start-up (creating it
// when missing, rewriting it when corrupt) and prints the ten slots, one a line: slot, name,
// kind and the six parameters, separated by tabs. Messages go to stderr. Returns 0, or 1 when a
// message had to be shown.
int RunBrushesCommand(const std::string& path);

}  // namespace tv
