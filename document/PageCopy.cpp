#include "document/PageCopy.h"

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// A copy that cannot be made is given up without a word: the page itself is untouched.
class QuietPrompter : public Prompter {
public:
    void Tell(const std::string&) override {}
    void TellAboutFile(const std::string&, const FileProblem&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

QuietPrompter& Quiet() {
    static QuietPrompter prompter;
    return prompter;
}

void CopyInto(DrawAgent& agent, const Surface& source) {
    agent.SetCompositingMode(CompositingMode::SourceCopy);
    agent.DrawImage(source, 0, 0);
    agent.SetCompositingMode(CompositingMode::SourceOver);
}

// Over the fresh picture's zeros, source-over gives the source's pixels exactly and leaves the
// target alone under transparent ones, so the copy backs memory only where the page has content.
void CopyIntoFreshPicture(DrawAgent& agent, const Surface& source) {
    agent.DrawImage(source, 0, 0);
}

}  // namespace

std::unique_ptr<Canvas> PageCopy::Make(const Canvas& page) {
    auto copy = std::make_unique<Canvas>(Quiet());
    const unsigned count = page.GetLayerCount();
    copy->Init(page.GetPageWidth(), page.GetPageHeight(), count, 0);
    for (unsigned index = 0; index < count; ++index) {
        const int i = static_cast<int>(index);
        const Layer* layer = page.GetLayer(i);
        if (!copy->AddLayer()) {
            return nullptr;
        }
        CopyIntoFreshPicture(*copy->GetPictureAgent(i), *layer->GetPicture());
        CopyInto(*copy->GetLabelAgent(i), *layer->GetLabel());
        copy->GetLayer(i)->SetVisible(layer->IsVisible());
    }
    copy->SetActiveLayerIndex(page.GetActiveLayerIndex());
    return copy;
}

}  // namespace tv
