#include <gtest/gtest.h>

#include <set>
#include <string>

#include "brushes/core/BrushLibrary.h"
#include "brushes/core/BrushParamTable.h"

namespace tv {
namespace {

class BuiltinBrushes : public testing::Test {
protected:
    BuiltinBrushes() { m_library.CreateBuiltinBrushes(); }
    BrushLibrary m_library;
};

void ExpectBrush(const CvellBrush& brush, const std::string& name, int kind,
                 const std::array<int, 6>& params) {
    EXPECT_EQ(brush.GetName(), name);
    EXPECT_EQ(brush.GetKind(), kind) << name;
    for (int index = 0; index < kBrushParamCount; ++index) {
        EXPECT_EQ(brush.GetParam(index), params[index]) << name << " parameter " << index;
    }
}

// The program starts with slot 1 and the pen's eraser end selects slot 15: both must be the
// brushes the user knows by those names.
TEST_F(BuiltinBrushes, StartBrushAndPenEraserBrushAreTheNamedOnes) {
    ExpectBrush(m_library.GetBuiltinBrush(kStartBrushSlot), "2B Pencil", Pencil,
                {3, 1, 100, 100, 100, 10});
    ExpectBrush(m_library.GetBuiltinBrush(kPenEraserBrushSlot), "Medium Eraser", Eraser,
                {30, 30, 100, 100, 10, 2});
    ExpectBrush(m_library.GetBuiltinBrush(6), "Water Color Brush", WaterColor,
                {30, 20, 100, 70, 4, 4});
    ExpectBrush(m_library.GetBuiltinBrush(16), "Soft Eraser", Eraser, {40, 40, 100, 100, 1, 1});
}

// Every built-in brush must be one the brush setting window could have made: parameters within
// the sliders' ranges, the minimum size at most the maximum, the minimum alpha at most the
// transparency, a real kind and a name of its own.
TEST_F(BuiltinBrushes, EveryRowIsAValidDistinctBrush) {
    std::set<std::string> names;
    for (int slot = 0; slot < kBuiltinBrushCount; ++slot) {
        const CvellBrush& brush = m_library.GetBuiltinBrush(slot);
        EXPECT_FALSE(brush.GetName().empty()) << slot;
        EXPECT_TRUE(names.insert(brush.GetName()).second) << brush.GetName();
        EXPECT_GE(brush.GetKind(), Eraser) << slot;
        EXPECT_LT(brush.GetKind(), EmptySlot) << slot;
        for (const BrushParamInfo& info : kBrushParamTable) {
            EXPECT_GE(brush.GetParam(info.index), info.minimum) << slot << " " << info.field;
            EXPECT_LE(brush.GetParam(info.index), info.maximum) << slot << " " << info.field;
        }
        EXPECT_LE(brush.GetParam(kMinTipSize), brush.GetParam(kMaxTipSize)) << slot;
        EXPECT_LE(brush.GetParam(kMinAlpha), brush.GetParam(kTransparency)) << slot;
    }
}

TEST(BrushParamTableOrder, FollowsTheParameterIndexes) {
    for (int index = 0; index < kBrushParamCount; ++index) {
        EXPECT_EQ(kBrushParamTable[index].index, index);
    }
}

TEST(CustomSlots, StartDefaultConstructedWithTheRelativeFileName) {
    const BrushLibrary library;
    EXPECT_EQ(library.GetCustomBrushFileName(), "customBrush.vel");
    for (int slot = 0; slot < kCustomBrushCount; ++slot) {
        EXPECT_EQ(library.GetCustomBrush(slot).GetName(), "");
        EXPECT_EQ(library.GetCustomBrush(slot).GetKind(), Eraser);
        EXPECT_EQ(library.GetCustomBrush(slot).GetParam(kMaxTipSize), 0);
    }
}

}  // namespace
}  // namespace tv
