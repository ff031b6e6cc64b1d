/*
 * Runs a script in stages, each of which must succeed before the next: read the whole text, parse
 * it, run its lines, then write the files the run left pending. A failed stage prints the script's
 * path with the reason and picks the exit status.
 */
#include "cli/ReplayCommand.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/ScriptRunner.h"
#include "cli/StderrPrompter.h"
#include "cli/StrokeScript.h"

namespace tv {

namespace {

constexpr int kBadScript = 2;
constexpr int kFailed = 1;

bool ReadText(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    *text = contents.str();
    // An empty file inserts nothing and sets the fail bit on contents alone, so it still counts as
    // read, with empty text.
    return !file.bad();
}

}  // namespace

int RunReplayCommand(const std::string& scriptPath) {
    std::string text;
    if (!ReadText(scriptPath, &text)) {
        std::fprintf(stderr, "%s: cannot read the script\n", scriptPath.c_str());
        return kFailed;
    }
    StrokeScript script;
    if (!script.Parse(text)) {
        std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), script.Error().c_str());
        return kBadScript;
    }
    StderrPrompter prompter;
    ScriptRunner runner(prompter);
    if (!runner.Run(script)) {
        std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), runner.Error().c_str());
        return runner.EngineFailed() ? kFailed : kBadScript;
    }
    std::string error;
    if (!runner.WritePendingFiles(&error)) {
        std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
        return kFailed;
    }
    return 0;
}

}  // namespace tv
