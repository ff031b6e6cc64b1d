// The actions reached from the quick menu palette and the file/edit menu, run in the view as the
// palettes run them: the modes with their cursors, the colour picker and sampler, Clear All, full
// screen, Reset Position, and the palettes' boxes and buttons following what the view does.

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "ViewTestFixture.h"
#include "resources/ResourceIds.h"
#include "resources/ResourcePaths.h"
#include "toolwindows/CvellColorBox.h"
#include "toolwindows/CvellInfoBox.h"
#include "view/CFileEditMenuDialog.h"
#include "view/ColorChooser.h"
#include "view/CvellQuickMenu.h"
#include "view/QuickMenuButton.h"

namespace tv {
namespace {

// Answers from a queue in place of a dialog; an empty optional plays the user's cancel. The queue
// is held by reference, so a test can refill it after the view has taken the chooser. It must hold
// an answer for every Choose, because front() on an empty deque is undefined.
class ScriptedColorChooser : public ColorChooser {
public:
    explicit ScriptedColorChooser(std::deque<std::optional<Color>>& answers) : m_answers(answers) {}
    std::optional<Color> Choose() override {
        std::optional<Color> answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    std::deque<std::optional<Color>>& m_answers;
};

// Adds to the view fixture short ways to reach the palettes, their buttons and the cursor. The
// accessors dereference what the view hands out, so Open has to come first.
class PaletteActionsTest : public ViewTest {
protected:
    void OpenWithChooser() {
        Open();
        // The view takes ownership of the chooser, while colorAnswers stays with the test and is
        // read only when Choose runs.
        view->SetColorChooser(std::make_unique<ScriptedColorChooser>(colorAnswers));
    }

    CvellQuickMenu& QuickMenu() { return *view->GetQuickMenu(); }
    CFileEditMenuDialog& FileEditMenu() { return *view->GetFileEditMenu(); }
    bool UndoButtonOn() { return FileEditMenu().GetButton(ActionUndo)->isEnabled(); }
    bool RedoButtonOn() { return FileEditMenu().GetButton(ActionRedo)->isEnabled(); }
    QImage ViewCursor() { return Viewport()->cursor().pixmap().toImage(); }
    static QImage CursorPicture(int id) {
        return QImage(QString::fromStdString(CursorResourcePath(id)));
    }
    void RightPress(QPoint at) {
        SendMouse(Viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        // A release reports the buttons still held, hence NoButton here where the press reports
        // the right one.
        SendMouse(Viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }
    void Drag(QPoint from, QPoint to) {
        Press(Viewport(), from);
        // Qualified because this member hides the free function of the same name; a plain call
        // would look only at the member and not compile with these arguments.
        tv::Drag(Viewport(), to);
        Release(Viewport(), to);
    }

    std::deque<std::optional<Color>> colorAnswers;
};

TEST_F(PaletteActionsTest, EachModeActionArmsItsModeWithItsCursorAndARightPressEndsIt) {
    Open();
    const struct {
        int action;
        ViewMode mode;
        int cursor;
    } modes[] = {
        {ActionColorSampler, ViewMode::ModeSample, kSampleCursor},
        {ActionMove, ViewMode::ModeMove, kMoveCursor},
        {ActionZoom, ViewMode::ModeZoom, kZoomCursor},
    };
    // Taken before any mode is armed, as the picture each right press must bring back.
    const QImage paintCursor = ViewCursor();
    // Images of different formats do not compare equal, so the file's picture is first converted
    // to the format the cursor's pixmap came back in.
    ASSERT_EQ(paintCursor, CursorPicture(kPaintCursor).convertToFormat(paintCursor.format()));
    for (const auto& m : modes) {
        SCOPED_TRACE(m.cursor);
        // Shown before the action, so that the visibility check below tells whether arming the
        // mode closed it.
        view->ShowQuickMenu(true);
        view->DoAction(m.action);
        EXPECT_EQ(view->GetState().mode, m.mode);
        const QImage cursor = ViewCursor();
        EXPECT_EQ(cursor, CursorPicture(m.cursor).convertToFormat(cursor.format()));
        EXPECT_TRUE(QuickMenu().isVisible()) << "arming a mode keeps the palette open";

        // The first right press only ends the mode; the second calls up the palette.
        QuickMenu().hide();
        RightPress(QPoint(150, 100));
        EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
        EXPECT_EQ(ViewCursor(), paintCursor);
        EXPECT_FALSE(QuickMenu().isVisible());
        RightPress(QPoint(150, 100));
        EXPECT_TRUE(QuickMenu().isVisible());
    }
}

TEST_F(PaletteActionsTest, ARightPressCallsUpThePaletteAboveAndLeftOfThePointer) {
    Open();
    RightPress(QPoint(150, 120));
    ASSERT_TRUE(QuickMenu().isVisible());
    const QPoint pointer = Viewport()->mapToGlobal(QPoint(150, 120));
    // The offset is taken in screen coordinates: a press at (150, 120) in the window puts the
    // palette's corner over window point (50, 40).
    EXPECT_EQ(QuickMenu().frameGeometry().topLeft(), pointer - QPoint(100, 80));
    EXPECT_EQ(QuickMenu().frameGeometry().width(), 170);
}

// The Quick Menu command shows the palette at the pointer itself (the pointer's position in
// the view taken as a screen position would put it elsewhere whenever the view is not at the
// screen's corner).
TEST_F(PaletteActionsTest, TheQuickMenuCommandShowsThePaletteAtThePointer) {
    Open();
    // Moves the view off the screen's corner, so that window and screen coordinates differ and a
    // mix-up shows.
    view->move(40, 30);
    const QPoint pointer = Viewport()->mapToGlobal(QPoint(70, 50));
    QCursor::setPos(pointer);
    view->ShowQuickMenuAtPointer();
    ASSERT_TRUE(QuickMenu().isVisible());
    // Compared with the position read back, not the one asked for, so the check holds wherever the
    // platform really put the cursor.
    EXPECT_EQ(QuickMenu().frameGeometry().topLeft(), QCursor::pos());
}

TEST_F(PaletteActionsTest, MoveAndZoomDragsShowInTheInformationBoxUntilResetPosition) {
    Open();
    view->ShowQuickMenu(true);
    const CvellInfoBox& info = QuickMenu().GetInfoBox();
    view->DoAction(ActionMove);
    // 150 to 120 is 30 pixels to the left, shown as -30; the vertical position does not change.
    Drag(QPoint(150, 100), QPoint(120, 100));
    EXPECT_EQ(info.ShownX(), QStringLiteral("-30"));
    EXPECT_EQ(info.ShownY(), QStringLiteral("0"));
    EXPECT_EQ(view->GetState().mode, ViewMode::ModeMove) << "the mode stays armed after a drag";
    view->DoAction(ActionZoom);
    // The zoom follows the horizontal travel, one percent a pixel: 25 pixels to the right make 100
    // into 125, and the 10 pixels upwards add nothing.
    Drag(QPoint(150, 100), QPoint(175, 90));
    EXPECT_EQ(info.ShownZoom(), QStringLiteral("125"));
    EXPECT_TRUE(QuickMenu().isVisible());

    // Both the shift and the zoom left by the two drags have to go, though only the zoom mode is
    // still armed.
    view->DoAction(ActionResetPosition);
    EXPECT_EQ(info.ShownZoom(), QStringLiteral("100"));
    EXPECT_EQ(info.ShownX(), QStringLiteral("0"));
    EXPECT_EQ(info.ShownY(), QStringLiteral("0"));
    // Redrawn at once: the page's top-left corner is back at the window's.
    EXPECT_EQ(view->GetGeometry().zoom, 100);
    EXPECT_EQ(WindowPixel(0, 0), kWhite);
}

TEST_F(PaletteActionsTest, TheColourPickerAndTheSamplerSetThePenColourAndTheColourBox) {
    OpenWithChooser();
    const CvellColorBox& box = QuickMenu().GetColorBox();
    EXPECT_EQ(box.GetColor(), GetCanvas().GetPenState().GetColor());

    // The first Choose gets red and the second a cancel; one answer is used up by each colour
    // picker action below.
    colorAnswers = {kRed, std::nullopt};
    view->DoAction(ActionColorPicker);
    EXPECT_EQ(GetCanvas().GetPenState().GetColor(), kRed);
    EXPECT_EQ(box.GetColor(), kRed);
    view->DoAction(ActionColorPicker);
    EXPECT_EQ(GetCanvas().GetPenState().GetColor(), kRed) << "a cancelled chooser changes nothing";

    FillLayer(0, kBlue, 50, 40, 20, 20);
    // The sampler reads the composed page, not the layer, so the page has to be composed again
    // before the blue square can be picked up.
    view->RequestFullRedraw();
    view->DoAction(ActionColorSampler);
    // (55, 45) lies in the filled square, which spans columns 50 to 69 and rows 40 to 59.
    Press(Viewport(), QPoint(55, 45));
    Release(Viewport(), QPoint(55, 45));
    EXPECT_EQ(GetCanvas().GetPenState().GetColor(), kBlue);
    EXPECT_EQ(box.GetColor(), kBlue);
    // Sampling is for one press only: the view is back in paint mode without a right press.
    EXPECT_EQ(view->GetState().mode, ViewMode::ModePaint);
}

TEST_F(PaletteActionsTest, UndoAndRedoButtonsFollowTheHistory) {
    Open();
    EXPECT_FALSE(UndoButtonOn());
    EXPECT_FALSE(RedoButtonOn());
    Stroke({QPoint(10, 10), QPoint(40, 30)});
    EXPECT_TRUE(UndoButtonOn());
    EXPECT_FALSE(RedoButtonOn());
    QTest::mouseClick(FileEditMenu().GetButton(ActionUndo), Qt::LeftButton);
    EXPECT_FALSE(UndoButtonOn());
    EXPECT_TRUE(RedoButtonOn());
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetRedoCount(), 1);
    // The Undo button is off by now. The redo count stays at 1 if the click is ignored, and the
    // empty history is not asked again.
    QTest::mouseClick(FileEditMenu().GetButton(ActionUndo), Qt::LeftButton);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetRedoCount(), 1) << "a disabled button does nothing";

    const struct {
        const char* name;
        int action;
    } clearing[] = {{"New", ActionNewFile}, {"Clear All", ActionClearAll}};
    for (const auto& c : clearing) {
        SCOPED_TRACE(c.name);
        // A stroke taken back leaves one step to redo, so the Redo button is on and the clearing
        // action has something to turn off.
        Stroke({QPoint(10, 10), QPoint(40, 30)});
        view->DoAction(ActionUndo);
        ASSERT_TRUE(RedoButtonOn());
        // New is answered No and Clear All Yes; with these answers both go on to clear the
        // history.
        prompter.QueueAnswer(c.action == ActionClearAll);
        view->DoAction(c.action);
        EXPECT_FALSE(UndoButtonOn());
        EXPECT_FALSE(RedoButtonOn());
    }
}

TEST_F(PaletteActionsTest, ClearAllAnsweredYesLeavesOneFreshLayerAndNoHistory) {
    Open();
    // Copies the label's pixels at once, since the layer it belongs to may not outlive Clear All.
    // The label of the layer left at the end has to match this one.
    const std::vector<Color> freshLabel = [this] {
        const Surface& label = *GetCanvas().GetLayer(0)->GetLabel();
        std::vector<Color> pixels;
        for (int y = 0; y < label.Height(); ++y) {
            for (int x = 0; x < label.Width(); ++x) {
                pixels.push_back(label.GetPixel(x, y));
            }
        }
        return pixels;
    }();
    Stroke({QPoint(10, 10), QPoint(60, 40)});
    // Added straight on the canvas, which records no step: the undo count of 1 checked below is
    // the stroke's alone.
    ASSERT_TRUE(GetCanvas().AddLayer());

    prompter.QueueAnswer(false);
    view->DoAction(ActionClearAll);
    EXPECT_EQ(GetCanvas().GetLayerCount(), 2u) << "No keeps everything";
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 1);

    prompter.QueueAnswer(true);
    view->DoAction(ActionClearAll);
    // The question comes both times, also after an earlier No.
    EXPECT_EQ(prompter.Questions(),
              (std::vector<std::string>{"Clear All? This also clears undo steps.",
                                        "Clear All? This also clears undo steps."}));
    ASSERT_EQ(GetCanvas().GetLayerCount(), 1u);
    EXPECT_EQ(GetCanvas().GetUndoHistory()->GetUndoCount(), 0);
    EXPECT_EQ(Pixels(0), std::vector<Color>(Pixels(0).size(), 0u)) << "the layer is empty";
    const Surface& label = *GetCanvas().GetLayer(0)->GetLabel();
    // Runs on across rows in the same order in which freshLabel was filled, so equal indexes mean
    // equal positions.
    std::size_t i = 0;
    for (int y = 0; y < label.Height(); ++y) {
        for (int x = 0; x < label.Width(); ++x) {
            ASSERT_EQ(label.GetPixel(x, y), freshLabel[i++]) << x << ", " << y;
        }
    }
    // The stroke from (10, 10) to (60, 40) passed close by here, so white shows that the window
    // was redrawn too.
    EXPECT_EQ(WindowPixel(30, 20), kWhite) << "shown at once";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PaletteActionsTest, FullScreenAsksAndRecomputesTheScrollRangeWhateverTheAnswer) {
    ViewSetup big;
    // A page of 800 by 600 is taller than the window, which gives the vertical scroll bar a range
    // to lose and regain.
    big.settings = DocumentSettings{800, 600, 10, 30};
    Open(big);
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);

    // Each direction is tried with No and then Yes. After No the frame keeps its state and the
    // range must still fit that state.
    prompter.QueueAnswer(false);
    view->DoAction(ActionFullScreen);
    EXPECT_FALSE(frame.fullScreen);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);

    prompter.QueueAnswer(true);
    view->DoAction(ActionFullScreen);
    EXPECT_TRUE(frame.fullScreen);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << "no scroll bars in full screen";

    prompter.QueueAnswer(false);
    view->DoAction(ActionFullScreen);
    EXPECT_TRUE(frame.fullScreen);
    prompter.QueueAnswer(true);
    view->DoAction(ActionFullScreen);
    EXPECT_FALSE(frame.fullScreen);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    // The wording goes by the state at the time of asking: the first No leaves window mode, so the
    // same question comes twice, and likewise for the way back.
    EXPECT_EQ(
        prompter.Questions(),
        (std::vector<std::string>{"Switch to full screen mode?", "Switch to full screen mode?",
                                  "Switch to window mode?", "Switch to window mode?"}));
}

// Ctrl and the wheel zoom by a tenth about the pointer: the page pixel under it stays put.
TEST_F(PaletteActionsTest, CtrlAndTheWheelZoomAboutThePointer) {
    Open();
    // A zoom about the page's corner would bring page pixel (45, 30), outside the square, under
    // the pointer.
    FillLayer(0, kBlue, 52, 34, 14, 14);
    view->RequestFullRedraw();
    ASSERT_EQ(WindowPixel(60, 40), kBlue);
    // The middle of window pixel (60, 40), which at zoom 100 shows page pixel (60, 40), inside the
    // blue square.
    const QPointF at(60.5, 40.5);
    // Qt counts the wheel in eighths of a degree, and 120 is one notch of a usual mouse.
    QWheelEvent notch(at, Viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    for (int i = 0; i < 3; ++i) {
        // sendEvent handles the event at once and does not take ownership, so the one on the stack
        // can be sent again.
        QCoreApplication::sendEvent(Viewport(), &notch);
    }
    // Three notches go 100, 110, 121 and then 133.1, cut to 133.
    EXPECT_EQ(view->GetGeometry().zoom, 133);
    EXPECT_EQ(WindowPixel(60, 40), kBlue);
    EXPECT_EQ(QuickMenu().GetInfoBox().ShownZoom(), QStringLiteral("133"));
}

}  // namespace
}  // namespace tv
