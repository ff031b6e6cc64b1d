/*
 * Tests the guide and about dialogs through their widgets, and the pictures compiled in as
 * resources. Small helpers find buttons, labels and pictures by text or object name. The quick
 * start tests hand the dialog an int and a settings store, click its box and check that both
 * follow; most use a recording store, and one uses the real store with a settings file. The
 * picture tests look at size, number of colours and transparency, not at exact pixels.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "RecordingSettingsStore.h"
#include "SettingsFolder.h"
#include "app/CAboutDialog.h"
#include "app/CQuickCBGuide.h"
#include "app/CQuickStartDialog.h"
#include "app/QtSettingsStore.h"
#include "support/CaseName.h"
#include "support/QtTestEnvironment.h"

namespace tv {
namespace {

// Finds the button by its exact text and returns null if there is none, so tests that read its
// properties check the pointer first where its presence is in question.
QPushButton* OkButton(QWidget& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == "OK") {
            return button;
        }
    }
    return nullptr;
}

QCheckBox* DontShowBox(QWidget& dialog) {
    // The box is found by its object name, which is the control's id written as a decimal number.
    return dialog.findChild<QCheckBox*>(QString::number(CQuickStartDialog::kDontShowId));
}

// The texts of the dialog's text labels, top to bottom as they were made.
QStringList LabelTexts(QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Labels that carry a picture are left out, so only the wording is compared.
        if (label->pixmap().isNull()) {
            texts << label->text();
        }
    }
    return texts;
}

QSize PictureSize(QWidget& dialog, int bitmapId) {
    const auto* picture = dialog.findChild<QLabel*>(QString("bitmap%1").arg(bitmapId));
    // A missing label gives an invalid QSize, which equals no real size, so the comparison fails
    // without a null pointer being used.
    return picture == nullptr ? QSize() : picture->pixmap().size();
}

// How many different colours a picture has: a drawing has many, a blank or missing one few.
int ColourCount(const QImage& image) {
    // An empty image has no rows to visit and gives 0, which fails the lower bounds the tests set.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

TEST(QuickStartDialog, ShowsThePictureTheBoxAndOk) {
    RecordingSettingsStore store;
    int showQuickStart = 1;
    CQuickStartDialog dialog(showQuickStart, store);
    EXPECT_EQ(dialog.windowTitle(), "Quick Start");
    EXPECT_EQ(PictureSize(dialog, 237), QSize(406, 186));
    ASSERT_NE(DontShowBox(dialog), nullptr);
    EXPECT_EQ(DontShowBox(dialog)->text(), "Don't show this window when application starts");
    ASSERT_NE(OkButton(dialog), nullptr);
    EXPECT_TRUE(OkButton(dialog)->isDefault());
}

TEST(QuickStartDialog, TheBoxStatesTheCurrentSetting) {
    RecordingSettingsStore store;
    int shown = 1;
    // The box says "don't show", so it is the inverse of the setting: 1 leaves it clear and 0
    // ticks it. The temporary dialog lives until the end of the statement, long enough for its box
    // to be read.
    EXPECT_FALSE(DontShowBox(*std::make_unique<CQuickStartDialog>(shown, store))->isChecked());
    int hidden = 0;
    EXPECT_TRUE(DontShowBox(*std::make_unique<CQuickStartDialog>(hidden, store))->isChecked());
    EXPECT_TRUE(store.Writes().empty()) << "opening the guide wrote a setting";
}

// A starting value of the setting, a number of clicks on the box, and the value that must be left.
// Each click swaps 0 and 1, so an even number of clicks ends where it started.
struct ClickCase {
    const char* name;
    int startValue;
    int clicks;
    int endValue;
};

class QuickStartClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(QuickStartClicks, EachClickInvertsTheSettingAndWritesItAtOnce) {
    const ClickCase& c = GetParam();
    RecordingSettingsStore store;
    // The dialog changes this variable itself, so it is declared first and outlives the dialog.
    int showQuickStart = c.startValue;
    CQuickStartDialog dialog(showQuickStart, store);
    ASSERT_TRUE(ShowAndWait(&dialog));
    std::vector<RecordingSettingsStore::Write> expected;
    int value = c.startValue;
    for (int i = 0; i < c.clicks; ++i) {
        QTest::mouseClick(DontShowBox(dialog), Qt::LeftButton);
        value = 1 - value;
        // The list grows with each click and is compared whole, so a missing, repeated or late
        // write fails. Starting from 1, two clicks must leave the writes 0 and then 1.
        expected.emplace_back("showQuickStart", value);
        EXPECT_EQ(showQuickStart, value) << "after click " << i + 1;
        EXPECT_EQ(store.Writes(), expected) << "after click " << i + 1;
        EXPECT_EQ(DontShowBox(dialog)->isChecked(), value == 0);
    }
    // Closing with OK must add no write, since each click has already stored its value.
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(showQuickStart, c.endValue);
    EXPECT_EQ(store.Writes(), expected) << "closing the guide wrote more";
}

// Both starting values are covered with one and two clicks. The case without clicks skips the loop
// and shows that opening and closing alone writes nothing.
INSTANTIATE_TEST_SUITE_P(Guide, QuickStartClicks,
                         ::testing::Values(ClickCase{"OnceSwitchesTheGuideOff", 1, 1, 0},
                                           ClickCase{"TwiceLeavesItOn", 1, 2, 1},
                                           ClickCase{"OnceSwitchesItBackOn", 0, 1, 1},
                                           ClickCase{"TwiceLeavesItOff", 0, 2, 0},
                                           ClickCase{"NotAtAllWritesNothing", 1, 0, 1}),
                         CaseName());

TEST(QuickStartDialog, TheSettingFileFollowsTheBox) {
    SettingsFolder folder;
    QtSettingsStore store;
    int showQuickStart = 1;
    CQuickStartDialog dialog(showQuickStart, store);
    ASSERT_TRUE(ShowAndWait(&dialog));
    // Each call makes a new settings object on the same INI file, so the check does not go through
    // the store under test. The value is expected as text, hence the comparison with "0" and "1"
    // and not with numbers.
    const auto storedInFile = [&folder] {
        const QSettings file(QString::fromStdString(folder.SettingsFile().string()),
                             QSettings::IniFormat);
        return file.value("Pref/showQuickStart");
    };
    QTest::mouseClick(DontShowBox(dialog), Qt::LeftButton);
    EXPECT_EQ(storedInFile(), QVariant("0"));
    QTest::mouseClick(DontShowBox(dialog), Qt::LeftButton);
    EXPECT_EQ(storedInFile(), QVariant("1"));
    EXPECT_EQ(showQuickStart, 1);
}

TEST(QuickStartDialog, EscapeClosesIt) {
    RecordingSettingsStore store;
    int showQuickStart = 1;
    CQuickStartDialog dialog(showQuickStart, store);
    ASSERT_TRUE(ShowAndWait(&dialog));
    // Escape is sent to the dialog itself and must close it just as OK does, again without a
    // write.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(store.Writes().empty());
}

TEST(CustomBrushGuide, ShowsThePictureAndTheStepsInOrder) {
    CQuickCBGuide dialog;
    EXPECT_EQ(dialog.windowTitle(), "Custom Brush Guide");
    EXPECT_EQ(PictureSize(dialog, 236), QSize(150, 95));
    EXPECT_EQ(LabelTexts(dialog),
              (QStringList{"Add Custom Brush:", "1. Open Brush Selector",
                           "2. Click any brush button", "3. Click Add in the custom brush area",
                           "The custom brush uses previous brush as template.",
                           "Tune Custom Brush and Store Settings:", "1. Select a custom brush",
                           "2. Open Brush Setting Window", "3. Adjust the settings",
                           "4. Clilck update in the Brush Selector"}));
    // The texts and the picture can be checked on a hidden dialog; the click needs it on screen.
    ASSERT_TRUE(ShowAndWait(&dialog));
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AboutDialog, NamesTheProgramBesideTheIcon) {
    CAboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "About vell");
    const QStringList texts = LabelTexts(dialog);
    // Stops the test here if the count is wrong, because the next lines index the list.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Tessel Veller Version 1.0");
    EXPECT_FALSE(texts[1].isEmpty());
    // The dialog must be shown before positions are compared, since the layout places the labels
    // only then.
    ASSERT_TRUE(ShowAndWait(&dialog));
    const auto* icon = dialog.findChild<QLabel*>("icon128");
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(ColourCount(icon->pixmap().toImage()), 20) << "the icon is blank";
    // Takes the second label made, counting the icon too, unlike LabelTexts.
    const auto* name = dialog.findChildren<QLabel*>()[1];
    EXPECT_LT(icon->geometry().right(), name->geometry().left()) << "the icon is not beside it";
    EXPECT_TRUE(OkButton(dialog)->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ShellPictures, AreDrawingsOfTheirSizes) {
    struct Picture {
        const char* path;
        QSize size;
    };
    const Picture pictures[] = {
        {":/bitmap/237.png", QSize(406, 186)},   {":/bitmap/236.png", QSize(150, 95)},
        {":/icon/128/16.png", QSize(16, 16)},    {":/icon/128/32.png", QSize(32, 32)},
        {":/icon/128/48.png", QSize(48, 48)},    {":/icon/128/64.png", QSize(64, 64)},
        {":/icon/128/128.png", QSize(128, 128)}, {":/icon/128/256.png", QSize(256, 256)},
    };
    for (const Picture& picture : pictures) {
        // A path missing from the resources gives a null image of size 0 x 0 with no colours, so
        // both checks below fail and name the path.
        const QImage image(picture.path);
        EXPECT_EQ(image.size(), picture.size) << picture.path;
        EXPECT_GE(ColourCount(image), 40) << picture.path << " looks blank";
    }
}

TEST(ShellPictures, TheIconIsARoundedTileOnATransparentGround) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(QString(":/icon/128/%1.png").arg(size));
        // Reading a pixel of a null image is not valid, so the test ends at the first icon that
        // did not load.
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        // The first and last pixels on the diagonal lie outside the rounded corners and must be
        // fully transparent.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size << ": corner";
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << size << ": corner";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size << ": centre";
        // A point on the middle column three sixteenths down, at y = 3 for size 16 and y = 48 for
        // size 256. All the sizes are multiples of 16, so the division leaves no remainder and the
        // same spot is tested in each.
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size * 3 / 16)), 255) << size << ": inside the edge";
    }
}

}  // namespace
}  // namespace tv
