/*
 * Drives the brush selector through a live CvellView, so that a button press is followed all the
 * way to the document's pen and the brush library. SetUp builds library, document and view in that
 * order, since each later one is made from the earlier ones. The tests then act through view
 * actions or simulated mouse events and read the outcome from the pen, the view state or the
 * library record.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <memory>

#include "brushes/core/BrushLibrary.h"
#include "brushes/ui/CvellBrushSelectorDialog.h"
#include "document/CvellDoc.h"
#include "support/QtTestEnvironment.h"
#include "support/RecordingFrameCommands.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "view/CvellView.h"

namespace tv {
namespace {

// The selector as the view makes it, over a library with a custom brush in slot 0.
class SelectorInViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        brushes.CreateBuiltinBrushes();
        // Every slot is emptied first, so slot 0 is the one custom brush whatever
        // CreateBuiltinBrushes put there.
        for (int slot = 0; slot < kCustomBrushCount; ++slot) {
            brushes.GetCustomBrush(slot).SetKind(EmptySlot);
        }
        CvellBrush& custom = brushes.GetCustomBrush(0);
        custom.SetKind(WaterColor);
        custom.SetParams(std::array<int, kBrushParamCount>{12, 6, 100, 60, 30, 5});
        doc = std::make_unique<CvellDoc>(settings, prompter, chooser);
        // The pen holds something else before the view is made, as a stale working brush would.
        doc->GetCanvas().GetPenState().SetKind(Eraser);
        view = std::make_unique<CvellView>(*doc, prompter, brushes, frame);
        // The callback dereferences view, so it is set only once the view exists.
        doc->SetUpdateViewsCallback([this] { view->OnUpdate(); });
        view->resize(300, 200);
        doc->OnNewDocument();
        ASSERT_TRUE(ShowAndWait(view.get()));
    }

    void TearDown() override {
        // The view goes before the document it was built on.
        view.reset();
        doc.reset();
    }

    CvellBrushSelectorDialog& Selector() { return *view->GetBrushSelector(); }
    PenState& Pen() { return doc->GetCanvas().GetPenState(); }

    DocumentSettings settings{120, 80, 10, 30};
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    RecordingFrameCommands frame;
    BrushLibrary brushes;
    std::unique_ptr<CvellDoc> doc;
    std::unique_ptr<CvellView> view;
};

TEST_F(SelectorInViewTest, TheViewStartsWith2BPencilAndTheSelectorHidden) {
    ASSERT_NE(view->GetBrushSelector(), nullptr);
    EXPECT_FALSE(Selector().isVisible());
    EXPECT_EQ(Selector().GetSelectedBrushId(), 4001);
    EXPECT_EQ(Pen().GetKind(), Pencil);
    // The pen was an Eraser before the view was made, so these values show that it was really
    // replaced.
    const int expected[] = {3, 1, 100, 100, 100, 10};
    for (int index = 0; index < kBrushParamCount; ++index) {
        EXPECT_EQ(Pen().GetParam(index), expected[index]) << index;
    }
    EXPECT_FALSE(Selector().FindButton(4500)->IsEmpty()) << "the library's slot is not shown";
    EXPECT_EQ(Selector().FindButton(4500)->GetImageId(), 161);
}

TEST_F(SelectorInViewTest, ActionBrushSelectorShowsItAndEndsAnArmedMode) {
    // Zoom is armed first; otherwise ModePaint below could simply be the mode the view was already
    // in.
    view->SetMode(ViewMode::ModeZoom);
    view->DoAction(ActionBrushSelector);
    EXPECT_TRUE(Selector().isVisible());
    EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
    EXPECT_TRUE(CvellView::HasAction(ActionBrushSelector));
}

TEST_F(SelectorInViewTest, ACustomButtonChoosesAndUpdatesTheLibrarysOwnRecord) {
    // Only a press is sent, without a release, so the choice must already be made on the press.
    QTest::mousePress(Selector().FindButton(4500), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Pen().GetKind(), WaterColor);
    EXPECT_EQ(Pen().GetParam(kMaxTipSize), 12);
    // The custom slot is the library's own record: a change made through the window is there.
    Pen().SetParam(kMaxTipSize, 14);
    QTest::mouseClick(Selector().GetUpdateButton(), Qt::LeftButton);
    EXPECT_EQ(brushes.GetCustomBrush(0).GetParam(kMaxTipSize), 14);
}

}  // namespace
}  // namespace tv
