#include "cli/ConvertCommand.h"

#include <cstdio>

#include "canvas/Canvas.h"
#include "cli/StderrPrompter.h"
#include "document/DocumentSettings.h"
#include "document/SaveFormatTable.h"

namespace tv {

namespace {

constexpr int kFailed = 1;
// As many layers as the layer limit setting allows at its highest, so that every page the
// program can save converts whole.
constexpr unsigned kLayerCapacity = 999999;
// The page the file is read into, of the default size until the file's own size replaces it.
constexpr DocumentSettings kPageSettings;

}  // namespace

int RunConvertCommand(const std::string& input, const std::string& output) {
    StderrPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(static_cast<unsigned>(kPageSettings.maxPageWidth),
                static_cast<unsigned>(kPageSettings.maxPageHeight), kLayerCapacity, 0);
    if (!canvas.LoadPage(input)) {
        std::fprintf(stderr, "%s: cannot open the file\n", input.c_str());
        return kFailed;
    }
    const SaveFormat format = SaveFormatForExtension(FileExtension(output));
    if (!canvas.SavePage(output, format)) {
        std::fprintf(stderr, "%s: cannot save the file\n", output.c_str());
        return kFailed;
    }
    return 0;
}

}  // namespace tv
