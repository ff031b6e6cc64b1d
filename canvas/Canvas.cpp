/*
 * Keeps the page's layers, picture agents and label agents in three parallel vectors and changes
 * them together. AddLayer builds the parts in locals and stores them once all exist; DeleteLayer
 * swaps a layer to the back and empties that entry. Deleting, moving and growing release the
 * stroke first, so that its undo step comes before theirs. Loading and saving are handed to the
 * page file and export classes. Init has to run before AddLayer, because the capacity starts at
 * zero.
 */
#include "canvas/Canvas.h"

#include <climits>
#include <utility>

#include "canvas/FlatExporter.h"
#include "canvas/PageFileReader.h"
#include "canvas/PageFileWriter.h"
#include "canvas/PageGrower.h"
#include "canvas/Prompter.h"
#include "raster/NamedColors.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// An agent that could not be made comes back as null, for the caller to check.
std::unique_ptr<DrawAgent> CreateLayerAgent(Surface* target) {
    auto agent = DrawAgent::Create(target);
    if (agent) {
        agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        agent->SetCompositingMode(CompositingMode::SourceOver);
    }
    return agent;
}

// A value too large for int, such as 3000000000, becomes 0 instead of turning negative.
int ToSize(unsigned value) { return value > INT_MAX ? 0 : static_cast<int>(value); }

}  // namespace

Canvas::Canvas(Prompter& prompter) : m_prompter(prompter) {}

Canvas::~Canvas() { DeleteAllLayers(); }

void Canvas::Init(unsigned newPageWidth, unsigned newPageHeight, unsigned layerCapacity,
                  unsigned newUndoDepth) {
    // The stroke goes first, while the layer it draws on still exists.
    m_stroke.Abandon();
    // Must run before the vectors are cleared: it walks them up to the old layer count.
    DeleteAllLayers();
    pageWidth = newPageWidth;
    pageHeight = newPageHeight;
    capacity = layerCapacity;
    undoDepth = newUndoDepth;
    if (!undoHistory) {
        undoHistory = std::make_unique<UndoHistory>(ToSize(undoDepth));
    }
    layers.clear();
    labelAgents.clear();
    pictureAgents.clear();
    layers.resize(capacity);
    labelAgents.resize(capacity);
    pictureAgents.resize(capacity);
    activeLayerIndex = 0;
}

void Canvas::Reset() {
    m_stroke.Abandon();
    DeleteAllLayers();
    activeLayerIndex = 0;
    layerWindowStale = true;
    if (undoHistory) {
        undoHistory->Clear();
    }
}

void Canvas::DeleteEntry(int index) {
    pictureAgents[index].reset();
    labelAgents[index].reset();
    layers[index].reset();
}

void Canvas::DeleteAllLayers() {
    for (int index = 0; index < static_cast<int>(layerCount); ++index) {
        DeleteEntry(index);
    }
    // The vectors keep their length; their entries are now empty and can be filled again by
    // AddLayer.
    layerCount = 0;
}

bool Canvas::AddLayer() {
    if (layerCount >= capacity) {
        m_prompter.TellFailure(Failure::AddLayer);
        return false;
    }
    auto layer = Layer::Create(referenceAgent, ToSize(pageWidth), ToSize(pageHeight));
    if (!layer) {
        m_prompter.TellFailure(Failure::AddLayer);
        return false;
    }
    // The parts stay in locals until all have been made, so a failure leaves the stack as it was.
    // Locals are destroyed in reverse order, which frees the agents before the layer they draw on.
    auto pictureAgent = CreateLayerAgent(layer->GetPicture());
    auto labelAgent = DrawAgent::Create(layer->GetLabel());
    if (labelAgent) {
        labelAgent->Clear(kOpaqueWhite);
        labelAgent->SetSmoothingMode(SmoothingMode::AntiAlias);
        labelAgent->SetCompositingMode(CompositingMode::SourceOver);
    }
    if (!pictureAgent || !labelAgent) {
        m_prompter.TellFailure(Failure::AddLayer);
        return false;
    }
    layers[layerCount] = std::move(layer);
    pictureAgents[layerCount] = std::move(pictureAgent);
    labelAgents[layerCount] = std::move(labelAgent);
    ++layerCount;
    return true;
}

// The active index is not adjusted here.
bool Canvas::DeleteLayer(int index) {
    if (layerCount < 2 || !IsInUse(index)) {
        return false;
    }
    // Needed although SwapLayers does it too, because deleting the rearmost layer makes no swap.
    m_stroke.Release();
    // With four layers and index 1, the swaps 1-2 and 2-3 bring the layer to entry 3, and the
    // others keep their order.
    for (int k = index; k + 1 < static_cast<int>(layerCount); ++k) {
        SwapLayers(k, k + 1);
    }
    DeleteEntry(static_cast<int>(layerCount) - 1);
    --layerCount;
    return true;
}

bool Canvas::SwapLayers(int i, int j) {
    if (!IsInUse(i) || !IsInUse(j)) {
        return false;
    }
    // A stroke under way becomes its step first, while its layer still has the index it began on;
    // its step then comes before the step of the move.
    m_stroke.Release();
    std::swap(layers[i], layers[j]);
    std::swap(pictureAgents[i], pictureAgents[j]);
    std::swap(labelAgents[i], labelAgents[j]);
    return true;
}

bool Canvas::MoveLayerDown(int index) {
    return index >= 0 && index + 1 < static_cast<int>(layerCount) && SwapLayers(index, index + 1);
}

bool Canvas::MoveLayerUp(int index) {
    return index >= 1 && index < static_cast<int>(layerCount) && SwapLayers(index, index - 1);
}

// An index outside the stack gives nullptr, so an empty canvas has no active layer either.
Layer* Canvas::GetLayer(int index) const { return IsInUse(index) ? layers[index].get() : nullptr; }

DrawAgent* Canvas::GetPictureAgent(int index) const {
    return IsInUse(index) ? pictureAgents[index].get() : nullptr;
}

DrawAgent* Canvas::GetLabelAgent(int index) const {
    return IsInUse(index) ? labelAgents[index].get() : nullptr;
}

void Canvas::PushUndo(std::unique_ptr<UndoRecord> record) {
    // Before the first Init there is no history, and the record is destroyed on return.
    if (undoHistory) {
        undoHistory->Push(std::move(record));
    }
}

bool Canvas::LoadPage(const std::string& path) { return PageFileReader::Load(*this, path); }

bool Canvas::SavePage(const std::string& path, SaveFormat format) const {
    if (format == SaveFormat::Layered) {
        return PageFileWriter::Save(*this, path);
    }
    return FlatExporter::Save(*this, path, format);
}

bool Canvas::StagePage(AtomicFile& file, const std::string& path, SaveFormat format) const {
    if (format == SaveFormat::Layered) {
        return PageFileWriter::Stage(*this, file, path);
    }
    return FlatExporter::Stage(*this, file, path, format);
}

bool Canvas::GrowPage(unsigned dw, unsigned dh) {
    // A stroke under way becomes its undo step first: its pixels keep their place in the larger
    // picture, and its tiles are cut by the old page's edges.
    m_stroke.Release();
    std::vector<GrownPicture> grown;
    if (!PageGrower::Grow(*this, referenceAgent, dw, dh, &grown)) {
        m_prompter.TellFailure(Failure::GrowPage);
        return false;
    }
    // The size changes only once the larger pictures exist, so the failure path above has nothing
    // to undo.
    pageWidth += dw;
    pageHeight += dh;
    // Each old agent goes before the old picture it draws on.
    for (std::size_t i = 0; i < grown.size(); ++i) {
        // Entry i of the list belongs to layer i. The labels and their agents are left alone,
        // since only the pictures grow with the page.
        pictureAgents[i] = std::move(grown[i].agent);
        layers[i]->SetPicture(std::move(grown[i].picture));
    }
    return true;
}

}  // namespace tv
