#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/Rect.h"
#include "view/core/CacheRecipe.h"

namespace tv {

class Surface;

// One of the view's two caches: the visible layers on one side of the active layer, composed in
// the order that ends next to it. Those behind go from the back forwards, each drawn over the
// cache; those in front from the front backwards, each drawn under it. Either way the layer next
// to the active one is drawn last, so the changes a layer operation makes there cost one layer:
// a layer joining beside the active one is drawn on, and one leaving (the active layer deleted,
// moved or another chosen beside it) is undone by a spare picture that holds the cache as it was
// before its last layer.
//
// Any other change (a layer hidden, shown or moved further away) draws the cache again from the
// last checkpoint before it: a copy of the cache as it stood after every few layers of its
// drawing order, kept while memory is plentiful. Only the layers from there on are read again.
//
// Every cache of the view shows the same bytes however it was reached: drawing one more layer
// on is what composing them all again does at that step, and a clear layer changes nothing.
class LayerCache {
public:
    enum class Side { Behind, InFront };

    // Layers of the drawing order between checkpoints: further apart, a change costs more layers
    // drawn again; closer, every composition writes more copies and they take more memory.
    static constexpr std::size_t kCheckpointSpacing = 8;

    // What a cache must draw over the area it holds to show its layers.
    struct Work {
        bool needed = false;
        // It starts from clear.
        bool clear = false;
        // The first of its layers, in its drawing order, to draw.
        std::size_t first = 0;
        // It starts from this checkpoint, which holds the layers before `first`; -1 for none.
        int fromCheckpoint = -1;
    };

    explicit LayerCache(Side side, std::size_t checkpointSpacing = kCheckpointSpacing);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Makes the picture anew at the page's size, clear and showing no layers; the spare too when
    // memory is plentiful. False when the picture cannot be had.
    bool Create(int width, int height);
    void Release();
    const Surface* Picture() const { return m_picture.get(); }

    // The visible layers the cache should show now, from the back of the page; `isClear` tells
    // whether a layer is clear where the cache is held. Returns whether its pixels change and
    // what must be drawn for it over the held area (nothing when the spare stands in).
    bool Follow(const std::vector<CacheIngredient>& fromTheBack,
                const CacheRecipe::IsClear& isClear, Work* work);
    // The cache is made anew, wherever it is built from now on, from these layers.
    void Take(const std::vector<CacheIngredient>& fromTheBack);
    // The work that builds the cache from clear, for an area it does not hold yet.
    Work WholeWork() const { return Work{true, true, 0, -1}; }
    // How many pictures the work reads per pixel: one per layer, and the one it starts from.
    std::size_t PicturesRead(const Work& work) const;

    // Carries out the work over these rows (the calls for bands of rows may run side by side);
    // `row` is scratch room of at least the rows' width.
    void DrawRows(const Rect& rows, const Work& work, std::uint32_t* row);
    // After work over the whole held area: the spare now holds the cache but its last layer.
    void WorkDoneWhereHeld(const Work& work);
    // The area it held is forgotten: whatever is built next builds the spare and the
    // checkpoints as well.
    void Forgotten();

private:
    struct Checkpoint {
        std::unique_ptr<Surface> picture;
        // Whether it holds the cache's first layers up to its place wherever the cache is held.
        bool holds = false;
    };

    void Order(const std::vector<CacheIngredient>& fromTheBack);
    // The layers before checkpoint `index` in the drawing order.
    std::size_t PlaceOf(std::size_t index) const { return (index + 1) * m_checkpointSpacing; }
    // The checkpoint the work writes before drawing its layer `layer`, if any.
    Surface* WrittenBefore(std::size_t layer, const Work& work) const;
    // Keeps only the checkpoints that still hold the first `shared` layers of the cache's own.
    void KeepCheckpointsUpTo(std::size_t shared);
    // The work from the last checkpoint that still holds, or from clear.
    Work FromLastCheckpoint() const;
    // Checkpoints for the layers the cache has now, as memory allows, and none beyond it.
    void FitCheckpoints();
    void DrawLayer(const Surface& layer, const Rect& chunk, std::uint32_t* row);

    Side m_side;
    std::size_t m_checkpointSpacing;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<Surface> m_picture;
    std::unique_ptr<Surface> m_spare;
    // Whether the spare holds the cache but its last layer wherever the cache is held.
    bool m_spareHolds = true;
    std::vector<Checkpoint> m_checkpoints;
    CacheRecipe m_recipe;
    std::vector<CacheIngredient> m_ordered;
};

}  // namespace tv
