// The brush setting window in the running application: created hidden with the view, bound to
// the page's working brush, and shown from the quick menu palette where it was left.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "app/ShellFixture.h"
#include "brushes/ui/CBrushDialog.h"
#include "view/CvellQuickMenu.h"
#include "view/CvellView.h"
#include "view/QuickMenuButton.h"

namespace tv {
namespace {

using BrushSettingMenuTest = ShellFixture;

CBrushDialog* BrushWindow(CMainFrame& frame) { return frame.GetView()->findChild<CBrushDialog*>(); }

TEST_F(BrushSettingMenuTest, StartsHiddenShowingTheStartBrush) {
    ASSERT_TRUE(StartWithoutGuide());
    CBrushDialog* dialog = BrushWindow(Frame());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    const char* const editIds[] = {"edit1039", "edit1040", "edit1041",
                                   "edit1042", "edit1043", "edit1045"};
    const char* const pencil[] = {"3", "1", "100", "100", "100", "10"};
    for (int index = 0; index < kBrushParamCount; ++index) {
        const QLineEdit* edit = dialog->findChild<QLineEdit*>(editIds[index]);
        ASSERT_NE(edit, nullptr) << editIds[index];
        EXPECT_EQ(edit->text(), pencil[index]) << editIds[index];
    }
}

TEST_F(BrushSettingMenuTest, ThePaletteShowsItWhereItWasAndItTunesThePagesBrush) {
    ASSERT_TRUE(StartWithoutGuide());
    CBrushDialog* dialog = BrushWindow(Frame());
    ASSERT_NE(dialog, nullptr);
    Frame().GetView()->ShowQuickMenu(true);
    QuickMenuButton* item = Frame().GetView()->GetQuickMenu()->GetButton(ActionBrushSetting);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->accessibleName(), "Brush Setting");

    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));

    // A slider's release writes into the working brush the strokes of the page paint with.
    QSlider* transparency = dialog->findChild<QSlider*>("slider1046");
    ASSERT_NE(transparency, nullptr);
    transparency->setValue(180);
    const QPoint groove(2, transparency->height() / 2);
    Press(transparency, groove);
    Release(transparency, groove);
    const PenState& pen = Doc().GetCanvas().GetPenState();
    EXPECT_EQ(pen.GetParam(kTransparency), transparency->value());
    EXPECT_LT(pen.GetParam(kTransparency), 180);

    // Shown again after a right press hid it, it is where it was left, not placed anew.
    // Moved as the window system moves it when the user drags the caption.
    const QPoint left = dialog->geometry().topLeft() + QPoint(37, 23);
    dialog->windowHandle()->setPosition(left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->geometry().topLeft() == left; }));
    SendMouse(dialog, QEvent::MouseButtonPress, QPoint(dialog->width() - 2, dialog->height() - 2),
              Qt::RightButton, Qt::RightButton);
    ASSERT_FALSE(dialog->isVisible());
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry().topLeft(), left);
}

}  // namespace
}  // namespace tv
