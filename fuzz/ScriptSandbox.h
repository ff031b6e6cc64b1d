#pragma once

#include <string>

#include "cli/StrokeScript.h"

namespace tv {

// Keeps a fuzzed stroke script to a small page and away from the user's files. Every path is
// moved into a folder of its own: 'open' gets one of the small page files made there at start
// (chosen by the extension the script named, so each reader is reached) and 'save' writes there
// under the extension the script named, so the format choice stays the script's.
//
// A script is run only when no page it makes, opens or grows exceeds kMaxPageSide on either side:
// painting costs grow with the page, and a script may legitimately ask for a page of gigabytes,
// which is a big input and not a fault. Coordinates, pressures and brush values are left as they
// are, extreme ones included, as nothing else bounds them.
class ScriptSandbox {
public:
    static constexpr int kMaxPageSide = 64;

    ScriptSandbox();
    ~ScriptSandbox();
    ScriptSandbox(const ScriptSandbox&) = delete;
    ScriptSandbox& operator=(const ScriptSandbox&) = delete;

    // The script as it is to run, with its paths moved into the folder; false when it is
    // beyond the bound above.
    bool Confine(const StrokeScript& script, StrokeScript* confined) const;

private:
    void MakeOpenablePages() const;
    std::string ConfinedPath(const ScriptLine& line) const;
    bool IsWithinPageBound(const StrokeScript& script) const;

    std::string m_folder;
};

}  // namespace tv
