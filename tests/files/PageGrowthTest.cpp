/*
 * Enlarges a two-layer page and checks that old pixels stay at the top-left while added space is
 * transparent. The fixture fills a 40 by 30 canvas and copies its surfaces, and the tests call
 * GrowPage, then mostly hand the result to ExpectGrown, which compares the canvas with those
 * copies. Further tests draw, flatten, save and reload after growth, and check that refused growth
 * changes nothing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "canvas/FlatExporter.h"
#include "canvas/UndoHistory.h"
#include "raster/Surface.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255, 255);

class PageGrowthTest : public ::testing::Test {
protected:
    PageGrowthTest() : canvas(prompter) {
        canvas.Init(40, 30, 4, 5);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(canvas.AddLayer());
            FillPremultiplied(*canvas.GetLayer(i)->GetPicture(), 50 + i);
            FillOpaque(*canvas.GetLayer(i)->GetLabel(), 60 + i);
            pictures.push_back(Copy(*canvas.GetLayer(i)->GetPicture()));
            labels.push_back(Copy(*canvas.GetLayer(i)->GetLabel()));
        }
        // One hidden layer, a non-zero active index and one undo record give ExpectGrown state
        // that growth could disturb.
        canvas.GetLayer(1)->SetVisible(false);
        canvas.SetActiveLayerIndex(1);
        canvas.PushUndo(std::make_unique<UndoRecord>());
    }

    static std::unique_ptr<Surface> Copy(const Surface& surface) {
        auto copy = Surface::Create(surface.Width(), surface.Height(), surface.Format());
        for (int y = 0; y < surface.Height(); ++y) {
            std::copy(surface.ScanLine(y), surface.ScanLine(y) + surface.Width(),
                      copy->ScanLine(y));
        }
        return copy;
    }

    // Old pixels at the top-left, transparent elsewhere.
    void ExpectGrown(int width, int height) {
        // A failed ASSERT here returns from this helper only, so the calling test carries on.
        ASSERT_EQ(canvas.GetPageWidth(), static_cast<unsigned>(width));
        ASSERT_EQ(canvas.GetPageHeight(), static_cast<unsigned>(height));
        for (int i = 0; i < 2; ++i) {
            const Surface& picture = *canvas.GetLayer(i)->GetPicture();
            ASSERT_EQ(picture.Width(), width);
            ASSERT_EQ(picture.Height(), height);
            EXPECT_TRUE(picture.IsPremultiplied());
            // Growth may replace the surface, so the agent must point at the current one or later
            // strokes would miss the layer.
            EXPECT_EQ(canvas.GetPictureAgent(i)->Target(), &picture);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // At width 340, x = 39 is compared with the copy and x = 40 must be 0. The
                    // condition also keeps reads inside the 40 by 30 copy.
                    const Color want = x < 40 && y < 30 ? pictures[i]->ScanLine(y)[x] : 0;
                    ASSERT_EQ(picture.ScanLine(y)[x], want) << i << " at " << x << ", " << y;
                }
            }
            // Labels keep their size and pixels whatever the page does.
            EXPECT_EQ(CompareRaw(*canvas.GetLayer(i)->GetLabel(), *labels[i]), "") << i;
        }
        EXPECT_TRUE(canvas.GetLayer(0)->IsVisible());
        EXPECT_FALSE(canvas.GetLayer(1)->IsVisible());
        EXPECT_EQ(canvas.GetActiveLayerIndex(), 1);
        EXPECT_EQ(canvas.GetUndoHistory()->GetUndoCount(), 1);
    }

    // Declared before canvas, whose constructor takes it, because members are built in declaration
    // order.
    ScriptedPrompter prompter;
    Canvas canvas;
    std::vector<std::unique_ptr<Surface>> pictures;
    std::vector<std::unique_ptr<Surface>> labels;
};

TEST_F(PageGrowthTest, WidthGrowsToTheRight) {
    // The arguments are amounts to add, not target sizes: 40 + 300 gives 340.
    ASSERT_TRUE(canvas.GrowPage(300, 0));
    EXPECT_TRUE(prompter.Texts().empty());
    ExpectGrown(340, 30);
}

TEST_F(PageGrowthTest, HeightGrowsTwiceDownwards) {
    ASSERT_TRUE(canvas.GrowPage(0, 300));
    ASSERT_TRUE(canvas.GrowPage(0, 300));
    ExpectGrown(40, 630);
}

TEST_F(PageGrowthTest, NewLayersAndStrokesUseTheGrownPage) {
    ASSERT_TRUE(canvas.GrowPage(300, 0));
    ASSERT_TRUE(canvas.AddLayer());
    EXPECT_EQ(canvas.GetLayer(2)->GetPicture()->Width(), 340);
    // The rectangle spans x 330 to 334 and y 0 to 4, so the pixel read at (332, 2) lies well
    // beyond the old right edge of 40.
    canvas.GetPictureAgent(0)->FillRectangleI(MakeColor(255, 1, 2, 3), 330, 0, 5, 5);
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->ScanLine(2)[332], MakeColor(255, 1, 2, 3));
}

// The undo snapshot of a stroke painted before growth restores exactly its region after it.
TEST_F(PageGrowthTest, StrokeBeforeGrowthUndoesAfterIt) {
    const Rect region{5, 4, 20, 15};
    // Must be taken before the ellipse is painted, as it holds the pixels to put back.
    auto before = canvas.GetLayer(0)->GetPicture()->CloneRegion(region, PixelFormat::Argb);
    ASSERT_TRUE(before);
    canvas.GetPictureAgent(0)->FillEllipse(MakeColor(200, 90, 10, 250), 5, 4, 20, 15);
    ASSERT_TRUE(canvas.GrowPage(300, 0));
    DrawAgent& agent = *canvas.GetPictureAgent(0);
    // SourceCopy replaces pixels, alpha included; blending would leave the stroke showing through
    // translucent snapshot pixels.
    agent.SetCompositingMode(CompositingMode::SourceCopy);
    agent.DrawImage(*before, region.x, region.y);
    agent.SetCompositingMode(CompositingMode::SourceOver);
    ExpectGrown(340, 30);
}

TEST_F(PageGrowthTest, FlatExportShowsTheAddedStripWhite) {
    ASSERT_TRUE(canvas.GrowPage(0, 300));
    const auto flat = FlatExporter::Flatten(canvas);
    ASSERT_EQ(flat->Height(), 330);
    for (int y = 30; y < 330; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(flat->ScanLine(y)[x], kWhite) << x << ", " << y;
        }
    }
}

TEST_F(PageGrowthTest, GrownPageSavesAndLoads) {
    ASSERT_TRUE(canvas.GrowPage(300, 300));
    TempDir dir;
    ASSERT_TRUE(canvas.SavePage(dir.File("grown.tif"), SaveFormat::Layered));
    ScriptedPrompter loadPrompter;
    Canvas loaded(loadPrompter);
    // Starts at a different size, so the grown dimensions have to come from the file.
    loaded.Init(10, 10, 4, 5);
    ASSERT_TRUE(loaded.LoadPage(dir.File("grown.tif")));
    ASSERT_EQ(loaded.GetLayerCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CompareRaw(*loaded.GetLayer(i)->GetPicture(), *canvas.GetLayer(i)->GetPicture()),
                  "");
    }
}

// When the larger pictures cannot be had nothing grows: every layer keeps its picture.
TEST_F(PageGrowthTest, FailureLeavesEveryLayerAsItWas) {
    const Surface* first = canvas.GetLayer(0)->GetPicture();
    const Surface* second = canvas.GetLayer(1)->GetPicture();
    // Adding 2^30 to the width still fits an int, but 30 rows at four bytes a pixel need about 120
    // GiB. UINT_MAX + 40 wraps to 39 in unsigned arithmetic, and INT_MAX + 40 exceeds int.
    for (const auto& growth :
         {std::pair<unsigned, unsigned>{1u << 30, 0}, std::pair<unsigned, unsigned>{0, 1u << 30},
          std::pair<unsigned, unsigned>{UINT_MAX, 0}, std::pair<unsigned, unsigned>{INT_MAX, 0}}) {
        // Messages from the previous round would otherwise break the count of one.
        prompter.Forget();
        EXPECT_FALSE(canvas.GrowPage(growth.first, growth.second));
        ASSERT_EQ(prompter.Texts().size(), 1u);
        EXPECT_EQ(prompter.Texts()[0],
                  "Not enough memory to enlarge the page. The page keeps its size.");
        // Comparing addresses shows that the very same surface is kept, not an equal copy.
        EXPECT_EQ(canvas.GetLayer(0)->GetPicture(), first);
        EXPECT_EQ(canvas.GetLayer(1)->GetPicture(), second);
        ExpectGrown(40, 30);
    }
}

}  // namespace
}  // namespace tv
