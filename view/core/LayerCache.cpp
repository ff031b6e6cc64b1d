/*
 * Brings a cached picture in line with a new list of layers while drawing few of them again.
 * Follow compares the list with the one shown before and picks a start: the picture as it stands,
 * the spare, a checkpoint or clear. DrawRows carries out that Work on the pixels and refreshes the
 * spare and checkpoints on its way. WorkDoneWhereHeld then flags those copies as usable, so it
 * belongs after the last band.
 */
#include "view/core/LayerCache.h"

#include <algorithm>
#include <cstring>

#include "raster/BlendKernels.h"
#include "raster/ImageCompositing.h"
#include "raster/MemoryBudget.h"
#include "raster/Surface.h"

namespace tv {

namespace {

// The spare and the checkpoints are made only while the memory budget could still grant this
// many more page-size pictures beside each, so that they never cost the user a layer.
constexpr std::uint64_t kSpareRoomPictures = 8;

std::uint64_t PictureBytes(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
           sizeof(std::uint32_t);
}

void CopyRows(const Surface& from, Surface& to, const Rect& area) {
    for (int y = area.y; y < area.Bottom(); ++y) {
        std::memcpy(to.ScanLine(y) + area.x, from.ScanLine(y) + area.x,
                    static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
    }
}

}  // namespace

// A spacing of 0 becomes 1, since WrittenBefore divides by it.
LayerCache::LayerCache(Side side, std::size_t checkpointSpacing)
    : m_side(side), m_checkpointSpacing(std::max<std::size_t>(checkpointSpacing, 1)) {}

LayerCache::~LayerCache() = default;

bool LayerCache::Create(int width, int height) {
    Release();
    m_width = width;
    m_height = height;
    m_picture = Surface::CreateCompatible(width, height, nullptr);
    if (MemoryBudget::Process().CanTake(PictureBytes(width, height) * (1 + kSpareRoomPictures))) {
        m_spare = Surface::CreateCompatible(width, height, nullptr);
    }
    return m_picture != nullptr;
}

void LayerCache::Release() {
    m_picture.reset();
    m_spare.reset();
    m_checkpoints.clear();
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
    // Comes before Forgotten, which must flag the checkpoints made here too; they start out not
    // holding.
    FitCheckpoints();
    Forgotten();
}

void LayerCache::Forgotten() {
    m_spareHolds = true;
    for (std::size_t i = 0; i < m_checkpoints.size(); ++i) {
        // With 16 layers and a spacing of 8, drawing writes the checkpoint at 8 but stops short of
        // the one at 16.
        m_checkpoints[i].holds = PlaceOf(i) < m_ordered.size();
    }
}

bool LayerCache::Follow(const std::vector<CacheIngredient>& fromTheBack,
                        const CacheRecipe::IsClear& isClear, Work* work) {
    Order(fromTheBack);
    // Runs while the recipe still has the layers shown before, as the shared start is measured
    // against them.
    KeepCheckpointsUpTo(m_recipe.SharedStart(m_ordered));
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
            // Made before the drawing passes them: going from 8 layers to 9 with a spacing of 8
            // adds, memory allowing, a checkpoint that DrawRows fills just before layer 8.
            FitCheckpoints();
            *work = Work{true, false, firstNew, -1};
            return true;
        case CacheChange::LastGone:
            if (m_spare && m_spareHolds) {
                std::swap(m_picture, m_spare);
                // The spare now includes the departed layer, so a second removal in a row starts
                // from a checkpoint or clear.
                m_spareHolds = false;
                return true;
            }
            break;
        case CacheChange::Different:
            break;
    }
    // Also reached when the last layer went and no spare could stand in. Fitting comes first
    // because it may remove checkpoints, and the work names one by index.
    FitCheckpoints();
    *work = FromLastCheckpoint();
    return true;
}

void LayerCache::KeepCheckpointsUpTo(std::size_t shared) {
    for (std::size_t i = 0; i < m_checkpoints.size(); ++i) {
        const std::size_t place = PlaceOf(i);
        // Flags are cleared here, never set. If 12 layers are shared and the spacing is 8, the
        // checkpoint at 8 stays usable and the one at 16 does not.
        m_checkpoints[i].holds =
            m_checkpoints[i].holds && place <= shared && place < m_ordered.size();
    }
}

LayerCache::Work LayerCache::FromLastCheckpoint() const {
    // The furthest one wins: with 20 layers and checkpoints holding at 8 and 16, four layers are
    // drawn instead of twenty.
    for (std::size_t i = m_checkpoints.size(); i-- > 0;) {
        if (m_checkpoints[i].holds) {
            return Work{true, false, PlaceOf(i), static_cast<int>(i)};
        }
    }
    return WholeWork();
}

void LayerCache::FitCheckpoints() {
    const std::uint64_t bytes = PictureBytes(m_width, m_height);
    // Given back first when memory runs short, so that they never cost the user a layer; kept a
    // while past the last layer, so that hiding and showing there does not make them anew.
    while (!m_checkpoints.empty() &&
           (PlaceOf(m_checkpoints.size() - 1) >= m_ordered.size() + m_checkpointSpacing ||
            !MemoryBudget::Process().CanTake(bytes * kSpareRoomPictures))) {
        m_checkpoints.pop_back();
    }
    // Making a checkpoint asks for one picture more than keeping it does, so that the room it
    // takes does not itself get it given back.
    while (m_picture && PlaceOf(m_checkpoints.size()) < m_ordered.size() &&
           MemoryBudget::Process().CanTake(bytes * (1 + kSpareRoomPictures))) {
        std::unique_ptr<Surface> picture = Surface::CreateCompatible(m_width, m_height, nullptr);
        if (!picture) {
            return;
        }
        m_checkpoints.push_back(Checkpoint{std::move(picture), false});
    }
}

std::size_t LayerCache::PicturesRead(const Work& work) const {
    if (!work.needed || work.first >= m_ordered.size()) {
        return work.needed ? 1 : 0;
    }
    // From the checkpoint at 16, 20 layers give 4 + 1 = 5; from clear they give 20. The test above
    // keeps the unsigned subtraction from wrapping.
    return m_ordered.size() - work.first + (work.clear ? 0 : 1);
}

void LayerCache::WorkDoneWhereHeld(const Work& work) {
    if (!work.needed) {
        return;
    }
    m_spareHolds = true;
    for (std::size_t i = 0; i < m_checkpoints.size(); ++i) {
        const std::size_t place = PlaceOf(i);
        // Checkpoints before the first drawn layer were not written and keep their flags.
        if (place >= work.first && place < m_ordered.size()) {
            m_checkpoints[i].holds = true;
        }
    }
}

Surface* LayerCache::WrittenBefore(std::size_t layer, const Work& work) const {
    if (layer == 0 || layer % m_checkpointSpacing != 0) {
        return nullptr;
    }
    // The inverse of PlaceOf: layer 16 at a spacing of 8 gives index 1.
    const std::size_t index = layer / m_checkpointSpacing - 1;
    if (index >= m_checkpoints.size() || static_cast<int>(index) == work.fromCheckpoint) {
        return nullptr;
    }
    return m_checkpoints[index].picture.get();
}

// Changes pixels but no flags, so bands can run together if their rows do not overlap and each has
// its own `row`.
void LayerCache::DrawRows(const Rect& rows, const Work& work, std::uint32_t* row) {
    if (!work.needed) {
        return;
    }
    const Rect area = IntersectRects(rows, Rect{0, 0, m_picture->Width(), m_picture->Height()});
    if (area.IsEmpty()) {
        return;
    }
    // With neither a clear start nor a checkpoint, drawing goes on from the picture's present
    // pixels.
    if (work.clear) {
        for (int y = area.y; y < area.Bottom(); ++y) {
            std::fill_n(m_picture->ScanLine(y) + area.x, area.width, std::uint32_t{0});
        }
    } else if (work.fromCheckpoint >= 0) {
        CopyRows(*m_checkpoints[static_cast<std::size_t>(work.fromCheckpoint)].picture, *m_picture,
                 area);
    }
    for (std::size_t i = work.first; i < m_ordered.size(); ++i) {
        // Both copies are taken before layer i is drawn, while the picture holds just the layers
        // ahead of it.
        if (i + 1 == m_ordered.size() && m_spare) {
            CopyRows(*m_picture, *m_spare, area);
        }
        if (Surface* checkpoint = WrittenBefore(i, work)) {
            CopyRows(*m_picture, *checkpoint, area);
        }
        DrawLayer(*m_ordered[i].picture, area, row);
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
        // With both sides premultiplied, the kernel works in place and needs no scratch row.
        if (m_picture->Format() == PixelFormat::PremultipliedArgb &&
            layer.Format() == PixelFormat::PremultipliedArgb) {
            kernels.imageUnder(cache, source, n);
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
