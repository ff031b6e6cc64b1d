/*
 * Checks the arithmetic that ties page pixels to window pixels, with no window or document
 * involved. Each test builds a geometry of a given page size, zoom and offset, applies drag steps
 * or asks for a mapping, and compares with values worked out by hand. Zoom is a percentage that
 * steps change by whole points, and the offset is the page's position in window pixels. The scroll
 * position is not kept in the geometry but passed in with each call that needs it.
 */
#include <gtest/gtest.h>

#include <string>

#include "view/core/ViewGeometry.h"

namespace tv {
namespace {

ViewGeometry Geometry(int pageWidth, int pageHeight, int zoom = 100, int offsetX = 0,
                      int offsetY = 0) {
    ViewGeometry geometry;
    geometry.ResetView(pageWidth, pageHeight);
    // The zoom is reached by a drag from x = 0, so the zoomed size is updated with it. A value
    // outside 1 to 3000 would be ignored and leave 100. The drag anchor stays at the end of this
    // drag, so a test that steps further calls BeginDrag first.
    if (zoom != 100) {
        geometry.BeginDrag(WindowPoint{0, 0});
        geometry.ZoomStep(WindowPoint{zoom - 100, 0});
    }
    // Set after the zoom and written directly, so the offsets are exactly those asked for.
    geometry.offsetX = offsetX;
    geometry.offsetY = offsetY;
    return geometry;
}

struct ZoomCase {
    const char* label;
    int startZoom;
    int travel;
    int expectedZoom;
};

// A step that would leave 1 to 3000 is dropped whole, not cut to the limit: 2995 + 10 = 3005
// leaves 2995, and 5 - 5 = 0 leaves 5. Steps that land on 1 or 3000 are taken.
const ZoomCase kZoomCases[] = {
    {"UpOne", 100, 1, 101},          {"DownToOne", 5, -4, 1},
    {"ToZeroIgnored", 5, -5, 5},     {"NegativeIgnored", 5, -10, 5},
    {"UpToMaximum", 2990, 10, 3000}, {"PastMaximumIgnored", 2995, 10, 2995},
};

class ZoomStepTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomStepTest, StaysWithinOneTo3000AsAWhole) {
    const ZoomCase& c = GetParam();
    ViewGeometry geometry = Geometry(1024, 1024, c.startZoom);
    geometry.BeginDrag(WindowPoint{500, 300});
    const bool changed = geometry.ZoomStep(WindowPoint{500 + c.travel, 300});
    EXPECT_EQ(geometry.zoom, c.expectedZoom);
    // The return value tells whether the zoom changed, so an ignored step reports false.
    EXPECT_EQ(changed, c.expectedZoom != c.startZoom);
    // The anchor moves to the pointer even when the step was ignored.
    EXPECT_EQ(geometry.dragAnchor, (WindowPoint{500 + c.travel, 300}));
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomStepTest, ::testing::ValuesIn(kZoomCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(ZoomDragTest, AnchorFollowsAnIgnoredStepSoDraggingBackZoomsAtOnce) {
    ViewGeometry geometry = Geometry(1024, 1024, 5);
    geometry.BeginDrag(WindowPoint{100, 0});
    // Travel of -10 would give -5, so the zoom stays at 5 but the anchor goes to 90.
    geometry.ZoomStep(WindowPoint{90, 0});
    ASSERT_EQ(geometry.zoom, 5);
    // From 90 to 93 is +3, hence 8. Had the anchor stayed at 100, the travel would be -7 and this
    // step would be ignored too.
    geometry.ZoomStep(WindowPoint{93, 0});
    EXPECT_EQ(geometry.zoom, 8);
}

TEST(ZoomDragTest, VerticalTravelDoesNotZoom) {
    ViewGeometry geometry = Geometry(1024, 1024);
    geometry.BeginDrag(WindowPoint{100, 100});
    EXPECT_FALSE(geometry.ZoomStep(WindowPoint{100, 400}));
    EXPECT_EQ(geometry.zoom, 100);
}

// The wheel and the pinch zoom about the pointer: the page pixel under it stays under it, also
// when the page was scrolled at 100 % (the scroll position folds into the offset).
TEST(ZoomAboutTest, ThePagePixelUnderThePointerStaysPut) {
    // In the scrolled case the pointer at x = 400 with scroll 300 is over page pixel 700. At 110 %
    // that pixel lies 770 into the zoomed page, so the offset has to become about 400 - 770 =
    // -370.
    const struct {
        const char* name;
        int startZoom;
        int offsetX;
        int offsetY;
        WindowPoint scroll;
        int points;
    } cases[] = {
        {"in from 100", 100, 0, 0, {0, 0}, 10},
        {"in while scrolled", 100, 0, 0, {300, 120}, 10},
        {"out from a moved page", 250, -40, 35, {0, 0}, -25},
        {"far in", 37, 12, 12, {0, 0}, 2000},
    };
    const WindowPoint pointer{400, 300};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewGeometry geometry = Geometry(4096, 4096, c.startZoom, c.offsetX, c.offsetY);
        const PagePoint before = geometry.WindowToPage(pointer, c.scroll);
        ASSERT_TRUE(geometry.ZoomAbout(pointer, c.scroll, c.points));
        EXPECT_EQ(geometry.zoom, c.startZoom + c.points);
        // The scroll is zero here although the first mapping used c.scroll, because the offset now
        // contains it. Passing it again would count it twice.
        const PagePoint after = geometry.WindowToPage(pointer, WindowPoint{0, 0});
        // Offsets and page points are whole numbers, so the pixel may differ by one after
        // rounding.
        EXPECT_NEAR(after.x, before.x, 1);
        EXPECT_NEAR(after.y, before.y, 1);
    }
}

// Both calls would leave the range, to 0 and to 3005, and are refused whole with false, as in a
// drag.
TEST(ZoomAboutTest, KeepsTheZoomStepsRange) {
    ViewGeometry geometry = Geometry(1024, 1024, 5);
    EXPECT_FALSE(geometry.ZoomAbout(WindowPoint{10, 10}, WindowPoint{0, 0}, -5));
    EXPECT_EQ(geometry.zoom, 5);
    geometry = Geometry(1024, 1024, 2995);
    EXPECT_FALSE(geometry.ZoomAbout(WindowPoint{10, 10}, WindowPoint{0, 0}, 10));
    EXPECT_EQ(geometry.zoom, 2995);
}

TEST(ZoomDragTest, ZoomedSizeDropsTheRemainder) {
    // 1024 * 33 / 100 is 337.92 and becomes 337; 1000 gives exactly 330. The size is held as a
    // float but has a whole value.
    ViewGeometry geometry = Geometry(1024, 1000, 33);
    EXPECT_EQ(geometry.zoomedWidth, 337.0f);
    EXPECT_EQ(geometry.zoomedHeight, 330.0f);
    geometry.ResetView(1024, 1000);
    EXPECT_EQ(geometry.zoomedWidth, 1024.0f);
    EXPECT_EQ(geometry.zoom, 100);
}

TEST(MoveDragTest, OffsetsFollowThePointerWithoutLimits) {
    ViewGeometry geometry = Geometry(100, 100);
    geometry.BeginDrag(WindowPoint{10, 10});
    geometry.MoveStep(WindowPoint{15, 7});
    // Steps add up from the last point: +5 and then -515 make -510 across, and -3 and then 0 make
    // -3 down. Nothing stops the page from leaving the window.
    geometry.MoveStep(WindowPoint{-500, 7});
    EXPECT_EQ(geometry.offsetX, -510);
    EXPECT_EQ(geometry.offsetY, -3);
    EXPECT_EQ(geometry.dragAnchor, (WindowPoint{-500, 7}));
}

struct MappingCase {
    const char* label;
    int zoom;
    int offsetX;
    WindowPoint scroll;
    WindowPoint client;
    PagePoint page;
    bool onPage;
};

// The mapping is (client + scroll - offset) * 100 / zoom on a page of 200 x 100. With offset 10
// and client 8 at 300 % it is -200 / 300, which truncates to 0 and counts as on the page; rounding
// down would give -1. The far edge is inclusive, so x = 200 is on the page and 201 is not.
const MappingCase kMappingCases[] = {
    {"Zoom300TruncatesToZero", 300, 0, {0, 0}, {1, 1}, {0, 0}, true},
    {"Zoom50Doubles", 50, 0, {0, 0}, {1, 1}, {2, 2}, true},
    {"OffsetLeavesThePage", 100, 40, {0, 0}, {10, 10}, {-30, 10}, false},
    {"ScrollIsAdded", 100, 0, {50, 20}, {10, 10}, {60, 30}, true},
    {"TruncatesTowardZero", 300, 10, {0, 0}, {8, 0}, {0, 0}, true},
    {"FarEdgeIsOnThePage", 100, 0, {0, 0}, {200, 100}, {200, 100}, true},
    {"PastTheFarEdge", 100, 0, {0, 0}, {201, 100}, {201, 100}, false},
};

class WindowToPageTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WindowToPageTest, MapsClientPointsToPagePixels) {
    const MappingCase& c = GetParam();
    const ViewGeometry geometry = Geometry(200, 100, c.zoom, c.offsetX);
    const PagePoint page = geometry.WindowToPage(c.client, c.scroll);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(geometry.IsOnPage(page), c.onPage);
}

INSTANTIATE_TEST_SUITE_P(Points, WindowToPageTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& test) { return std::string(test.param.label); });

// The range is the page's size only if the zoom is 100, both offsets are 0 and the argument is
// false. A single point of zoom or one pixel of offset in either direction makes it empty.
TEST(ScrollRangeTest, OnlyAtFullZoomWithoutOffsetOutsideFullScreen) {
    EXPECT_EQ(Geometry(300, 200).ScrollRange(false), (WindowSize{300, 200}));
    EXPECT_EQ(Geometry(300, 200).ScrollRange(true), (WindowSize{}));
    EXPECT_EQ(Geometry(300, 200, 101).ScrollRange(false), (WindowSize{}));
    EXPECT_EQ(Geometry(300, 200, 100, 1).ScrollRange(false), (WindowSize{}));
    EXPECT_EQ(Geometry(300, 200, 100, 0, -1).ScrollRange(false), (WindowSize{}));
}

TEST(PageToWindowTest, Zoom200DoublesAndPlacesByScrollAndOffset) {
    ViewGeometry geometry = Geometry(100, 100, 200, 7, -3);
    // Position is page * zoom + offset - scroll: 10 * 2 + 7 = 27 and 10 * 2 - 3 = 17. The size is
    // only scaled, 5 * 2 = 10.
    const RectF window = geometry.PageToWindow(Rect{10, 10, 5, 5}, WindowPoint{0, 0});
    EXPECT_EQ(window.x, 27.0f);
    EXPECT_EQ(window.y, 17.0f);
    EXPECT_EQ(window.width, 10.0f);
    EXPECT_EQ(window.height, 10.0f);
    geometry.offsetX = 0;
    geometry.offsetY = 0;
    // With no offset the scroll is subtracted: 20 - 4 = 16 and 20 - 6 = 14.
    const RectF scrolled = geometry.PageToWindow(Rect{10, 10, 5, 5}, WindowPoint{4, 6});
    EXPECT_EQ(scrolled.x, 16.0f);
    EXPECT_EQ(scrolled.y, 14.0f);
}

// The area is in whole page pixels and never reaches past the page. In the moved case the start is
// 300 / 2 = 150 across and 101 / 2 = 50.5 down, which drops to 50.
TEST(VisiblePageAreaTest, CoversWhatTheWindowShows) {
    // The window shows 400 x 300 page pixels from the scroll position, cut at the page edge.
    EXPECT_EQ(Geometry(1000, 1000).VisiblePageArea(WindowSize{400, 300}, WindowPoint{700, 20}),
              (Rect{700, 20, 300, 300}));
    // Zoomed in, the same window shows a quarter as many pixels each way.
    EXPECT_EQ(Geometry(1000, 1000, 400).VisiblePageArea(WindowSize{400, 300}, WindowPoint{}),
              (Rect{0, 0, 100, 75}));
    // A page moved up and left shows from the pixel under the window's corner.
    EXPECT_EQ(
        Geometry(1000, 1000, 200, -300, -101).VisiblePageArea(WindowSize{400, 300}, WindowPoint{}),
        (Rect{150, 50, 200, 150}));
    // A page moved off the window to the left shows nothing.
    EXPECT_TRUE(Geometry(100, 100, 100, -500)
                    .VisiblePageArea(WindowSize{400, 300}, WindowPoint{})
                    .IsEmpty());
}

TEST(MarginRectsTest, FillAroundThePageUpToTheWindowEdges) {
    // The order is left, top, right, bottom. The left and top margins end one pixel short of the
    // page, 19 and 9 for offsets 20 and 10, where the border begins. The right one starts at 20 +
    // 100 = 120 and the bottom one at 10 + 50 = 60. Each runs the full length of the window, so
    // they overlap in the corners.
    const auto centred = Geometry(100, 50, 100, 20, 10).MarginRects(WindowSize{200, 100});
    EXPECT_EQ(centred[0], (Rect{0, 0, 19, 100}));
    EXPECT_EQ(centred[1], (Rect{0, 0, 200, 9}));
    EXPECT_EQ(centred[2], (Rect{120, 0, 80, 100}));
    EXPECT_EQ(centred[3], (Rect{0, 60, 200, 40}));
    // A page larger than the window leaves no margin.
    for (const Rect& margin : Geometry(500, 500).MarginRects(WindowSize{200, 100})) {
        EXPECT_TRUE(margin.IsEmpty());
    }
}

TEST(BorderRectTest, LiesOnePixelOutsideThePage) {
    // Built on the truncated zoomed size: 337 + 2 = 339 and 330 + 2 = 332, one pixel more on each
    // side, with the corner at 5 - 1 and 6 - 1.
    const RectF border = Geometry(1024, 1000, 33, 5, 6).BorderRect();
    EXPECT_EQ(border.x, 4.0f);
    EXPECT_EQ(border.y, 5.0f);
    EXPECT_EQ(border.width, 339.0f);
    EXPECT_EQ(border.height, 332.0f);
}

}  // namespace
}  // namespace tv
