#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "cli/ScriptPrompter.h"
#include "cli/StrokeScript.h"
#include "pagefile/AtomicFile.h"

namespace tv {

// A file the script asked for, held back until the whole script has run, so that a failing
// line leaves nothing written: either its bytes, or a page file already written into an atomic
// file beside the target, to be committed over it.
struct PendingFile {
    std::string path;
    std::string bytes;
    std::unique_ptr<AtomicFile> staged;
};

// Runs a parsed stroke script on a page of its own.
class ScriptRunner {
public:
    explicit ScriptRunner(Prompter& prompter);
    // Staged page files that were never written out go with the runner.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // False with Error() set at the first line that cannot run; EngineFailed() tells a failure
    // of the engine (reported through the prompter) from a line that makes no sense here.
    bool Run(const StrokeScript& script);

    const std::string& Error() const { return m_error; }
    bool EngineFailed() const { return m_engineFailed; }
    // Puts every pending file in place, in script order; false with the path and the reason
    // at the first that fails.
    bool WritePendingFiles(std::string* error);
    const Canvas* GetCanvas() const { return m_canvas.get(); }

private:
    bool RunLine(const ScriptLine& line);
    bool NewPage(const ScriptLine& line);
    bool OpenPage(const ScriptLine& line);
    bool SavePage(const ScriptLine& line);
    bool NeedsPage(const ScriptLine& line);
    bool NeedsLayer(const ScriptLine& line);
    bool NeedsPenUp(const ScriptLine& line);
    void PressLabel(const ScriptLine& line);
    void ReleaseLabel();
    // The layer window's commands and undo and redo, each a step the page's history knows.
    bool RunLayerCommand(const ScriptLine& line);
    bool CanRunLayerCommand(const ScriptLine& line);
    void ApplyLayerCommand(const ScriptLine& line);
    void ShowLayer(int index, bool shown);
    bool Fail(const ScriptLine& line, const std::string& message);
    void DiscardPendingFiles();

    ScriptPrompter m_prompter;
    std::unique_ptr<Canvas> m_canvas;
    // The label as it was when the handwriting under way began, for its undo step.
    std::unique_ptr<Surface> m_labelBefore;
    std::vector<PendingFile> m_pending;
    std::string m_error;
    bool m_engineFailed = false;
};

}  // namespace tv
