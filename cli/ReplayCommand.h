#pragma once

#include <string>

namespace tv {

// tesselveller-batch replay SCRIPT: 0 on success, 2 for a bad script line, 1 when the engine or
// the disk fails. Nothing is written unless every line ran.
int RunReplayCommand(const std::string& scriptPath);

}  // namespace tv
