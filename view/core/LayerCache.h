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
// Every cache of the view shows the same bytes however it was reached: drawing one more layer
// on is what composing them all again does at that step, and a clear layer changes nothing.
class LayerCache {
public:
    enum class Side { Behind, InFront };

    // What a cache must draw over the area it holds to show its layers.
    struct Work {
        bool needed = false;
        // It starts from clear.
        bool clear = false;
        // The first of its layers, in its drawing order, to draw.
        std::size_t first = 0;
    };

    explicit LayerCache(Side side);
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
    Work WholeWork() const { return Work{true, true, 0}; }

    // Carries out the work over these rows (the calls for bands of rows may run side by side);
    // `row` is scratch room of at least the rows' width.
    void DrawRows(const Rect& rows, const Work& work, std::uint32_t* row);
    // After work over the whole held area: the spare now holds the cache but its last layer.
    void WorkDoneWhereHeld(const Work& work);
    // The area it held is forgotten: whatever is built next builds the spare as well.
    void Forgotten() { m_spareHolds = true; }

private:
    void Order(const std::vector<CacheIngredient>& fromTheBack);
    void DrawLayer(const Surface& layer, const Rect& chunk, std::uint32_t* row);
    void CopyToSpare(const Rect& chunk);

    Side m_side;
    std::unique_ptr<Surface> m_picture;
    std::unique_ptr<Surface> m_spare;
    // Whether the spare holds the cache but its last layer wherever the cache is held.
    bool m_spareHolds = true;
    CacheRecipe m_recipe;
    std::vector<CacheIngredient> m_ordered;
};

}  // namespace tv
