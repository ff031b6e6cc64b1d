/*
 * Rewrites a parsed stroke script so that its paths stay in a private temporary folder and its
 * work is bounded. The constructor creates the folder and fills it with small page files for
 * 'open'. Confine runs both bound checks over the lines, then prints the lines back to text with
 * their paths replaced and parses that text into the result. The destructor removes the folder
 * with whatever the scripts saved there.
 */
#include "fuzz/ScriptSandbox.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "canvas/Canvas.h"
#include "document/SaveFormatTable.h"
#include "fuzz/SilentPrompter.h"

namespace tv {

namespace {

// IsWithinPageBound takes this as the size of an opened page, so the pages made and the check
// change together.
constexpr int kOpenablePageSide = 8;
// ConfinedPath compares exactly, so 'PNG' or 'tiff' is sent to the missing file rather than to a
// page.
constexpr std::string_view kOpenableExtensions[] = {"tif", "png", "jpg", "bmp"};
// The pen's largest tip before any 'brush' line, the most a label's walk covers (its width and a
// halo), and what a dab's halo and rounding add to a tip's reach.
constexpr long long kDefaultTip = 10;
constexpr long long kLabelReach = 200;
constexpr long long kReachMargin = 16;
// Extensions longer than this are no format's, and a long one would only lengthen the name.
constexpr std::size_t kMaxExtension = 8;

std::string MakeFolder() {
    // mkdtemp overwrites the six X's in place, so this string is the folder's real name
    // afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tv-fuzz-script-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

// Only letters and digits of the extension: the rest of the name stays the sandbox's own.
std::string PlainExtension(std::string_view path) {
    // Other characters are skipped, not treated as an end: 'p-n_g' becomes 'png'.
    std::string extension;
    for (const char c : FileExtension(path)) {
        if (std::isalnum(static_cast<unsigned char>(c)) && extension.size() < kMaxExtension) {
            extension.push_back(c);
        }
    }
    return extension;
}

// The longer side of the step: from (0, 0) to (3, -7) it is 7. Widening before the subtraction
// keeps a step across the whole int range from overflowing.
long long StepLength(const std::vector<int>& from, const std::vector<int>& to) {
    return std::max(std::llabs(static_cast<long long>(to[0]) - from[0]),
                    std::llabs(static_cast<long long>(to[1]) - from[1]));
}

std::string LineText(const ScriptLine& line, const std::string& path) {
    std::string text = line.command;
    for (const int number : line.numbers) {
        text += " " + std::to_string(number);
    }
    return path.empty() ? text : text + " " + path;
}

}  // namespace

ScriptSandbox::ScriptSandbox() : m_folder(MakeFolder()) { MakeOpenablePages(); }

ScriptSandbox::~ScriptSandbox() {
    // With an error code a failed removal is ignored instead of being thrown out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// Two layers with a dab on the front one, saved once in each format 'open' can be sent to.
void ScriptSandbox::MakeOpenablePages() const {
    SilentPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(kOpenablePageSide, kOpenablePageSide, 2, 1);
    if (!canvas.AddLayer() || !canvas.AddLayer()) {
        std::abort();
    }
    canvas.GetPenState().SetColor(MakeColor(200, 30, 60, 90));
    canvas.GetStroke().Press(PenSample{100, 4, 4});
    canvas.GetStroke().Release();
    for (const std::string_view extension : kOpenableExtensions) {
        const std::string path = m_folder + "/page." + std::string(extension);
        if (!canvas.SavePage(path, SaveFormatForExtension(extension))) {
            std::abort();
        }
    }
}

std::string ScriptSandbox::ConfinedPath(const ScriptLine& line) const {
    const std::string extension = PlainExtension(line.path);
    if (line.command == "open") {
        const bool openable =
            std::find(std::begin(kOpenableExtensions), std::end(kOpenableExtensions), extension) !=
            std::end(kOpenableExtensions);
        // No code here creates 'missing', so an unknown extension exercises a failed open. Saves
        // use another base name, which keeps the page files unchanged from one script to the next.
        return m_folder + (openable ? "/page." + extension : "/missing");
    }
    return m_folder + "/saved." + extension;
}

bool ScriptSandbox::IsWithinPageBound(const StrokeScript& script) {
    long long width = 0;
    long long height = 0;
    for (const ScriptLine& line : script.Lines()) {
        if (line.command == "page") {
            width = line.numbers[0];
            height = line.numbers[1];
        } else if (line.command == "open") {
            // Taking the larger side keeps the estimate high enough whether or not the open
            // replaces the current page.
            width = std::max<long long>(width, kOpenablePageSide);
            height = std::max<long long>(height, kOpenablePageSide);
        } else if (line.command == "grow") {
            width += line.numbers[0];
            height += line.numbers[1];
        }
        // Tested after each line: 'page 60 60' followed by 'grow 5 0' gives 65 and is refused,
        // whatever later lines do.
        if (width > kMaxPageSide || height > kMaxPageSide) {
            return false;
        }
    }
    return true;
}

bool ScriptSandbox::IsWithinWorkBound(const StrokeScript& script) {
    long long walk = 0;
    long long widestTip = kDefaultTip;
    int writes = 0;
    const std::vector<int>* last = nullptr;
    for (const ScriptLine& line : script.Lines()) {
        const bool pen = line.command == "down" || line.command == "move";
        const bool label = line.command == "label-down" || line.command == "label-move";
        if (line.command == "brush") {
            // Holds the tip of the latest 'brush' line, not the widest so far; a negative one
            // counts as 0.
            widestTip = std::max(0, line.numbers[1]);
        } else if (pen || label) {
            if (last) {
                const long long reach =
                    label ? kLabelReach : 2 * kMaxPageSide + widestTip + kReachMargin;
                // With the default tip a pen step counts at most 2 * 64 + 10 + 16 = 154, so 26
                // long steps pass (4004) and the 27th is refused (4158). The step from one
                // stroke's end to the next 'down' is counted too.
                walk += std::min(reach, StepLength(*last, line.numbers));
            }
            last = &line.numbers;
        } else if (line.command == "save" || line.command == "save-pam") {
            ++writes;
        }
        if (walk > kMaxWalk || writes > kMaxWrites) {
            return false;
        }
    }
    return true;
}

bool ScriptSandbox::Confine(const StrokeScript& script, StrokeScript* confined) const {
    // On refusal the caller's confined script is left untouched.
    if (!IsWithinPageBound(script) || !IsWithinWorkBound(script)) {
        return false;
    }
    std::string text;
    for (const ScriptLine& line : script.Lines()) {
        // A line without a path stays without one, so the rewritten script keeps the shape of the
        // original.
        text += LineText(line, line.path.empty() ? "" : ConfinedPath(line)) + "\n";
    }
    return confined->Parse(text);
}

}  // namespace tv
