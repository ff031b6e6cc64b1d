/*
 * Takes layer caches through layer operations and checks that a cache updated step by step has the
 * same pixels as one composed from nothing. An update keeps one order: Follow compares the new
 * ingredient list with what the cache has and fills a Work, DrawRows carries it out, and
 * WorkDoneWhereHeld reports it done. A fresh cache used for comparison goes through Take and
 * WholeWork instead. The random stack checks bytes, while the other tests also read the Work to
 * see how little is redrawn. Ingredient lists run from the back layer to the front.
 */
#include "view/core/LayerCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/MemoryBudget.h"
#include "raster/Surface.h"
#include "support/FixedMemory.h"

namespace tv {
namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 10;
const Rect kWhole{0, 0, kWidth, kHeight};

// Looks at alpha alone: the pictures are premultiplied, so a pixel with alpha 0 adds nothing to
// the page. A single pixel with any alpha makes the layer count as painted.
bool IsClear(const Surface& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if ((picture.ScanLine(y)[x] >> 24) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Covers kWidth by kHeight pixels whatever size the surfaces have, so both must be at least that
// large and a bigger page needs its own loop.
bool SamePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < kHeight; ++y) {
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), kWidth * sizeof(std::uint32_t)) != 0) {
            return false;
        }
    }
    return true;
}

// A page of small layers (index 0 the front-most) changed the way the layer window changes it,
// with both caches following every step from the last, as the view does.
class CachedStack {
public:
    // The active index stays 0 while the layers are added behind one another. Setting it to 2 of 5
    // leaves two layers for each cache, and it has to come before Follow, which splits the stack
    // there.
    explicit CachedStack(unsigned seed) : m_random(seed) {
        EXPECT_TRUE(m_behind.Create(kWidth, kHeight));
        EXPECT_TRUE(m_front.Create(kWidth, kHeight));
        for (int i = 0; i < 5; ++i) {
            AddLayer(static_cast<int>(m_layers.size()), true);
        }
        m_active = 2;
        Follow();
    }

    // Makes one random change, then lets both caches follow. A choice that does not apply, such as
    // moving the front-most layer up, leaves step as the caller set it and still runs Follow, so
    // an unchanged list is tried too.
    void RandomStep(std::string& step) {
        const int count = static_cast<int>(m_layers.size());
        switch (Pick(8)) {
            case 0:
                step = "clear layer added at the back";
                AddLayer(count, false);
                break;
            case 1:
                step = "painted layer put back";
                AddLayer(Pick(count + 1), true);
                if (m_active >= count) {
                    m_active = count;
                }
                break;
            case 2:
                if (count > 1) {
                    step = "active layer deleted";
                    m_layers.erase(m_layers.begin() + m_active);
                    // The layer behind the deleted one slides into its index and becomes active.
                    // Only after deleting the last one does the index step back: with 5 layers and
                    // m_active 4, min(4, 3) gives 3.
                    m_active = std::min(m_active, count - 2);
                }
                break;
            case 3:
                if (m_active > 0) {
                    step = "active layer moved up";
                    // The layer that was in front now lies right behind the active one, so it
                    // leaves one cache's list and joins the other's in a single step. The index
                    // moves too, which keeps the same layer active.
                    std::swap(m_layers[m_active], m_layers[m_active - 1]);
                    --m_active;
                }
                break;
            case 4:
                if (m_active + 1 < count) {
                    step = "active layer moved down";
                    std::swap(m_layers[m_active], m_layers[m_active + 1]);
                    ++m_active;
                }
                break;
            case 5: {
                step = "a layer hidden or shown";
                // The pick may be the active layer. Neither list has it, so the caches see its new
                // state only once another layer is chosen.
                Layer& layer = m_layers[Pick(count)];
                layer.visible = !layer.visible;
                break;
            }
            case 6:
                step = "the layer beside chosen";
                m_active = std::clamp(m_active + (Pick(2) == 0 ? -1 : 1), 0, count - 1);
                break;
            default:
                step = "any layer chosen";
                m_active = Pick(count);
                break;
        }
        Follow();
    }

    // Both caches against caches composed afresh from the same layers.
    ::testing::AssertionResult HoldWhatAFreshCompositionHolds() {
        // Reads the lists left by the last Follow, so the stack must not have changed since. The
        // first side that differs ends the check.
        for (const bool behind : {true, false}) {
            LayerCache fresh(behind ? LayerCache::Side::Behind : LayerCache::Side::InFront);
            if (!fresh.Create(kWidth, kHeight)) {
                return ::testing::AssertionFailure() << "no fresh cache";
            }
            fresh.Take(behind ? m_behindNow : m_frontNow);
            fresh.DrawRows(kWhole, fresh.WholeWork(), m_row.data());
            const LayerCache& followed = behind ? m_behind : m_front;
            if (!SamePixels(*followed.Picture(), *fresh.Picture())) {
                return ::testing::AssertionFailure()
                       << (behind ? "behind" : "in front") << " differs from a fresh composition";
            }
        }
        return ::testing::AssertionSuccess();
    }

private:
    struct Layer {
        // The ingredient lists carry bare pointers to these pictures, so a layer has to stay in
        // m_layers while a list naming it is in use.
        std::shared_ptr<Surface> picture;
        bool visible = true;
    };

    // Gives 0 to below - 1, so below must be at least 1; the stack keeps its last layer for that
    // reason too.
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }

    void AddLayer(int index, bool painted) {
        std::shared_ptr<Surface> picture =
            Surface::Create(kWidth, kHeight, PixelFormat::PremultipliedArgb);
        ASSERT_TRUE(picture);
        std::uniform_int_distribution<int> channel(0, 255);
        for (int y = 0; painted && y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t alpha = static_cast<std::uint32_t>(channel(m_random));
                std::uint32_t pixel = alpha << 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    // Scaling by alpha keeps the pixel validly premultiplied: with alpha 128, a
                    // channel of 200 becomes 200 * 128 / 255 = 100, and no channel can exceed
                    // alpha.
                    pixel |= (static_cast<std::uint32_t>(channel(m_random)) * alpha / 255) << shift;
                }
                picture->ScanLine(y)[x] = pixel;
            }
        }
        m_layers.insert(m_layers.begin() + index, Layer{picture, true});
        // An insert at or before the active index pushes the active layer back by one, so the
        // index goes along: inserting at 1 while 2 is active makes it 3. The size test leaves out
        // the very first layer, which is itself the active one.
        if (index <= m_active && m_layers.size() > 1) {
            ++m_active;
        }
    }

    // Rebuilds both lists and takes each cache through one update. The active layer belongs to
    // neither side and hidden layers are left out. Walking from the last index down to 0 gives the
    // back-to-front order.
    void Follow() {
        m_behindNow.clear();
        m_frontNow.clear();
        for (int i = static_cast<int>(m_layers.size()) - 1; i >= 0; --i) {
            const Layer& layer = m_layers[static_cast<std::size_t>(i)];
            if (i != m_active && layer.visible) {
                (i > m_active ? m_behindNow : m_frontNow)
                    .push_back({layer.picture.get(), layer.picture->Serial()});
            }
        }
        for (LayerCache* cache : {&m_behind, &m_front}) {
            LayerCache::Work todo;
            cache->Follow(cache == &m_behind ? m_behindNow : m_frontNow, IsClear, &todo);
            cache->DrawRows(kWhole, todo, m_row.data());
            cache->WorkDoneWhereHeld(todo);
        }
    }

    std::mt19937 m_random;
    std::vector<Layer> m_layers;
    int m_active = 0;
    // Checkpoints close together, so that the walk meets them on small stacks.
    LayerCache m_behind{LayerCache::Side::Behind, 3};
    LayerCache m_front{LayerCache::Side::InFront, 3};
    std::vector<CacheIngredient> m_behindNow;
    std::vector<CacheIngredient> m_frontNow;
    std::vector<std::uint32_t> m_row = std::vector<std::uint32_t>(kWidth);
};

// Whatever the layer operations, a cache brought along step by step - layers drawn on, clear
// layers passed over, the spare put in place of the cache, drawing resumed from a checkpoint -
// holds the bytes a composition from nothing would.
TEST(LayerCacheTest, FollowingTheLayerOperationsGivesTheBytesOfAFreshComposition) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        CachedStack stack(seed);
        ASSERT_TRUE(stack.HoldWhatAFreshCompositionHolds()) << "seed " << seed << " at the start";
        for (int i = 0; i < 150; ++i) {
            std::string step = "nothing";
            stack.RandomStep(step);
            ASSERT_TRUE(stack.HoldWhatAFreshCompositionHolds())
                << "seed " << seed << ", step " << i << ": " << step;
        }
    }
}

// The layer next to the active one coming or going costs no composition of the others.
TEST(LayerCacheTest, ALayerBesideTheActiveOneComingOrGoingCostsOneLayerAtMost) {
    LayerCache behind(LayerCache::Side::Behind);
    ASSERT_TRUE(behind.Create(kWidth, kHeight));
    std::vector<std::unique_ptr<Surface>> pictures;
    std::vector<CacheIngredient> layers;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(Surface::Create(kWidth, kHeight, PixelFormat::PremultipliedArgb));
        // One pixel with some alpha is enough for IsClear to return false, so this layer cannot be
        // passed over as clear.
        pictures.back()->ScanLine(i)[i] = 0x80402010u;
        layers.push_back({pictures.back().get(), pictures.back()->Serial()});
    }
    std::vector<std::uint32_t> row(kWidth);
    const auto follow = [&](const std::vector<CacheIngredient>& now) {
        LayerCache::Work work;
        const bool changed = behind.Follow(now, IsClear, &work);
        behind.DrawRows(kWhole, work, row.data());
        behind.WorkDoneWhereHeld(work);
        return std::make_pair(changed, work);
    };
    follow(layers);

    // The last entry is the front-most of the layers behind, the one next to the active layer.
    const std::vector<CacheIngredient> fewer(layers.begin(), layers.end() - 1);
    auto [changed, work] = follow(fewer);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(work.needed) << "the spare should stand in for the cache";

    std::tie(changed, work) = follow(layers);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(work.needed);
    EXPECT_FALSE(work.clear);
    // Three layers are already in the picture, so drawing starts at index 3 without clearing and
    // adds the fourth alone.
    EXPECT_EQ(work.first, 3u);

    std::vector<CacheIngredient> withClear = layers;
    pictures.push_back(Surface::Create(kWidth, kHeight, PixelFormat::PremultipliedArgb));
    withClear.insert(withClear.begin(), {pictures.back().get(), pictures.back()->Serial()});
    std::tie(changed, work) = follow(withClear);
    EXPECT_FALSE(changed) << "a clear layer added changes nothing";

    std::vector<CacheIngredient> reordered = withClear;
    // Entry 0 is the clear layer, so this swaps the two back-most painted ones, and the picture
    // has to be drawn from nothing.
    std::swap(reordered[1], reordered[2]);
    std::tie(changed, work) = follow(reordered);
    EXPECT_TRUE(work.needed);
    EXPECT_TRUE(work.clear);
}

// A layer hidden far from the active one is drawn again from the last checkpoint before it, and
// so is any later change there while the checkpoints before it stand.
TEST(LayerCacheTest, AChangeFarFromTheActiveLayerIsDrawnFromTheLastCheckpointBeforeIt) {
    for (const LayerCache::Side side : {LayerCache::Side::Behind, LayerCache::Side::InFront}) {
        LayerCache cache(side, 4);
        ASSERT_TRUE(cache.Create(kWidth, kHeight));
        std::vector<std::unique_ptr<Surface>> pictures;
        std::vector<CacheIngredient> layers;
        for (int i = 0; i < 13; ++i) {
            pictures.push_back(Surface::Create(kWidth, kHeight, PixelFormat::PremultipliedArgb));
            // There are more layers than rows, so the row wraps at kHeight; the column stays i,
            // which keeps the pixels apart.
            pictures.back()->ScanLine(i % kHeight)[i] = 0x80402010u;
            layers.push_back({pictures.back().get(), pictures.back()->Serial()});
        }
        // Listed from the back; the drawing order of the cache in front is the other way round.
        const auto drawnAt = [&](std::size_t place) {
            // In front, place 9 of 13 is entry 12 - 9 = 3 of the list. Both sides thus meet the
            // change at the same point of their drawing, and one set of expectations fits both.
            return side == LayerCache::Side::Behind ? place : layers.size() - 1 - place;
        };
        std::vector<std::uint32_t> row(kWidth);
        const auto follow = [&](const std::vector<CacheIngredient>& now) {
            LayerCache::Work work;
            cache.Follow(now, IsClear, &work);
            cache.DrawRows(kWhole, work, row.data());
            cache.WorkDoneWhereHeld(work);
            return work;
        };
        follow(layers);

        std::vector<CacheIngredient> hidden = layers;
        hidden.erase(hidden.begin() + static_cast<std::ptrdiff_t>(drawnAt(9)));
        LayerCache::Work work = follow(hidden);
        EXPECT_TRUE(work.needed);
        EXPECT_FALSE(work.clear);
        // With a spacing of 4, checkpoints 0 and 1 stand after 4 and 8 drawn layers. The change at
        // place 9 goes back to checkpoint 1 and resumes at layer 8. Of the 12 layers left, 8 to 11
        // are drawn, which with the checkpoint makes 5 pictures read.
        EXPECT_EQ(work.first, 8u);
        EXPECT_EQ(work.fromCheckpoint, 1);
        EXPECT_EQ(cache.PicturesRead(work), 5u);

        work = follow(layers);
        EXPECT_EQ(work.first, 8u) << "shown again";

        std::vector<CacheIngredient> early = layers;
        // Place 2 comes before the first checkpoint, which stands after 4 layers, so there is
        // nothing to resume from.
        early.erase(early.begin() + static_cast<std::ptrdiff_t>(drawnAt(2)));
        work = follow(early);
        EXPECT_TRUE(work.clear) << "no checkpoint before the third layer";
        work = follow(layers);
        EXPECT_TRUE(work.clear);

        LayerCache fresh(side);
        ASSERT_TRUE(fresh.Create(kWidth, kHeight));
        fresh.Take(layers);
        fresh.DrawRows(kWhole, fresh.WholeWork(), row.data());
        EXPECT_TRUE(SamePixels(*cache.Picture(), *fresh.Picture()));
    }
}

// Checkpoints are memory the user could want for layers: they are made only while the budget
// could still grant eight more page-size pictures beside each, and given back at the next change
// once it could not.
TEST(LayerCacheTest, CheckpointsAreMadeOnlyWithRoomToSpareAndGivenBackWhenItRunsOut) {
    // Pictures large enough that the budget reads its figures for eight of them.
    constexpr int kSide = 256;
    // 256 * 256 * 4 = 262144 bytes, so eight pictures come to 2 MiB.
    constexpr std::uint64_t kPicture = std::uint64_t{kSide} * kSide * sizeof(std::uint32_t);
    std::vector<std::unique_ptr<Surface>> pictures;
    std::vector<CacheIngredient> layers;
    for (int i = 0; i < 13; ++i) {
        pictures.push_back(Surface::Create(kSide, kSide, PixelFormat::PremultipliedArgb));
        ASSERT_TRUE(pictures.back());
        pictures.back()->ScanLine(i)[i] = 0x80402010u;
        layers.push_back({pictures.back().get(), pictures.back()->Serial()});
    }
    std::vector<CacheIngredient> ninthHidden = layers;
    ninthHidden.erase(ninthHidden.begin() + 9);
    std::vector<std::uint32_t> row(kSide);
    const Rect whole{0, 0, kSide, kSide};
    const auto follow = [&](LayerCache& cache, const std::vector<CacheIngredient>& now) {
        LayerCache::Work work;
        cache.Follow(now, IsClear, &work);
        cache.DrawRows(whole, work, row.data());
        cache.WorkDoneWhereHeld(work);
        return work;
    };

    {
        // Room for 6 pictures is less than the 8 that must remain, so no checkpoint is made and
        // leaving out entry 9 means drawing from nothing. The block ends this FixedMemory before
        // the next one is made.
        const FixedMemory memory(6 * kPicture);
        LayerCache cache(LayerCache::Side::Behind, 4);
        ASSERT_TRUE(cache.Create(kSide, kSide));
        follow(cache, layers);
        EXPECT_TRUE(follow(cache, ninthHidden).clear) << "a checkpoint was made without the room";
    }

    const FixedMemory memory(40 * kPicture);
    LayerCache cache(LayerCache::Side::Behind, 4);
    ASSERT_TRUE(cache.Create(kSide, kSide));
    follow(cache, layers);
    const LayerCache::Work fromCheckpoint = follow(cache, ninthHidden);
    EXPECT_FALSE(fromCheckpoint.clear);
    EXPECT_EQ(fromCheckpoint.first, 8u);

    std::vector<std::unique_ptr<Surface>> taken;
    // Takes pictures until eight more would be refused, the state in which checkpoints have to go.
    while (MemoryBudget::Process().CanTake(8 * kPicture)) {
        taken.push_back(Surface::Create(kSide, kSide, PixelFormat::PremultipliedArgb));
        ASSERT_TRUE(taken.back());
    }
    // Read after the loop, with taken kept until the comparison is over, so that the drop comes
    // from the cache and not from these pictures.
    const std::uint64_t heldBefore = MemoryBudget::Process().Held();
    follow(cache, layers);
    EXPECT_LT(MemoryBudget::Process().Held(), heldBefore) << "no checkpoint was given back";
    taken.clear();

    LayerCache fresh(LayerCache::Side::Behind);
    ASSERT_TRUE(fresh.Create(kSide, kSide));
    fresh.Take(layers);
    fresh.DrawRows(whole, fresh.WholeWork(), row.data());
    // SamePixels covers only the small page, so the rows are compared here at their full width.
    // Equal rows show that giving up a checkpoint left the picture right.
    for (int y = 0; y < kSide; ++y) {
        ASSERT_EQ(std::memcmp(cache.Picture()->ScanLine(y), fresh.Picture()->ScanLine(y),
                              kSide * sizeof(std::uint32_t)),
                  0)
            << "row " << y;
    }
}

}  // namespace
}  // namespace tv
