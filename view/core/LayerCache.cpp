#include "view/core/LayerCache.h"

#include <algorithm>
#include <cstring>

#include "raster/BlendKernels.h"
#include "raster/ImageCompositing.h"
#include "raster/MemoryBudget.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// The spare is made only while the memory budget could still grant this many more page-size
// pictures beside it, so that it never costs the user a layer.
constexpr std::uint64_t kSpareRoomPictures = 8;

std::uint64_t PictureBytes(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
           sizeof(std::uint32_t);
}

}  // namespace

LayerCache::LayerCache(Side side) : m_side(side) {}

LayerCache::~LayerCache() = default;

bool LayerCache::Create(int width, int height) {
    Release();
    m_picture = Surface::CreateCompatible(width, height, nullptr);
    if (MemoryBudget::Process().CanTake(PictureBytes(width, height) * (1 + kSpareRoomPictures))) {
        m_spare = Surface::CreateCompatible(width, height, nullptr);
    }
    return m_picture != nullptr;
}

void LayerCache::Release() {
    m_picture.reset();
    m_spare.reset();
    m_spareHolds = true;
    Order({});
    m_recipe.Take(m_ordered);
}

void LayerCache::Order(const std::vector<CacheIngredient>& fromTheBack) {
    m_ordered = fromTheBack;
    if (m_side == Side::InFront) {
        std::reverse(m_ordered.begin(), m_ordered.end());
    }
}

void LayerCache::Take(const std::vector<CacheIngredient>& fromTheBack) {
    Order(fromTheBack);
    m_recipe.Take(m_ordered);
    m_spareHolds = true;
}

bool LayerCache::Follow(const std::vector<CacheIngredient>& fromTheBack,
                        const CacheRecipe::IsClear& isClear, Work* work) {
    Order(fromTheBack);
    const std::uint64_t lastBefore =
        m_recipe.Ingredients().empty() ? 0 : m_recipe.Ingredients().back().serial;
    std::size_t firstNew = 0;
    *work = Work{};
    switch (m_recipe.Follow(m_ordered, isClear, &firstNew)) {
        case CacheChange::Same:
            // A clear layer may now be the last one, which the spare does not leave out.
            if (m_ordered.empty() || m_ordered.back().serial != lastBefore) {
                m_spareHolds = false;
            }
            return false;
        case CacheChange::MoreDrawnOn:
            *work = Work{true, false, firstNew};
            return true;
        case CacheChange::LastGone:
            if (m_spare && m_spareHolds) {
                std::swap(m_picture, m_spare);
                m_spareHolds = false;
                return true;
            }
            break;
        case CacheChange::Different:
            break;
    }
    *work = WholeWork();
    return true;
}

void LayerCache::WorkDoneWhereHeld(const Work& work) {
    if (work.needed) {
        m_spareHolds = true;
    }
}

void LayerCache::DrawRows(const Rect& rows, const Work& work, std::uint32_t* row) {
    if (!work.needed) {
        return;
    }
    const Rect area = IntersectRects(rows, Rect{0, 0, m_picture->Width(), m_picture->Height()});
    if (area.IsEmpty()) {
        return;
    }
    if (work.clear) {
        for (int y = area.y; y < area.Bottom(); ++y) {
            std::fill_n(m_picture->ScanLine(y) + area.x, area.width, std::uint32_t{0});
        }
    }
    for (std::size_t i = work.first; i < m_ordered.size(); ++i) {
        if (i + 1 == m_ordered.size() && m_spare) {
            CopyToSpare(area);
        }
        DrawLayer(*m_ordered[i].picture, area, row);
    }
}

void LayerCache::CopyToSpare(const Rect& area) {
    for (int y = area.y; y < area.Bottom(); ++y) {
        std::memcpy(m_spare->ScanLine(y) + area.x, m_picture->ScanLine(y) + area.x,
                    static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
    }
}

void LayerCache::DrawLayer(const Surface& layer, const Rect& area, std::uint32_t* row) {
    const Rect inside = IntersectRects(area, Rect{0, 0, layer.Width(), layer.Height()});
    if (inside.IsEmpty()) {
        return;
    }
    const BlendKernels& kernels = ActiveKernels();
    const int n = inside.width;
    for (int y = inside.y; y < inside.Bottom(); ++y) {
        std::uint32_t* cache = m_picture->ScanLine(y) + inside.x;
        const std::uint32_t* source = layer.ScanLine(y) + inside.x;
        if (m_side == Side::Behind) {
            CompositeRow(cache, m_picture->Format(), source, layer.Format(), n,
                         CompositingMode::SourceOver, kernels);
            continue;
        }
        // Under: the cache drawn over the layer's row, which then takes the cache's place.
        CompositeRow(row, PixelFormat::PremultipliedArgb, source, layer.Format(), n,
                     CompositingMode::SourceCopy, kernels);
        CompositeRow(row, PixelFormat::PremultipliedArgb, cache, m_picture->Format(), n,
                     CompositingMode::SourceOver, kernels);
        std::memcpy(cache, row, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    }
}

}  // namespace tv
