#include "cli/ScriptRunner.h"

#include <algorithm>
#include <array>

#include "canvas/UndoApplier.h"
#include "cli/OutputFile.h"
#include "cli/PamWriter.h"
#include "document/DocumentSettings.h"
#include "document/SaveFormatTable.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// Label handwriting ignores pressure; the pad hands every sample in at full percent.
constexpr int kLabelPressure = 100;

// A script's page holds as many layers and undo steps as the program's page with the settings
// untouched, and 'open' starts from the default page size, which the file's own size replaces.
constexpr DocumentSettings kPageSettings;

void InitPage(Canvas& canvas, unsigned width, unsigned height) {
    canvas.Init(width, height, static_cast<unsigned>(kPageSettings.maxLayerNum),
                static_cast<unsigned>(kPageSettings.maxNumUndo));
}

// The layer window's commands, with undo and redo: they run with the page's messages held, so
// that a refusal becomes the line's error.
constexpr std::array<const char*, 11> kLayerCommands = {
    "insert-layer", "delete-layer", "move-layer-up", "move-layer-down",
    "merge-down",   "merge-all",    "show-layer",    "hide-layer",
    "select-layer", "undo",         "redo",
};

bool IsLayerCommand(const std::string& command) {
    return std::find(kLayerCommands.begin(), kLayerCommands.end(), command) != kLayerCommands.end();
}

// The commands that name a layer by its index rather than working on the active one; the moves
// name one too, but an index past the stack is theirs to refuse.
bool NamesAnExistingLayer(const std::string& command) {
    return command == "show-layer" || command == "hide-layer" || command == "select-layer";
}

// Texts that tell the engine ran out of something, not that the line asked for the impossible.
bool IsEngineFailure(const std::string& text) {
    return text == FailureText(Failure::AddLayer) || text == FailureText(Failure::UndoImage);
}

}  // namespace

ScriptRunner::ScriptRunner(Prompter& prompter) : m_prompter(prompter) {}

ScriptRunner::~ScriptRunner() { DiscardPendingFiles(); }

bool ScriptRunner::Run(const StrokeScript& script) {
    for (const ScriptLine& line : script.Lines()) {
        if (!RunLine(line)) {
            DiscardPendingFiles();
            return false;
        }
    }
    return true;
}

void ScriptRunner::DiscardPendingFiles() { m_pending.clear(); }

bool ScriptRunner::WritePendingFiles(std::string* error) {
    for (PendingFile& file : m_pending) {
        std::string reason;
        bool written = false;
        if (!file.staged) {
            written = OutputFile::Write(file.path, file.bytes, &reason);
        } else {
            written = file.staged->Commit();
            reason = file.staged->Reason();
        }
        if (!written) {
            *error = "cannot write " + file.path + ": " + reason;
            DiscardPendingFiles();
            return false;
        }
    }
    m_pending.clear();
    return true;
}

bool ScriptRunner::Fail(const ScriptLine& line, const std::string& message) {
    m_error = "line " + std::to_string(line.number) + ": " + message;
    return false;
}

bool ScriptRunner::NeedsPage(const ScriptLine& line) {
    return m_canvas ? true : Fail(line, line.command + " needs a page: start with 'page W H'");
}

bool ScriptRunner::NeedsLayer(const ScriptLine& line) {
    if (!NeedsPage(line)) {
        return false;
    }
    if (m_canvas->GetActiveLayer()) {
        return true;
    }
    return Fail(line, "the active layer " + std::to_string(m_canvas->GetActiveLayerIndex()) +
                          " does not exist");
}

bool ScriptRunner::NeedsPenUp(const ScriptLine& line) {
    const Stroke& stroke = m_canvas->GetStroke();
    if (!stroke.IsActive() && !stroke.IsWritingLabel()) {
        return true;
    }
    return Fail(line, line.command + " while the pen is down: end the stroke with 'up' or " +
                          "'label-up' first");
}

// Handwriting from label-down to label-up is one undo step, as a visit to the label pad is.
void ScriptRunner::PressLabel(const ScriptLine& line) {
    Stroke& stroke = m_canvas->GetStroke();
    const bool starting = !stroke.IsWritingLabel();
    std::unique_ptr<Surface> before =
        starting ? m_canvas->GetLayerCommands().CopyActiveLabel() : nullptr;
    stroke.PressLabel(PenSample{kLabelPressure, line.numbers[0], line.numbers[1]});
    if (starting && stroke.IsWritingLabel()) {
        m_labelBefore = std::move(before);
    }
}

void ScriptRunner::ReleaseLabel() {
    Stroke& stroke = m_canvas->GetStroke();
    if (!stroke.IsWritingLabel()) {
        return;
    }
    stroke.ReleaseLabel();
    m_canvas->GetLayerCommands().RecordLabelStep(std::move(m_labelBefore));
}

bool ScriptRunner::CanRunLayerCommand(const ScriptLine& line) {
    if (!NeedsPenUp(line)) {
        return false;
    }
    const UndoHistory& history = *m_canvas->GetUndoHistory();
    if (line.command == "undo" && history.GetUndoCount() == 0) {
        return Fail(line, "nothing to undo");
    }
    if (line.command == "redo" && history.GetRedoCount() == 0) {
        return Fail(line, "nothing to redo");
    }
    if (NamesAnExistingLayer(line.command) &&
        line.numbers[0] >= static_cast<int>(m_canvas->GetLayerCount())) {
        return Fail(line, "there is no layer " + std::to_string(line.numbers[0]) +
                              " (the page has " + std::to_string(m_canvas->GetLayerCount()) + ")");
    }
    return true;
}

void ScriptRunner::ShowLayer(int index, bool shown) {
    if (m_canvas->GetLayer(index)->IsVisible() != shown) {
        m_canvas->GetLayerCommands().ToggleLayerVisible(index);
    }
}

void ScriptRunner::ApplyLayerCommand(const ScriptLine& line) {
    LayerCommands& layers = m_canvas->GetLayerCommands();
    const std::string& command = line.command;
    const int index = line.numbers.empty() ? 0 : line.numbers[0];
    if (command == "insert-layer") {
        layers.InsertLayer();
    } else if (command == "delete-layer") {
        layers.DeleteActiveLayer();
    } else if (command == "move-layer-up") {
        layers.MoveLayerUp(index);
    } else if (command == "move-layer-down") {
        layers.MoveLayerDown(index);
    } else if (command == "merge-down") {
        layers.MergeDown();
    } else if (command == "merge-all") {
        layers.MergeAll();
    } else if (command == "show-layer" || command == "hide-layer") {
        ShowLayer(index, command == "show-layer");
    } else if (command == "select-layer") {
        layers.SelectLayerRow(index);
    } else if (command == "undo") {
        UndoApplier(*m_canvas).ApplyUndo();
    } else if (command == "redo") {
        UndoApplier(*m_canvas).ApplyRedo();
    }
}

// A refusal the window would show in a message box ends the script at this line, with its text.
bool ScriptRunner::RunLayerCommand(const ScriptLine& line) {
    if (!CanRunLayerCommand(line)) {
        return false;
    }
    m_prompter.HoldMessages();
    ApplyLayerCommand(line);
    const std::string refusal = m_prompter.ReleaseHeld();
    if (refusal.empty()) {
        return true;
    }
    m_engineFailed = IsEngineFailure(refusal);
    return Fail(line, refusal);
}

// Opens a file as the page, as the program's Open does: the page is emptied first, and a failed
// load (told through the prompter) ends the script.
bool ScriptRunner::OpenPage(const ScriptLine& line) {
    if (!m_canvas) {
        m_canvas = std::make_unique<Canvas>(m_prompter);
        InitPage(*m_canvas, static_cast<unsigned>(kPageSettings.maxPageWidth),
                 static_cast<unsigned>(kPageSettings.maxPageHeight));
    }
    // Handwriting under way goes with the page it was on, without a step.
    m_canvas->GetStroke().ReleaseLabel();
    m_labelBefore.reset();
    m_canvas->Reset();
    if (!m_canvas->LoadPage(line.path)) {
        m_engineFailed = true;
        return Fail(line, "cannot open " + line.path);
    }
    return true;
}

// Writes at once, in the format Save As picks for the name's extension: a TIFF name gets the
// layered file, any other the page flattened.
// The page is written at once, as it is at this line, into an atomic file beside the target;
// it replaces the target only once the whole script has run.
bool ScriptRunner::SavePage(const ScriptLine& line) {
    const SaveFormat format = SaveFormatForExtension(FileExtension(line.path));
    auto staged = std::make_unique<AtomicFile>();
    if (!m_canvas->StagePage(*staged, line.path, format)) {
        m_engineFailed = true;
        return Fail(line, "cannot save " + line.path);
    }
    m_pending.push_back(PendingFile{line.path, "", std::move(staged)});
    return true;
}

bool ScriptRunner::NewPage(const ScriptLine& line) {
    m_labelBefore.reset();
    m_canvas = std::make_unique<Canvas>(m_prompter);
    InitPage(*m_canvas, static_cast<unsigned>(line.numbers[0]),
             static_cast<unsigned>(line.numbers[1]));
    if (!m_canvas->AddLayer()) {
        m_engineFailed = true;
        return Fail(line, "no page of that size can be made");
    }
    return true;
}

bool ScriptRunner::RunLine(const ScriptLine& line) {
    const std::string& command = line.command;
    const std::vector<int>& n = line.numbers;
    if (command == "page") {
        return NewPage(line);
    }
    if (command == "open") {
        return OpenPage(line);
    }
    if (!NeedsPage(line)) {
        return false;
    }
    if (IsLayerCommand(command)) {
        return RunLayerCommand(line);
    }
    PenState& pen = m_canvas->GetPenState();
    Stroke& stroke = m_canvas->GetStroke();
    if (command == "layer") {
        if (!m_canvas->AddLayer()) {
            m_engineFailed = true;
            return Fail(line, "no layer could be added");
        }
    } else if (command == "active") {
        if (!NeedsPenUp(line)) {
            return false;
        }
        if (n[0] >= static_cast<int>(m_canvas->GetLayerCount())) {
            return Fail(line, "there is no layer " + std::to_string(n[0]) + " (the page has " +
                                  std::to_string(m_canvas->GetLayerCount()) + ")");
        }
        m_canvas->SetActiveLayerIndex(n[0]);
    } else if (command == "scale") {
        stroke.SetPressureScale(static_cast<unsigned>(n[0]));
    } else if (command == "brush") {
        pen.SetKind(n[0]);
        for (int index = 0; index < kBrushParamCount; ++index) {
            pen.SetParam(index, n[index + 1]);
        }
    } else if (command == "color") {
        pen.SetColor(MakeColor(n[0], n[1], n[2], n[3]));
    } else if (command == "down" || command == "label-down") {
        if (!NeedsLayer(line)) {
            return false;
        }
        if (command == "label-down") {
            PressLabel(line);
        } else {
            stroke.Press(PenSample{n[2], n[0], n[1]});
        }
    } else if (command == "move") {
        stroke.Sample(PenSample{n[2], n[0], n[1]});
    } else if (command == "label-move") {
        stroke.Sample(PenSample{kLabelPressure, n[0], n[1]});
    } else if (command == "flush" || command == "label-flush") {
        if (!NeedsLayer(line)) {
            return false;
        }
        command == "flush" ? static_cast<void>(stroke.Flush()) : stroke.FlushLabel();
    } else if (command == "up") {
        stroke.Release();
    } else if (command == "label-up") {
        ReleaseLabel();
    } else if (command == "grow") {
        if (!NeedsPenUp(line)) {
            return false;
        }
        if (!m_canvas->GrowPage(static_cast<unsigned>(n[0]), static_cast<unsigned>(n[1]))) {
            m_engineFailed = true;
            return Fail(line, "the page cannot grow by that much");
        }
        return true;
    } else if (command == "save") {
        return SavePage(line);
    } else if (command == "save-pam") {
        m_pending.push_back(PendingFile{line.path, PamWriter::EncodePage(*m_canvas), nullptr});
    }
    return true;
}

}  // namespace tv
