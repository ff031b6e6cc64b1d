#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/Layer.h"
#include "canvas/LayerCommands.h"
#include "canvas/PenState.h"
#include "canvas/Stroke.h"
#include "canvas/UndoHistory.h"
#include "pagefile/SaveFormat.h"
#include "raster/DrawAgent.h"
#include "raster/Rect.h"

namespace tv {

class AtomicFile;
class Prompter;

// One page: its size, the stack of layers with a drawing context per picture and per label, the
// active layer, the working brush and the stroke in progress. Layer 0 is the front of the page;
// new layers go to the back. For every index below the count the layer and its two agents exist
// and move together; every entry at or above the count is empty.
class Canvas {
public:
    explicit Canvas(Prompter& prompter);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Sets the page size and the layer capacity, which stays fixed from then on, and empties the
    // stack.
    void Init(unsigned pageWidth, unsigned pageHeight, unsigned layerCapacity, unsigned undoDepth);
    // Back to no layers; the page size stays.
    void Reset();

    // Appends a transparent layer with a white label behind all others; tells "Add layer
    // failed." when the stack is full or memory runs out.
    bool AddLayer();
    // Refuses to delete the last layer. The layers behind the deleted one move forward. These
    // and the moves end a stroke under way as its undo step first.
    bool DeleteLayer(int index);
    bool SwapLayers(int i, int j);
    // One step towards the back.
    bool MoveLayerDown(int index);
    // One step towards the front.
    bool MoveLayerUp(int index);

    unsigned GetLayerCount() const { return layerCount; }
    unsigned GetCapacity() const { return capacity; }
    const std::vector<std::unique_ptr<Layer>>& GetLayers() const { return layers; }
    Layer* GetLayer(int index) const;
    Layer* GetActiveLayer() const { return GetLayer(activeLayerIndex); }
    int GetActiveLayerIndex() const { return activeLayerIndex; }
    // No range check: callers pass 0..count - 1.
    void SetActiveLayerIndex(int index) { activeLayerIndex = index; }
    DrawAgent* GetPictureAgent(int index) const;
    DrawAgent* GetLabelAgent(int index) const;
    DrawAgent* GetActivePictureAgent() const { return GetPictureAgent(activeLayerIndex); }
    DrawAgent* GetActiveLabelAgent() const { return GetLabelAgent(activeLayerIndex); }

    unsigned GetPageWidth() const { return pageWidth; }
    unsigned GetPageHeight() const { return pageHeight; }
    void SetPageWidth(unsigned width) { pageWidth = width; }
    void SetPageHeight(unsigned height) { pageHeight = height; }
    void SetReferenceAgent(const DrawAgent* agent) { referenceAgent = agent; }

    bool IsCompositeStale() const { return compositeStale; }
    void SetCompositeStale(bool stale) { compositeStale = stale; }
    bool IsLayerWindowStale() const { return layerWindowStale; }
    void SetLayerWindowStale(bool stale) { layerWindowStale = stale; }

    PenState& GetPenState() { return penState; }
    const PenState& GetPenState() const { return penState; }
    Prompter& GetPrompter() const { return m_prompter; }

    // The history exists from the first Init on; Reset empties it.
    UndoHistory* GetUndoHistory() const { return undoHistory.get(); }
    void PushUndo(std::unique_ptr<UndoRecord> record);

    // Files. LoadPage expects a reset canvas and recognises the format by the file's content;
    // after a failed load the page has one empty layer. SavePage tells why it failed.
    bool LoadPage(const std::string& path);
    bool SavePage(const std::string& path, SaveFormat format) const;
    // The save without its last step: the page is written into the atomic file, which replaces
    // the file at the path only when the caller commits it.
    bool StagePage(AtomicFile& file, const std::string& path, SaveFormat format) const;

    // Enlarges the page and every layer picture to the right and downwards, the old pixels at
    // the top-left. When the larger pictures cannot all be had, nothing changes and the failure
    // is told.
    bool GrowPage(unsigned dw, unsigned dh);

    // Strokes on the active layer's picture, and handwriting on its label.
    Stroke& GetStroke() { return m_stroke; }
    const Stroke& GetStroke() const { return m_stroke; }

    // What the layer window does to the stack, with its undo steps.
    LayerCommands& GetLayerCommands() { return m_layerCommands; }

private:
    bool IsInUse(int index) const { return index >= 0 && index < static_cast<int>(layerCount); }
    void DeleteEntry(int index);
    void DeleteAllLayers();

    Prompter& m_prompter;
    bool compositeStale = false;
    bool layerWindowStale = true;
    int activeLayerIndex = 0;
    unsigned layerCount = 0;
    unsigned pageWidth = 0;
    unsigned pageHeight = 0;
    unsigned capacity = 0;
    unsigned undoDepth = 0;
    // Sized once to the capacity; agents are always released before the layer they draw on.
    std::vector<std::unique_ptr<Layer>> layers;
    std::vector<std::unique_ptr<DrawAgent>> labelAgents;
    std::vector<std::unique_ptr<DrawAgent>> pictureAgents;
    const DrawAgent* referenceAgent = nullptr;
    std::unique_ptr<UndoHistory> undoHistory;
    PenState penState;
    Stroke m_stroke{*this};
    LayerCommands m_layerCommands{*this};
};

}  // namespace tv
