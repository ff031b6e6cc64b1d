#include "cli/ConvertCommand.h"

#include <cstdio>

#include "canvas/Canvas.h"
#include "cli/StderrPrompter.h"
#include "document/DocumentSettings.h"
#include "document/SaveFormat.h"
#include "pagefile/FileLimits.h"

namespace tv {

namespace {

constexpr int kFailed = 1;
// A file holds at most this many layers, each a picture and a label page.
constexpr unsigned kLayerCapacity = FileLimits::kMaxPages / 2;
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
    if (!canvas.SavePage(output, static_cast<int>(format))) {
        std::fprintf(stderr, "%s: cannot save the file\n", output.c_str());
        return kFailed;
    }
    return 0;
}

}  // namespace tv
