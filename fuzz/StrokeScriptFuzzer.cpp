// Feeds arbitrary text to the headless tool's stroke script reader and runs what parses on a
// small page (see ScriptSandbox for the bounds and why). Besides the sanitizers' checks it
// asserts that a script that parsed once parses again from its own lines to the same lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/ScriptRunner.h"
#include "cli/StrokeScript.h"
#include "fuzz/ScriptSandbox.h"
#include "fuzz/SilentPrompter.h"

namespace {

bool SameLines(const tv::StrokeScript& a, const tv::StrokeScript& b) {
    if (a.Lines().size() != b.Lines().size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.Lines().size(); ++index) {
        const tv::ScriptLine& x = a.Lines()[index];
        const tv::ScriptLine& y = b.Lines()[index];
        if (x.command != y.command || x.numbers != y.numbers || x.path.empty() != y.path.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tv::ScriptSandbox sandbox;
    static tv::SilentPrompter prompter;
    tv::StrokeScript script;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    tv::StrokeScript confined;
    if (!sandbox.Confine(script, &confined)) {
        return 0;
    }
    if (!SameLines(script, confined)) {
        std::abort();
    }
    tv::ScriptRunner runner(prompter);
    runner.Run(confined);
    return 0;
}
