/*
 * Drives the two button palettes, their boxes and the tool tips with mouse events made by the
 * test, then checks the actions sent, the windows' visibility and the grabbed pixels. The palettes
 * report through the sink that Record returns, which appends to the fixture's list of sent
 * actions. A test reads that list after its clicks, and an empty list shows that nothing was
 * triggered. Buttons are looked up by action number, the same number a click is expected to send.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <array>
#include <vector>

#include "support/QtTestEnvironment.h"
#include "toolwindows/CvellColorBox.h"
#include "toolwindows/CvellInfoBox.h"
#include "view/CFileEditMenuDialog.h"
#include "view/CvellQuickMenu.h"
#include "view/MenuButtonTable.h"
#include "view/QuickMenuButton.h"
#include "view/ToolTipWindow.h"

namespace tv {
namespace {

class MenuPaletteTest : public ::testing::Test {
protected:
    // The sink keeps a pointer to the fixture, so a palette must not outlive it; the tests make
    // their palettes as locals. Palettes made in one test share the same list.
    CvellQuickMenu::ActionSink Record() {
        return [this](int action) { sent.push_back(action); };
    }

    std::vector<int> sent;
};

// Every button of both palettes sits at its place at the size of its picture, shows that
// picture and sends its own action when clicked.
TEST_F(MenuPaletteTest, EachButtonSitsInItsPlaceAndSendsItsAction) {
    CvellQuickMenu quickMenu(Record(), nullptr);
    CFileEditMenuDialog fileEditMenu(Record(), nullptr);
    quickMenu.show();
    fileEditMenu.show();
    const struct {
        // Both tables must have exactly nine rows to bind here, so a button added to either one
        // changes this type as well.
        const std::array<MenuButtonRow, 9>& rows;
        // Takes a plain QWidget so that one loop serves both palettes. Each function casts back to
        // its own class, so it must stay paired with the window in its row.
        QuickMenuButton* (*find)(QWidget&, int);
        QWidget& window;
    } palettes[] = {
        {kQuickMenuButtons,
         [](QWidget& w, int a) { return static_cast<CvellQuickMenu&>(w).GetButton(a); }, quickMenu},
        {kFileEditMenuButtons,
         [](QWidget& w, int a) { return static_cast<CFileEditMenuDialog&>(w).GetButton(a); },
         fileEditMenu},
    };
    for (const auto& palette : palettes) {
        for (const MenuButtonRow& row : palette.rows) {
            SCOPED_TRACE(row.toolTip);
            QuickMenuButton* button = palette.find(palette.window, row.action);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), QRect(row.x, row.y, 35, 35));
            const QImage shown = button->grab().toImage();
            const QImage normal(QString(":/bitmap/%1.png").arg(row.normalBitmap));
            // A picture missing from the resources loads as a null image; stopping here tells that
            // apart from a button that draws wrongly.
            ASSERT_FALSE(normal.isNull());
            // Images of different formats do not compare equal, so both sides are brought to RGB32
            // first, which also leaves alpha out of the comparison.
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                      normal.convertToFormat(QImage::Format_RGB32));
            // Emptied before each click, so that the comparison below proves exactly one action
            // was sent, and the right one.
            sent.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(sent, std::vector<int>{row.action});
        }
        EXPECT_TRUE(palette.window.isVisible()) << "a click leaves the palette open";
    }
}

TEST_F(MenuPaletteTest, APressedButtonShowsItsColouredPicture) {
    CFileEditMenuDialog menu(Record(), nullptr);
    menu.show();
    QuickMenuButton* undo = menu.GetButton(215);
    // Puts the button in its pressed look without a click, so the picture can be grabbed while it
    // is down.
    undo->setDown(true);
    const QImage pressed(QStringLiteral(":/bitmap/217.png"));
    EXPECT_EQ(undo->grab().toImage().convertToFormat(QImage::Format_RGB32),
              pressed.convertToFormat(QImage::Format_RGB32));
}

// A right press on the palette, on any of its buttons or on either box hides the whole palette.
TEST_F(MenuPaletteTest, ARightPressOnAnyPartHidesThePalette) {
    CvellQuickMenu menu(Record(), nullptr);
    const struct {
        const char* name;
        QWidget* (*target)(CvellQuickMenu&);
        // In the target's own coordinates, not the palette's. The background point has to miss the
        // buttons and both boxes.
        QPoint at;
    } cases[] = {
        {"palette background", [](CvellQuickMenu& m) -> QWidget* { return &m; }, QPoint(30, 110)},
        {"a button", [](CvellQuickMenu& m) -> QWidget* { return m.GetButton(205); },
         QPoint(10, 10)},
        {"colour box", [](CvellQuickMenu& m) -> QWidget* { return &m.GetColorBox(); },
         QPoint(5, 5)},
        {"information box", [](CvellQuickMenu& m) -> QWidget* { return &m.GetInfoBox(); },
         QPoint(2, 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown again for each case, because the press of the case before has hidden it.
        menu.ShowQuickMenu(QPoint(40, 40));
        ASSERT_TRUE(menu.isVisible());
        QTest::mousePress(c.target(menu), Qt::RightButton, Qt::NoModifier, c.at);
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(MenuPaletteTest, ARightPressOnTheFileEditBackgroundKeepsItButOnAButtonHidesIt) {
    CFileEditMenuDialog menu(Record(), nullptr);
    // Makes the window large enough for the background press: (100, 120) lies inside 110 by 130.
    // That press comes first, since the one on the button hides the window.
    menu.resize(110, 130);
    menu.show();
    QTest::mousePress(&menu, Qt::RightButton, Qt::NoModifier, QPoint(100, 120));
    EXPECT_TRUE(menu.isVisible());
    QTest::mousePress(menu.GetButton(212), Qt::RightButton);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(MenuPaletteTest, TheQuickMenuShowsAtThePointAndIsNarrowerThanWhenMade) {
    CvellQuickMenu menu(Record(), nullptr);
    menu.SetWindowSize(QSize(205, 130));
    EXPECT_EQ(menu.frameGeometry().width(), 205);
    menu.ShowQuickMenu(QPoint(120, 90));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.frameGeometry().topLeft(), QPoint(120, 90));
    // Showing the palette brings the width from 205 down to 170, while the height of 130 stays.
    EXPECT_EQ(menu.frameGeometry().size(), QSize(170, 130));
}

TEST_F(MenuPaletteTest, ADisabledButtonIgnoresClicksAndLooksDisabled) {
    CFileEditMenuDialog menu(Record(), nullptr);
    menu.show();
    QuickMenuButton* redo = menu.GetButton(216);
    // Grabbed before the button is disabled, as the look to differ from.
    const QImage enabledLook = redo->grab().toImage();
    menu.EnableButton(216, false);
    EXPECT_FALSE(redo->isEnabled());
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(redo->grab().toImage(), enabledLook);
    menu.EnableButton(216, true);
    QTest::mouseClick(redo, Qt::LeftButton);
    // Exactly one entry: the click made while the button was disabled is not sent late.
    EXPECT_EQ(sent, std::vector<int>{216});
}

TEST_F(MenuPaletteTest, TheToolTipShowsWhileThePointerRestsOnAButtonAndGoesAtAPress) {
    CvellQuickMenu menu(Record(), nullptr);
    menu.ShowQuickMenu(QPoint(0, 0));
    QuickMenuButton* zoom = menu.GetButton(206);
    const ToolTipWindow& tip = zoom->GetToolTip();
    // Sends the enter event straight to the button, so the test does not depend on where the real
    // pointer is. The tip's delay starts from it.
    const auto enter = [zoom] {
        QEnterEvent event(QPointF(5, 5), zoom->mapToGlobal(QPointF(5, 5)),
                          zoom->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(zoom, &event);
    };
    enter();
    EXPECT_FALSE(tip.isVisible()) << "not before its delay";
    // The 2000 ms are an upper limit; the wait ends as soon as the tip is visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 2000));
    EXPECT_EQ(tip.text(), QStringLiteral("Zoom"));
    // Clicks pass through the tip to whatever button lies under it.
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowTransparentForInput));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(zoom, &leave);
    EXPECT_FALSE(tip.isVisible()) << "the tip stays after the pointer left";

    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 2000));
    QTest::mousePress(zoom, Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible()) << "the tip stays through a press";
}

// Under X a press made right after the pointer moved under a tip can still reach the tip: it
// goes on, with its release, to the button beneath, and the tip goes.
TEST_F(MenuPaletteTest, APressThatReachesATipClicksTheButtonBeneathIt) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Beneath"), &window);
    button->setGeometry(0, 0, 120, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Has the window as parent but lives on the stack. Being declared after the window, it is
    // destroyed first and leaves the parent's list, so the window does not delete it a second
    // time.
    ToolTipWindow tip(QStringLiteral("Tip"), &window);
    tip.ShowNear(button->mapToGlobal(QPoint(10, 10)) - QPoint(2, 16));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));

    // In the tip's coordinates; the tip is placed so that this point also lies over the button.
    const QPoint onBoth(5, 5);
    QTest::mousePress(&tip, Qt::LeftButton, {}, onBoth);
    EXPECT_FALSE(tip.isVisible()) << "the tip stays through the press";
    // The release still goes to the tip, which is hidden by now. The button counts a click only
    // when both halves reach it, so the tip has to pass on the release as well.
    QTest::mouseRelease(&tip, Qt::LeftButton, {}, onBoth);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuPaletteTest, TheBoxesShowWhatTheyAreGiven) {
    CvellQuickMenu menu(Record(), nullptr);
    menu.ShowQuickMenu(QPoint(0, 0));
    CvellInfoBox& info = menu.GetInfoBox();
    EXPECT_EQ(info.ShownZoom(), QStringLiteral("100"));
    EXPECT_EQ(info.ShownX(), QStringLiteral("0"));
    EXPECT_EQ(info.ShownY(), QStringLiteral("0"));
    // A minus sign is kept, and a long number appears in full without separators.
    menu.SetDisplayPosition(-30, 1234567);
    menu.SetDisplayZoom(3000);
    EXPECT_EQ(info.ShownX(), QStringLiteral("-30"));
    EXPECT_EQ(info.ShownY(), QStringLiteral("1234567"));
    EXPECT_EQ(info.ShownZoom(), QStringLiteral("3000"));

    CvellColorBox& colour = menu.GetColorBox();
    EXPECT_EQ(colour.geometry(), QRect(0, 0, 60, 20));
    EXPECT_EQ(colour.grab().toImage().pixel(30, 10), qRgb(0, 0, 0)) << "black at start";
    menu.SetDisplayColor(0xFFFF0000u);
    const QImage red = colour.grab().toImage();
    // The first and last pixels of the 60 by 20 box, (0, 0) and (59, 19), show that the colour
    // fills it to the corners with no border.
    EXPECT_EQ(red.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(red.pixel(59, 19), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace tv
