/*
 * Sorts the difference between a new list of layers and the remembered one into the kinds of
 * update a cache can make. Layers match by serial alone, and the tests run from no work at all
 * down to a full rebuild. The new list replaces the remembered one whatever the answer, so a
 * caller has to act on each answer before asking again.
 */
#include "view/core/CacheRecipe.h"

namespace tv {

namespace {

bool SameLayer(const CacheIngredient& a, const CacheIngredient& b) { return a.serial == b.serial; }

bool StartsWith(const std::vector<CacheIngredient>& list,
                const std::vector<CacheIngredient>& start) {
    if (start.size() > list.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (!SameLayer(list[i], start[i])) {
            return false;
        }
    }
    return true;
}

// Whether `now` is `before` in the same order with only clear layers added anywhere.
bool OnlyClearAdded(const std::vector<CacheIngredient>& before,
                    const std::vector<CacheIngredient>& now, const CacheRecipe::IsClear& isClear) {
    if (now.size() <= before.size()) {
        return false;
    }
    std::size_t kept = 0;
    for (const CacheIngredient& layer : now) {
        if (kept < before.size() && SameLayer(layer, before[kept])) {
            ++kept;
        } else if (!isClear(*layer.picture)) {
            return false;
        }
    }
    // A remembered layer that is missing or out of order leaves `kept` short, even when every
    // other layer is clear.
    return kept == before.size();
}

bool SameList(const std::vector<CacheIngredient>& a, const std::vector<CacheIngredient>& b) {
    return a.size() == b.size() && StartsWith(a, b);
}

}  // namespace

std::size_t CacheRecipe::SharedStart(const std::vector<CacheIngredient>& now) const {
    std::size_t shared = 0;
    while (shared < now.size() && shared < m_ingredients.size() &&
           SameLayer(now[shared], m_ingredients[shared])) {
        ++shared;
    }
    return shared;
}

CacheChange CacheRecipe::Follow(const std::vector<CacheIngredient>& now, const IsClear& isClear,
                                std::size_t* firstNew) {
    CacheChange change = CacheChange::Different;
    if (SameList(now, m_ingredients)) {
        change = CacheChange::Same;
    } else if (OnlyClearAdded(m_ingredients, now, isClear)) {
        // Tested before the prefix case, so that clear layers added at the end cost no drawing.
        change = CacheChange::Same;
    } else if (StartsWith(now, m_ingredients)) {
        *firstNew = m_ingredients.size();
        change = CacheChange::MoreDrawnOn;
    } else if (now.size() + 1 == m_ingredients.size() && StartsWith(m_ingredients, now)) {
        // From A, B, C only A, B lands here; A alone is Different.
        change = CacheChange::LastGone;
    }
    m_ingredients = now;
    return change;
}

}  // namespace tv
