// The brush setting window on its own: what a release of a slider writes into the working brush,
// what a drag or the keyboard leaves alone, the refresh from the brush, and the ways it hides.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "brushes/core/BuiltinBrushTable.h"
#include "brushes/ui/CBrushDialog.h"
#include "canvas/PenState.h"
#include "support/CaseName.h"
#include "support/QtTestEnvironment.h"

namespace tv {
namespace {

using Params = std::array<int, kBrushParamCount>;

// The control ids, by parameter index.
constexpr std::array<int, kBrushParamCount> kSliderIds = {1034, 1035, 1036, 1037, 1046, 131};
// Each entry belongs to the slider id at the same index. The two tables share no fixed offset
// (1034 goes with 1039, but 1046 with 1043), so a change of order in one must be made in the
// other.
constexpr std::array<int, kBrushParamCount> kEditIds = {1039, 1040, 1041, 1042, 1043, 1045};

// The six values differ from each other, so a mix-up of indexes shows. They lie inside every
// slider's range and keep both rules between pairs (10 under 20, 40 under 200), so a release that
// moves nothing leaves them as they are.
constexpr Params kStartParams = {20, 10, 100, 50, 200, 40};

// Asks the slider's own style where the handle is, so the tests hold under different styles and
// sizes. The option is filled by hand because QSlider's initStyleOption is protected. The point is
// in the slider's coordinates and follows its current position, so take it again after a move.
QPoint HandleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Keeps the minimum at the left end, which DragHandleTo relies on when it moves right for a
    // larger value.
    option.upsideDown = false;
    option.subControls = QStyle::SC_All;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// Holds the working brush and the window over it. A test calls Open before it uses any other
// helper, since those that reach a slider or a field dereference the dialog.
class BrushDialogTest : public ::testing::Test {
protected:
    // Fills the brush before the window is built, so the first values shown come from the brush
    // without a refresh by the test. A failed ASSERT here leaves only this helper, not the test
    // that called it.
    void Open(const Params& params) {
        for (int index = 0; index < kBrushParamCount; ++index) {
            pen.SetParam(index, params[index]);
        }
        dialog = std::make_unique<CBrushDialog>(pen, nullptr);
        ASSERT_FALSE(dialog->isVisible());
        ASSERT_TRUE(ShowAndWait(dialog.get()));
    }

    // Looks the slider up by object name, "slider1034" for index 0. The result is null when no
    // child has that name, and the helpers below use it unchecked.
    QSlider* Slider(int index) const {
        return dialog->findChild<QSlider*>(QStringLiteral("slider%1").arg(kSliderIds[index]));
    }
    QLineEdit* Edit(int index) const {
        return dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(kEditIds[index]));
    }

    Params BrushParams() const {
        Params values{};
        for (int index = 0; index < kBrushParamCount; ++index) {
            values[index] = pen.GetParam(index);
        }
        return values;
    }
    Params SliderValues() const {
        Params values{};
        for (int index = 0; index < kBrushParamCount; ++index) {
            values[index] = Slider(index)->value();
        }
        return values;
    }
    Params EditValues() const {
        Params values{};
        for (int index = 0; index < kBrushParamCount; ++index) {
            values[index] = Edit(index)->text().toInt();
        }
        return values;
    }

    // Presses the handle and drags it a pixel at a time until the slider shows the value,
    // without letting go. Returns the point the mouse is at.
    QPoint DragHandleTo(int index, int value) {
        QSlider* slider = Slider(index);
        QPoint point = HandleCentre(slider);
        Press(slider, point);
        // Equal values give -1 as well, which does no harm because the loop then never runs.
        const int step = value > slider->value() ? 1 : -1;
        // The test on x ends the drag at the widget's edge. Without it the loop would never finish
        // if one pixel spans several values and the wanted one is jumped over.
        while (slider->value() != value && point.x() >= 0 && point.x() < slider->width()) {
            point.rx() += step;
            Drag(slider, point);
        }
        // A non-fatal check, so the caller still gets a point and can let the button go.
        EXPECT_EQ(slider->value(), value) << "the handle could not reach the value";
        return point;
    }

    // Presses and releases at the same point, so this slider keeps its value. The tests use it to
    // cause a release, which writes all six sliders and not just this one.
    void ClickHandle(int index) {
        QSlider* slider = Slider(index);
        const QPoint point = HandleCentre(slider);
        Press(slider, point);
        Release(slider, point);
    }

    // Declared before the dialog because members are destroyed in reverse order: the window, which
    // keeps using this brush after construction, must go first.
    PenState pen;
    std::unique_ptr<CBrushDialog> dialog;
};

TEST_F(BrushDialogTest, ShowsTheSixGroupsWithTheirRangesAndReadOnlyFields) {
    Open(kStartParams);
    EXPECT_EQ(dialog->windowTitle(), "Brush Control");
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    struct Group {
        const char* caption;
        int minimum;
        int maximum;
    };
    const Group groups[kBrushParamCount] = {
        {"Max Tip Size", 1, 80},  {"Min Tip Size", 1, 80},  {"Width:Height Ratio", 1, 200},
        {"Tip Hardness", 1, 100}, {"Transparency", 1, 255}, {"Min Alpha", 1, 255},
    };
    // The checks below pair boxes[index] with the parameter of that index, so they rely on the
    // boxes being listed in parameter order.
    const QList<QGroupBox*> boxes = dialog->findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), kBrushParamCount);
    for (int index = 0; index < kBrushParamCount; ++index) {
        SCOPED_TRACE(groups[index].caption);
        QSlider* slider = Slider(index);
        QLineEdit* edit = Edit(index);
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(boxes[index]->title(), groups[index].caption);
        EXPECT_EQ(slider->parentWidget(), boxes[index]);
        EXPECT_EQ(edit->parentWidget(), boxes[index]);
        EXPECT_EQ(slider->minimum(), groups[index].minimum);
        EXPECT_EQ(slider->maximum(), groups[index].maximum);
        EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
        EXPECT_TRUE(edit->isReadOnly());
        // Top to bottom in index order.
        if (index > 0) {
            EXPECT_GT(boxes[index]->y(), boxes[index - 1]->y());
        }
    }
    EXPECT_EQ(SliderValues(), kStartParams);
    EXPECT_EQ(EditValues(), kStartParams);
}

// One drag from kStartParams: the slider moved, the value it is dragged to, and all six values
// wanted after the release.
struct ReleaseCase {
    const char* name;
    int index;
    int dragTo;
    Params expected;
};

class SliderReleaseTest : public BrushDialogTest,
                          public ::testing::WithParamInterface<ReleaseCase> {};

// Nothing reaches the brush or the fields while the handle is held; at the release all six
// values are written, with each minimum kept at most its maximum.
TEST_P(SliderReleaseTest, AppliesAtTheReleaseOnlyAndKeepsMinimaUnderMaxima) {
    const ReleaseCase& test = GetParam();
    Open(kStartParams);
    const QPoint end = DragHandleTo(test.index, test.dragTo);
    EXPECT_EQ(BrushParams(), kStartParams) << "applied during the drag";
    EXPECT_EQ(EditValues(), kStartParams) << "fields changed during the drag";

    Release(Slider(test.index), end);
    EXPECT_EQ(BrushParams(), test.expected);
    EXPECT_EQ(SliderValues(), test.expected);
    EXPECT_EQ(EditValues(), test.expected);
}

// In each pair it is the minimum that gives way, whichever slider was dragged. Max tip 5 under min
// tip 10 gives 5 and 5, while min tip 30 over max tip 20 falls back to 20. Transparency 30 in the
// same way takes min alpha from 40 to 30.
const ReleaseCase kReleaseCases[] = {
    {"MaxTipDraggedUnderMinPullsMinDown", 0, 5, {5, 5, 100, 50, 200, 40}},
    {"MinTipDraggedAboveMaxGoesBackToMax", 1, 30, {20, 20, 100, 50, 200, 40}},
    {"MinAlphaDraggedAboveTransparencySnapsBack", 5, 250, {20, 10, 100, 50, 200, 200}},
    {"TransparencyDraggedUnderMinAlphaPullsItDown", 4, 30, {20, 10, 100, 50, 30, 30}},
    {"RatioChangesAlone", 2, 150, {20, 10, 150, 50, 200, 40}},
};
INSTANTIATE_TEST_SUITE_P(Drags, SliderReleaseTest, ::testing::ValuesIn(kReleaseCases), CaseName{});

TEST_F(BrushDialogTest, AClickOnTheGrooveAppliesAtItsRelease) {
    Open(kStartParams);
    QSlider* slider = Slider(3);
    // Two pixels from the right end, well away from a handle standing at 50 of 1 to 100, so the
    // press meets the groove.
    const QPoint farRight(slider->width() - 2, slider->height() / 2);
    Press(slider, farRight);
    const int paged = slider->value();
    // How far one press moves the slider is up to the style and page step, so only the direction
    // is checked here and no exact value.
    EXPECT_GT(paged, 50);
    EXPECT_EQ(pen.GetParam(3), 50);
    Release(slider, farRight);
    EXPECT_EQ(pen.GetParam(3), slider->value());
    EXPECT_EQ(Edit(3)->text().toInt(), slider->value());
}

// Keys move a slider but write nothing; the next mouse release on any slider writes every
// slider's position, the keyed one too.
TEST_F(BrushDialogTest, KeyboardMovesWaitForTheNextMouseRelease) {
    Open(kStartParams);
    QSlider* hardness = Slider(3);
    hardness->setFocus();
    QTest::keyClick(hardness, Qt::Key_Right);
    QTest::keyClick(hardness, Qt::Key_Right);
    QTest::keyClick(hardness, Qt::Key_Right);
    EXPECT_EQ(hardness->value(), 53);
    EXPECT_EQ(pen.GetParam(3), 50);
    EXPECT_EQ(Edit(3)->text(), "50");

    // A key that lowers the maximum under its minimum does not pull the minimum yet either.
    QSlider* maxTip = Slider(0);
    maxTip->setFocus();
    // End takes the slider to 80 and Home to 1, which is under the min tip of 10.
    QTest::keyClick(maxTip, Qt::Key_End);
    QTest::keyClick(maxTip, Qt::Key_Home);
    EXPECT_EQ(maxTip->value(), 1);
    EXPECT_EQ(Slider(1)->value(), 10);
    EXPECT_EQ(pen.GetParam(0), 20);

    // The ratio slider stays at 100, but its release collects the rest: hardness 53 and max tip 1
    // are written, and min tip is lowered from 10 to 1.
    ClickHandle(2);
    EXPECT_EQ(BrushParams(), (Params{1, 1, 100, 53, 200, 40}));
    EXPECT_EQ(EditValues(), (Params{1, 1, 100, 53, 200, 40}));
}

TEST_F(BrushDialogTest, RefreshShowsTheWorkingBrushAsTheSelectorLeavesIt) {
    Open(kStartParams);
    const BuiltinBrushRow* pencil = nullptr;
    // Finds the row by name, so the test doesn't depend on its place in the table.
    for (const BuiltinBrushRow& row : kBuiltinBrushTable) {
        if (std::strcmp(row.name, "2B Pencil") == 0) {
            pencil = &row;
        }
    }
    ASSERT_NE(pencil, nullptr);
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, pencil->params[index]);
    }
    dialog->RefreshFromBrush();
    EXPECT_EQ(EditValues(), (Params{3, 1, 100, 100, 100, 10}));
    EXPECT_EQ(SliderValues(), (Params{3, 1, 100, 100, 100, 10}));
    EXPECT_EQ(Edit(0)->text(), "3");
}

// A value from a brush file may lie outside a slider's range: the field shows it as it is, the
// slider its nearest end, and the next release writes that end into the brush.
TEST_F(BrushDialogTest, AnOutOfRangeValueIsShownAsItIsAndClampedAtTheNextRelease) {
    Open(kStartParams);
    // One value past the upper end (255) and one under the lower end (1), so both directions of
    // clamping are covered.
    pen.SetParam(4, 300);
    pen.SetParam(2, 0);
    dialog->RefreshFromBrush();
    EXPECT_EQ(Edit(4)->text(), "300");
    EXPECT_EQ(Edit(2)->text(), "0");
    EXPECT_EQ(Slider(4)->value(), 255);
    EXPECT_EQ(Slider(2)->value(), 1);
    // Moving the slider to 255 during the refresh must not write back, or merely showing a brush
    // would change it.
    EXPECT_EQ(pen.GetParam(4), 300);

    // Hardness was in range all along, yet its release turns 300 into 255 and 0 into 1, because
    // every slider's position is written.
    ClickHandle(3);
    EXPECT_EQ(BrushParams(), (Params{20, 10, 1, 50, 255, 40}));
    EXPECT_EQ(Edit(4)->text(), "255");
}

// Sends the press without a release, so the cases that use it show that the window hides on the
// press itself.
void RightPress(QWidget* target, QPoint point) {
    SendMouse(target, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
}

// One way to hide the window. The action gets the dialog and its min tip slider, and uses
// whichever it needs.
struct HideCase {
    const char* name;
    std::function<void(CBrushDialog&, QSlider&)> act;
};

class HideTest : public BrushDialogTest, public ::testing::WithParamInterface<HideCase> {};

// Every way out only hides the window: it stays, keeps its values and shows again.
TEST_P(HideTest, OnlyHidesTheWindow) {
    Open(kStartParams);
    GetParam().act(*dialog, *Slider(1));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(BrushParams(), kStartParams);
    ASSERT_TRUE(ShowAndWait(dialog.get()));
    EXPECT_EQ(EditValues(), kStartParams);
}

const HideCase kHideCases[] = {
    {"RightPressInTheClientArea",
     [](CBrushDialog& window, QSlider&) {
         RightPress(&window, QPoint(window.width() - 2, window.height() - 2));
     }},
    {"RightPressOnASlider",
     [](CBrushDialog&, QSlider& slider) { RightPress(&slider, HandleCentre(&slider)); }},
    {"RightPressOnAGroupCaption",
     [](CBrushDialog& window, QSlider&) {
         // Takes the first group found; two pixels below its top edge is the caption's strip.
         QGroupBox* group = window.findChild<QGroupBox*>();
         RightPress(group, QPoint(group->width() / 2, 2));
     }},
    {"RightPressOnTheFrame",
     [](CBrushDialog& window, QSlider&) {
         // Built by hand because QTest's mouse calls send only client area events. The y of -5
         // lies above the client area, where the frame is.
         QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, QPointF(10, -5),
                           window.mapToGlobal(QPointF(10, -5)), Qt::RightButton, Qt::RightButton,
                           Qt::NoModifier);
         QApplication::sendEvent(&window, &press);
     }},
    {"CloseBox", [](CBrushDialog& window, QSlider&) { window.close(); }},
    {"Escape", [](CBrushDialog&, QSlider& slider) { QTest::keyClick(&slider, Qt::Key_Escape); }},
};
INSTANTIATE_TEST_SUITE_P(Ways, HideTest, ::testing::ValuesIn(kHideCases), CaseName{});

TEST_F(BrushDialogTest, LeftPressesAndTheFrameLeftButtonKeepItShown) {
    Open(kStartParams);
    Press(dialog.get(), QPoint(dialog->width() - 2, dialog->height() - 2));
    Release(dialog.get(), QPoint(dialog->width() - 2, dialog->height() - 2));
    // The same point as in the right press on the frame, so the button alone makes the difference.
    QMouseEvent framePress(QEvent::NonClientAreaMouseButtonPress, QPointF(10, -5),
                           dialog->mapToGlobal(QPointF(10, -5)), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &framePress);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace tv
