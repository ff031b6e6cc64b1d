/*
 * Drives the brush selector through its buttons and checks what reaches the brush library, the
 * working pen and the prompter. A press on a brush button loads that brush into the pen; Add and
 * Update carry the pen's tuned values the other way, into a custom slot. The fixture frees all
 * custom slots first and builds the dialog at the first call of Selector(), so a test fills the
 * slots it needs before that call. The library, the pen and the change counter are shared by the
 * dialog and the test, which is how each side sees what the other did.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <QImage>

#include <array>
#include <iterator>
#include <memory>
#include <string>

#include "brushes/core/BrushLibrary.h"
#include "brushes/ui/CvellBrushSelectorDialog.h"
#include "canvas/PenState.h"
#include "resources/ResourcePaths.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

// A button id is a base plus the slot: 4000 for built-in brushes and 4500 for custom ones. The
// Marker, 4011, is therefore built-in brush 11.
constexpr int kPencil2B = 4001;
constexpr int kMarker = 4011;
constexpr int kMediumEraser = 4015;
constexpr int kFirstCustom = 4500;

// A selector over a library whose custom slots are all free, as a first run has them.
class BrushSelectorTest : public ::testing::Test {
protected:
    // A slot counts as free by its kind alone, so names and values are left untouched here.
    void SetUp() override {
        brushes.CreateBuiltinBrushes();
        for (int slot = 0; slot < kCustomBrushCount; ++slot) {
            brushes.GetCustomBrush(slot).SetKind(EmptySlot);
        }
    }

    // Builds the dialog once and returns the same one afterwards. The callback is set after
    // construction, so the choice of 2B Pencil made while building is not counted in brushChanges.
    CvellBrushSelectorDialog& Selector() {
        if (!selector) {
            selector = std::make_unique<CvellBrushSelectorDialog>(brushes, pen, prompter, nullptr);
            selector->SetBrushChangedCallback([this] { ++brushChanges; });
        }
        return *selector;
    }

    // A left press on a brush button, as the user makes it.
    void PressButton(int id) {
        CvellBrushButton* button = Selector().FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        // A press without a release is enough to choose a brush. The point is the middle of a 30
        // by 25 button.
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(15, 12));
    }

    // Writes to the library only and tells no button, so call it before Selector(). The values
    // count up from firstParam: 10 gives 10 to 15, all different.
    void FillCustomSlot(int slot, int kind, int firstParam) {
        CvellBrush& brush = brushes.GetCustomBrush(slot);
        brush.SetName("Custom Brush");
        brush.SetKind(kind);
        for (int index = 0; index < kBrushParamCount; ++index) {
            brush.SetParam(index, firstParam + index);
        }
    }

    std::array<int, kBrushParamCount> PenParams() const {
        std::array<int, kBrushParamCount> values{};
        for (int index = 0; index < kBrushParamCount; ++index) {
            values[index] = pen.GetParam(index);
        }
        return values;
    }
    static std::array<int, kBrushParamCount> Params(const CvellBrush& brush) {
        std::array<int, kBrushParamCount> values{};
        for (int index = 0; index < kBrushParamCount; ++index) {
            values[index] = brush.GetParam(index);
        }
        return values;
    }

    // How many of the 27 buttons show a chosen picture, and which one does.
    int SelectedPictures(int* which) const {
        int count = 0;
        // The range covers both blocks of ids, and the gaps between them return null and are
        // skipped.
        for (int id = 4000; id < 4600; ++id) {
            // Uses the pointer directly because this method is const and can't build the dialog.
            // Selector() must have been called before.
            const CvellBrushButton* button = selector->FindButton(id);
            // With several chosen pictures, which ends up as the highest id; with none it keeps
            // the caller's value. Callers therefore check the count too.
            if (button != nullptr && button->GetImageId() != NormalImage(*button)) {
                ++count;
                *which = id;
            }
        }
        return count;
    }
    // Works out the unchosen picture from the brush's kind, so SelectedPictures can spot a chosen
    // button without asking the dialog which one it is.
    static int NormalImage(const CvellBrushButton& button) {
        const int kind = button.GetBrush().GetKind();
        const int normal[] = {224, 157, 159, 161, 163, 165, 169};
        // The range check keeps a kind such as 7 or -1 from reading outside the table; those share
        // picture 167.
        return kind >= 0 && kind <= EmptySlot ? normal[kind] : 167;
    }

    // The selector is declared after the three objects it is built over, so it is destroyed before
    // them.
    BrushLibrary brushes;
    PenState pen;
    ScriptedPrompter prompter;
    std::unique_ptr<CvellBrushSelectorDialog> selector;
    int brushChanges = 0;
};

TEST_F(BrushSelectorTest, ItStartsHiddenAndShortWith2BPencilInTheWorkingBrush) {
    CvellBrushSelectorDialog& dialog = Selector();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Brush Selector");
    EXPECT_EQ(dialog.GetSelectedBrushId(), kPencil2B);
    // Building the dialog already loads the first brush, although no button has been pressed and
    // the window is still hidden.
    EXPECT_EQ(PenParams(), (std::array<int, kBrushParamCount>{3, 1, 100, 100, 100, 10}));
    EXPECT_EQ(pen.GetKind(), Pencil);
    int which = 0;
    EXPECT_EQ(SelectedPictures(&which), 1);
    EXPECT_EQ(which, kPencil2B);
    EXPECT_EQ(dialog.FindButton(kPencil2B)->GetImageId(), 158);
    EXPECT_EQ(dialog.GetShowCustomButton()->text(), "Show Custom Brush");
    EXPECT_FALSE(dialog.IsCustomAreaShown());
    EXPECT_FALSE(dialog.GetUpdateButton()->isEnabled());
    EXPECT_FALSE(dialog.GetDeleteButton()->isEnabled());
    // The custom area and its commands lie below the short window's bottom edge.
    EXPECT_GT(dialog.FindButton(kFirstCustom)->y(), dialog.height());
    EXPECT_GT(dialog.GetAddButton()->y(), dialog.height());
    EXPECT_LT(dialog.GetShowCustomButton()->geometry().bottom(), dialog.height());
}

TEST_F(BrushSelectorTest, TheButtonsStandInRowsOfFiveWithTheBrushNamesAsTips) {
    CvellBrushSelectorDialog& dialog = Selector();
    for (int slot = 0; slot < kBuiltinBrushCount; ++slot) {
        const CvellBrushButton* button = dialog.FindButton(4000 + slot);
        ASSERT_NE(button, nullptr);
        // Five columns 35 apart and rows 30 apart: slot 16 is in column 1, row 3, so it stands at
        // x 40, y 95.
        EXPECT_EQ(button->geometry(), QRect(5 + 35 * (slot % 5), 5 + 30 * (slot / 5), 30, 25))
            << slot;
        EXPECT_EQ(button->toolTip().toStdString(), kBuiltinBrushTable[slot].name);
    }
    for (int slot = 0; slot < kCustomBrushCount; ++slot) {
        const CvellBrushButton* button = dialog.FindButton(kFirstCustom + slot);
        ASSERT_NE(button, nullptr);
        // The same grid started at y 200: slot 7 stands at x 75, y 230.
        EXPECT_EQ(button->geometry(), QRect(5 + 35 * (slot % 5), 200 + 30 * (slot / 5), 30, 25))
            << slot;
        EXPECT_TRUE(button->IsEmpty());
        EXPECT_EQ(button->toolTip(), "Click add to create custom brush");
        EXPECT_EQ(button->GetImageId(), 169);
    }
    // The first id past each block, after 17 built-in and 10 custom buttons, must find nothing.
    EXPECT_EQ(dialog.FindButton(4017), nullptr);
    EXPECT_EQ(dialog.FindButton(4510), nullptr);
}

TEST_F(BrushSelectorTest, EveryKindShowsItsOwnPicturesAndEveryPictureIsThere) {
    struct KindCase {
        int kind;
        int normal;
        int selected;
    };
    // The chosen picture is not always the normal one plus one: Eraser goes from 224 down to 223.
    // The last two rows are kinds outside the known set, and both fall back to the same pair.
    const KindCase cases[] = {
        {Eraser, 224, 223},       {Pencil, 157, 158}, {SoftBrush, 159, 160}, {WaterColor, 161, 162},
        {EasternBrush, 163, 164}, {Pen, 165, 166},    {7, 167, 168},         {-1, 167, 168},
    };
    for (int slot = 0; slot < static_cast<int>(std::size(cases)); ++slot) {
        FillCustomSlot(slot, cases[slot].kind, 10);
    }
    CvellBrushSelectorDialog& dialog = Selector();
    for (int slot = 0; slot < static_cast<int>(std::size(cases)); ++slot) {
        const KindCase& row = cases[slot];
        CvellBrushButton* button = dialog.FindButton(kFirstCustom + slot);
        EXPECT_EQ(button->GetImageId(), row.normal) << "kind " << row.kind;
        EXPECT_EQ(button->toolTip(), "Custom Brush");
        PressButton(kFirstCustom + slot);
        EXPECT_EQ(button->GetImageId(), row.selected) << "kind " << row.kind;
        // The pen takes the kind as it stands, even 7 or -1; only the picture falls back.
        EXPECT_EQ(pen.GetKind(), row.kind);
    }
    for (const int id :
         {157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 223, 224}) {
        const QImage picture(QString::fromStdString(BitmapResourcePath(id)));
        // An image that fails to load has size 0 by 0, so this check catches a missing file as
        // well as a wrong size.
        EXPECT_EQ(picture.size(), QSize(30, 25)) << "picture " << id;
    }
}

TEST_F(BrushSelectorTest, PressingTheChosenButtonAgainDiscardsTheTuning) {
    Selector();
    PressButton(kMarker);
    // Taken after the first press, so only the second one is counted below.
    const int changesBefore = brushChanges;
    // The Marker has 20 and 100 here, so both changes show if the second press fails to load the
    // brush again.
    pen.SetParam(kMaxTipSize, 44);
    pen.SetParam(kMinAlpha, 7);
    PressButton(kMarker);
    EXPECT_EQ(PenParams(), (std::array<int, kBrushParamCount>{20, 20, 70, 10, 150, 100}));
    EXPECT_EQ(brushChanges, changesBefore + 1) << "the brush setting window was not told";
    EXPECT_EQ(Selector().FindButton(kMarker)->GetImageId(), 166) << "the button lost its mark";
}

TEST_F(BrushSelectorTest, AddKeepsATunedMarkerAsACustomPenAndChoosesIt) {
    Selector();
    PressButton(kMarker);
    pen.SetParam(kMaxTipSize, 33);
    pen.SetParam(kTransparency, 90);
    // Add joins two sources: the kind comes from the chosen Marker, and the values from the pen,
    // where 20 became 33 and 150 became 90.
    QTest::mouseClick(Selector().GetAddButton(), Qt::LeftButton);

    const CvellBrush& added = brushes.GetCustomBrush(0);
    EXPECT_EQ(added.GetName(), "Custom Brush");
    EXPECT_EQ(added.GetKind(), Pen);
    EXPECT_EQ(Params(added), (std::array<int, kBrushParamCount>{33, 20, 70, 10, 90, 100}));
    EXPECT_EQ(Selector().GetSelectedBrushId(), kFirstCustom);
    EXPECT_EQ(PenParams(), Params(added));
    const CvellBrushButton* button = Selector().FindButton(kFirstCustom);
    EXPECT_FALSE(button->IsEmpty());
    EXPECT_EQ(button->toolTip(), "Custom Brush");
    EXPECT_EQ(button->GetImageId(), 166);
    EXPECT_TRUE(Selector().GetUpdateButton()->isEnabled());
    EXPECT_TRUE(Selector().GetDeleteButton()->isEnabled());
    int which = 0;
    EXPECT_EQ(SelectedPictures(&which), 1);
    EXPECT_EQ(Params(brushes.GetBuiltinBrush(11)),
              (std::array<int, kBrushParamCount>{20, 20, 70, 10, 150, 100}))
        << "the built-in Marker was changed";
}

TEST_F(BrushSelectorTest, AddFillsTheLowestFreeSlotAndRefusesWhenAllAreInUse) {
    // Leaves slot 1 as a gap between two used slots, so adding after the last used one would give
    // the wrong id.
    FillCustomSlot(0, Pencil, 1);
    FillCustomSlot(2, SoftBrush, 1);
    Selector();
    QTest::mouseClick(Selector().GetAddButton(), Qt::LeftButton);
    EXPECT_EQ(Selector().GetSelectedBrushId(), kFirstCustom + 1);
    EXPECT_EQ(brushes.GetCustomBrush(1).GetKind(), Pencil) << "2B Pencil was the template";
    EXPECT_EQ(brushes.GetCustomBrush(2).GetKind(), SoftBrush);

    // Slots 0 to 2 are in use by now, so seven more clicks fill 3 to 9. Each Add starts from the
    // custom brush chosen by the one before.
    for (int added = 3; added < kCustomBrushCount; ++added) {
        QTest::mouseClick(Selector().GetAddButton(), Qt::LeftButton);
        EXPECT_EQ(Selector().GetSelectedBrushId(), kFirstCustom + added);
    }
    EXPECT_TRUE(prompter.Texts().empty());
    // A value none of the brushes here has, so loading any of them during the refused Add would
    // show.
    pen.SetParam(kMaxTipSize, 99);
    QTest::mouseClick(Selector().GetAddButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Can't add any more custom brush."});
    EXPECT_EQ(Selector().GetSelectedBrushId(), kFirstCustom + 9);
    EXPECT_EQ(pen.GetParam(kMaxTipSize), 99) << "a refused Add changed the working brush";
}

TEST_F(BrushSelectorTest, UpdateStoresTheTunedValuesAndKeepsNameAndKind) {
    FillCustomSlot(4, 7, 10);
    brushes.GetCustomBrush(4).SetName("Mine");
    Selector();
    PressButton(kFirstCustom + 4);
    pen.SetParam(kRatio, 55);
    // Gives the pen a kind other than the slot's 7, to show that Update takes the values from the
    // pen but not the kind.
    pen.SetKind(Pencil);
    QTest::mouseClick(Selector().GetUpdateButton(), Qt::LeftButton);
    const CvellBrush& updated = brushes.GetCustomBrush(4);
    EXPECT_EQ(Params(updated), (std::array<int, kBrushParamCount>{10, 11, 55, 13, 14, 15}));
    EXPECT_EQ(updated.GetName(), "Mine");
    EXPECT_EQ(updated.GetKind(), 7);
}

TEST_F(BrushSelectorTest, DeleteFreesTheSlotAndReturnsTo2BPencil) {
    FillCustomSlot(3, Pen, 20);
    Selector();
    PressButton(kFirstCustom + 3);
    QTest::mouseClick(Selector().GetDeleteButton(), Qt::LeftButton);

    const CvellBrush& freed = brushes.GetCustomBrush(3);
    // Deleting changes the kind and nothing else in the record, so the values 20 to 25 are still
    // there below.
    EXPECT_EQ(freed.GetKind(), EmptySlot);
    EXPECT_EQ(freed.GetName(), "Custom Brush") << "the record keeps its name";
    EXPECT_EQ(Params(freed), (std::array<int, kBrushParamCount>{20, 21, 22, 23, 24, 25}));
    CvellBrushButton* button = Selector().FindButton(kFirstCustom + 3);
    EXPECT_TRUE(button->IsEmpty());
    EXPECT_EQ(button->GetImageId(), 169);
    EXPECT_EQ(button->toolTip(), "Click add to create custom brush");
    EXPECT_EQ(Selector().GetSelectedBrushId(), kPencil2B);
    EXPECT_EQ(pen.GetKind(), Pencil);
    EXPECT_FALSE(Selector().GetUpdateButton()->isEnabled());
    EXPECT_FALSE(Selector().GetDeleteButton()->isEnabled());

    // A press on the freed slot chooses nothing.
    pen.SetParam(kMaxTipSize, 8);
    // With 8 in the pen, loading 2B Pencil again would put back 3, so the checks below tell a
    // press that does nothing from one that chooses the same brush anew.
    const int changes = brushChanges;
    PressButton(kFirstCustom + 3);
    EXPECT_EQ(Selector().GetSelectedBrushId(), kPencil2B);
    EXPECT_EQ(pen.GetParam(kMaxTipSize), 8);
    EXPECT_EQ(brushChanges, changes);
}

TEST_F(BrushSelectorTest, ShowingAndHidingTheCustomAreaTwiceEndsAtTheStartingHeight) {
    CvellBrushSelectorDialog& dialog = Selector();
    const int shortHeight = dialog.height();
    QPushButton* toggle = dialog.GetShowCustomButton();
    // The second round would reveal a height that creeps, such as one that grows by 130 but
    // shrinks by less.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(dialog.IsCustomAreaShown());
        EXPECT_EQ(dialog.height(), shortHeight + 130);
        EXPECT_EQ(toggle->text(), "Hide Custom Brush");
        // The taller window must reach down past the Delete button.
        EXPECT_GE(dialog.height(), dialog.GetDeleteButton()->geometry().bottom());
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_FALSE(dialog.IsCustomAreaShown());
        EXPECT_EQ(dialog.height(), shortHeight);
        EXPECT_EQ(toggle->text(), "Show Custom Brush");
    }
}

TEST_F(BrushSelectorTest, ARightPressOrEscapeOnlyHidesAndTheChoiceSurvives) {
    CvellBrushSelectorDialog& dialog = Selector();
    // The window has to be visible before each way of hiding, or the check after it would prove
    // nothing.
    ASSERT_TRUE(ShowAndWait(&dialog));
    PressButton(kMediumEraser);
    QTest::mouseClick(dialog.GetShowCustomButton(), Qt::LeftButton);
    // The event goes straight to the dialog, although the point lies within the fifth button's
    // area, x 145 to 174.
    QTest::mousePress(&dialog, Qt::RightButton, Qt::NoModifier, QPoint(170, 10));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(ShowAndWait(&dialog));
    // A right press on a brush button reaches the window too, and chooses nothing.
    QTest::mousePress(dialog.FindButton(kMarker), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(ShowAndWait(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetSelectedBrushId(), kMediumEraser);
    // The area was opened before the first hide and stays open through all three.
    EXPECT_TRUE(dialog.IsCustomAreaShown());
    EXPECT_EQ(pen.GetKind(), Eraser);
}

TEST_F(BrushSelectorTest, SelectBrushIgnoresAnIdOfNoButton) {
    Selector().SelectBrush(kMediumEraser);
    // Zero and the ids just outside each block: 3999 and 4017 around the built-in buttons, 4499
    // and 4510 around the custom ones.
    for (const int id : {0, 3999, 4017, 4499, 4510}) {
        Selector().SelectBrush(id);
        EXPECT_EQ(Selector().GetSelectedBrushId(), kMediumEraser) << id;
    }
    // The pen must keep the eraser too, not only the selected id.
    EXPECT_EQ(pen.GetKind(), Eraser);
}

}  // namespace
}  // namespace tv
