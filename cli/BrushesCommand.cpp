#include "cli/BrushesCommand.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "brushes/core/BrushLibrary.h"
#include "cli/StderrPrompter.h"

namespace tv {

namespace {

constexpr const char* kKindNames[] = {"Eraser",       "Pencil", "SoftBrush", "WaterColor",
                                      "EasternBrush", "Pen",    "EmptySlot"};
constexpr int kKindNameCount = static_cast<int>(std::size(kKindNames));

// Counts the messages, so that the exit status can say whether any was shown.
class CountingPrompter : public StderrPrompter {
public:
    void Tell(const std::string& text) override {
        ++m_count;
        StderrPrompter::Tell(text);
    }
    void TellAboutFile(const std::string& text, const FileProblem& problem) override {
        ++m_count;
        StderrPrompter::TellAboutFile(text, problem);
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

// A kind read from a file may be any number; the known ones print by name.
std::string KindText(int kind) {
    return kind >= 0 && kind < kKindNameCount ? kKindNames[kind] : std::to_string(kind);
}

// Names come from a file and may hold any byte: control characters and the backslash are
// escaped so that every slot stays on one line and the tabs keep separating fields.
std::string EscapedName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

void PrintSlot(int slot, const CvellBrush& brush) {
    std::printf("%d\t%s\t%s", slot, EscapedName(brush.GetName()).c_str(),
                KindText(brush.GetKind()).c_str());
    for (int index = 0; index < kBrushParamCount; ++index) {
        std::printf("\t%d", brush.GetParam(index));
    }
    std::printf("\n");
}

}  // namespace

int RunBrushesCommand(const std::string& path) {
    BrushLibrary library;
    library.SetCustomBrushFileName(path);
    CountingPrompter prompter;
    library.LoadCustomBrushes(prompter);
    for (int slot = 0; slot < kCustomBrushCount; ++slot) {
        PrintSlot(slot, library.GetCustomBrush(slot));
    }
    return prompter.Count() == 0 ? 0 : 1;
}

}  // namespace tv
