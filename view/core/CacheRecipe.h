#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

class Surface;

// One visible layer's picture in a cache, known by its serial so that a picture made later at
// the same address is never taken for it.
struct CacheIngredient {
    const Surface* picture;
    std::uint64_t serial;
};

// How the layers a cache should show now stand to the ones it was composed from.
enum class CacheChange {
    // It shows them already: the same layers, or more that are clear where it is held.
    Same,
    // The same layers with more after them, which can be drawn on.
    MoreDrawnOn,
    // The same layers but the last one.
    LastGone,
    // Anything else (a layer gone, hidden, moved, or added beneath): it is made again.
    Different,
};

// The layers one of the view's caches was composed from, in the order they were drawn. Drawing
// more layers on gives the same bytes as composing it again with them, and a clear layer leaves
// every byte as it was, so those two changes cost no rebuild; compositing has no inverse, so
// taking a layer out means composing it again, or going back to a copy kept from before.
class CacheRecipe {
public:
    using IsClear = std::function<bool(const Surface&)>;

    const std::vector<CacheIngredient>& Ingredients() const { return m_ingredients; }
    // The cache is made again from these layers.
    void Take(const std::vector<CacheIngredient>& now) { m_ingredients = now; }

    // How many of the layers, from the first, are the ones the cache was made from.
    std::size_t SharedStart(const std::vector<CacheIngredient>& now) const;

    // Compares the layers the cache should show with those it was made from and takes them as
    // its own. With MoreDrawnOn, `firstNew` is where the layers to draw on begin.
    CacheChange Follow(const std::vector<CacheIngredient>& now, const IsClear& isClear,
                       std::size_t* firstNew);

private:
    std::vector<CacheIngredient> m_ingredients;
};

}  // namespace tv
