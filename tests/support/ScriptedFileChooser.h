#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "document/FileChooser.h"

namespace tv {

// Answers file dialogs from a script (cancel once the script runs out) and records what each
// dialog offered.
class ScriptedFileChooser : public FileChooser {
public:
    std::optional<std::string> ChooseFile(const FileDialogOptions& options) override {
        m_offered.push_back(options);
        if (m_answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void QueuePath(const std::string& path) { m_answers.emplace_back(path); }
    void QueueCancel() { m_answers.emplace_back(std::nullopt); }
    const std::vector<FileDialogOptions>& Offered() const { return m_offered; }

private:
    std::deque<std::optional<std::string>> m_answers;
    std::vector<FileDialogOptions> m_offered;
};

}  // namespace tv
