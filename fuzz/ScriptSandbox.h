#pragma once

#include <string>

#include "cli/StrokeScript.h"

namespace tv {

// Keeps a fuzzed stroke script to a small page and away from the user's files. Every path is
// moved into a folder of its own: 'open' gets one of the small page files made there at start
// (chosen by the extension the script named, so each reader is reached) and 'save' writes there
// under the extension the script named, so the format choice stays the script's.
//
// A script is run only when its work is bounded by the size of the page and of the input, as the
// work of a legitimate script may be as large as it asks and a fuzz run has no time for that:
// - no page it makes, opens or grows exceeds kMaxPageSide on either side, as painting, saving
//   and growing cost grows with the page;
// - its strokes walk at most kMaxWalk page pixels in all: a segment is painted dab by dab over
//   the part of it from which a dab can reach the page, which grows with the tip, so a huge tip
//   between the ends of the int range takes hours. Each step between samples counts its longest
//   side, but no more than the page's side and the widest tip of the brush then set can reach
//   (the label's size for handwriting);
// - it writes at most kMaxWrites files, each held in memory until the script ends.
// Coordinates, pressures and brush values are otherwise left as they are, extreme ones included.
class ScriptSandbox {
public:
    static constexpr int kMaxPageSide = 64;
    static constexpr long long kMaxWalk = 4096;
    static constexpr int kMaxWrites = 8;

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
    static bool IsWithinPageBound(const StrokeScript& script);
    static bool IsWithinWorkBound(const StrokeScript& script);

    std::string m_folder;
};

}  // namespace tv
