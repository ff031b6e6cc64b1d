#pragma once

#include "document/FileChooser.h"

namespace tv {

// The benchmarks open and save no files.
class NoFileChooser : public FileChooser {
public:
    std::optional<std::string> ChooseFile(const FileDialogOptions&) override {
        return std::nullopt;
    }
};

}  // namespace tv
