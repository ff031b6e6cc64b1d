/*
 * Tests the preferences dialog alone, then the command that runs it modally, then integer reads
 * from the Qt-backed store. The dialog tests set line edits found by numeric object name, click
 * OK, and read the texts a scripted prompter collected along with the dialog's getters. The
 * command tests queue a script before the modal loop starts, so the script edits and closes the
 * dialog from inside that loop; the outcome is then read from the running settings and the store.
 * The field ids 1057 to 1060 stand for layers, undo, width and height, in that order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "RecordingSettingsStore.h"
#include "SettingsFolder.h"
#include "app/AppNames.h"
#include "app/CPrefDialog.h"
#include "app/PreferenceCommand.h"
#include "app/QtSettingsStore.h"
#include "app/SettingEntry.h"
#include "document/CvellDoc.h"
#include "document/DocumentSettings.h"
#include "support/CaseName.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

constexpr const char* kNotANumber = "Please enter a whole number.";

// Range(10, 999999) gives "Please enter a whole number between 10 and 999999." The tests compare
// whole strings, so the wording and the full stop must match the dialog's message exactly.
std::string Range(int low, int high) {
    return "Please enter a whole number between " + std::to_string(low) + " and " +
           std::to_string(high) + ".";
}

// Looks the field up by object name, which is its id in decimal. findChild searches the whole tree
// below the dialog and returns null when nothing matches.
QLineEdit* Field(QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QString::number(id));
}

// Compares the complete button text, so a caption with an access key such as "&OK" would not match
// "OK".
QPushButton* Button(QWidget& dialog, const char* text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// ASSERT_NE needs a function returning void and leaves only this helper, so after a failure here
// the calling test still runs on.
void ClickOk(QWidget& dialog) {
    QPushButton* ok = Button(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

TEST(PrefDialog, OpensWithTheRunningValuesUnderTheirCaptions) {
    ScriptedPrompter prompter;
    // The constructor takes layers, undo, width, height. DocumentSettings lists the page size
    // first, so the two orders must not be mixed up.
    CPrefDialog dialog(7, 0, 640, 480, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Preference");
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        captions << label->text();
    }
    // Comparing the whole list also fixes the order of the labels, with the restart note first.
    // The buddy check below depends on that when it uses index i + 1 for field i.
    EXPECT_EQ(captions,
              (QStringList{"Restart application to use new settings", "Maximum # of Layer:",
                           "Maximum # of Undo:", "Page Width:", "Page Height:"}));
    const std::array<const char*, 4> shown = {"7", "0", "640", "480"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QLineEdit* field = Field(dialog, CPrefDialog::kFieldIds[i]);
        ASSERT_NE(field, nullptr) << CPrefDialog::kFieldIds[i];
        EXPECT_EQ(field->text(), shown[i]);
        // Each caption names the field it stands beside, for its access key and screen readers.
        EXPECT_EQ(dialog.findChildren<QLabel*>()[static_cast<int>(i) + 1]->buddy(), field);
    }
    EXPECT_NE(Button(dialog, "Cancel"), nullptr);
}

TEST(PrefDialog, FieldsTakeOnlyDigitsFromTheKeyboard) {
    ScriptedPrompter prompter;
    CPrefDialog dialog(100, 30, 1024, 1024, prompter);
    ASSERT_TRUE(ShowAndWait(&dialog));
    QLineEdit* width = Field(dialog, 1059);
    width->clear();
    // Keys are sent one at a time: a, the minus, the space and x are dropped and 1234 remains.
    // Text placed with setText is not filtered this way, which is how the bounds cases get "12px"
    // into a field.
    QTest::keyClicks(width, "1a2-3 x4");
    EXPECT_EQ(width->text(), "1234");
}

// One field set to a text, the others left at good values, then OK.
struct BoundsCase {
    const char* name;
    // One of the ids 1057 to 1060; the test also turns it into an array index by subtracting 1057.
    int field;
    const char* text;
    bool accepted;
    // Compared only when accepted is false, so accepted rows leave it empty.
    std::string refusal;
};

class PrefDialogBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(PrefDialogBounds, OkAcceptsExactlyTheValuesWithinBounds) {
    const BoundsCase& c = GetParam();
    ScriptedPrompter prompter;
    CPrefDialog dialog(100, 30, 1024, 1024, prompter);
    ASSERT_TRUE(ShowAndWait(&dialog));
    QLineEdit* field = Field(dialog, c.field);
    field->setText(c.text);
    ClickOk(dialog);

    if (c.accepted) {
        // Calling front() on an empty list would be undefined, but the streamed part is evaluated
        // only after the expectation has failed, when the list has an entry.
        EXPECT_TRUE(prompter.Texts().empty()) << prompter.Texts().front();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const std::array<int, 4> got = {dialog.GetMaxLayerNum(), dialog.GetMaxNumUndo(),
                                        dialog.GetMaxPageWidth(), dialog.GetMaxPageHeight()};
        std::array<int, 4> want = {100, 30, 1024, 1024};
        // Only the edited value may differ from the starting ones. Width, id 1059, lands at index
        // 2. std::stoi skips leading blanks and stops at the first character after the digits, so
        // " 42 " is expected as 42.
        want[static_cast<std::size_t>(c.field - 1057)] = std::stoi(c.text);
        EXPECT_EQ(got, want);
    } else {
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.refusal});
        EXPECT_TRUE(dialog.isVisible()) << "a refused entry closed the dialog";
        EXPECT_EQ(dialog.focusWidget(), field) << "the refused field does not have the focus";
        // The getters must still return the constructor's values, so entries may be taken over
        // only once OK has been accepted.
        EXPECT_EQ(dialog.GetMaxLayerNum(), 100) << "a refused OK changed the values";
        EXPECT_EQ(dialog.GetMaxPageWidth(), 1024);
    }
}

// The rows sit on both sides of the limits: the lowest accepted value is 1 for layers, 0 for undo
// and 10 for width and height, and the highest is 999999 for each field. They also separate the
// two messages. "-1" and the thirty-digit text are still whole numbers, so they are refused by
// range even where no integer type could hold them, while an empty field and "12px" are refused as
// not being numbers.
INSTANTIATE_TEST_SUITE_P(
    Fields, PrefDialogBounds,
    ::testing::Values(BoundsCase{"NoLayersRefused", 1057, "0", false, Range(1, 999999)},
                      BoundsCase{"OneLayerAccepted", 1057, "1", true, ""},
                      BoundsCase{"UndoDepthZeroAccepted", 1058, "0", true, ""},
                      BoundsCase{"Width9Refused", 1059, "9", false, Range(10, 999999)},
                      BoundsCase{"Width10Accepted", 1059, "10", true, ""},
                      BoundsCase{"Height9Refused", 1060, "9", false, Range(10, 999999)},
                      BoundsCase{"Height10Accepted", 1060, "10", true, ""},
                      BoundsCase{"Layers999999Accepted", 1057, "999999", true, ""},
                      BoundsCase{"Undo999999Accepted", 1058, "999999", true, ""},
                      BoundsCase{"Width999999Accepted", 1059, "999999", true, ""},
                      BoundsCase{"Height999999Accepted", 1060, "999999", true, ""},
                      BoundsCase{"Layers1000000Refused", 1057, "1000000", false, Range(1, 999999)},
                      BoundsCase{"Undo1000000Refused", 1058, "1000000", false, Range(0, 999999)},
                      BoundsCase{"Width1000000Refused", 1059, "1000000", false, Range(10, 999999)},
                      BoundsCase{"Height1000000Refused", 1060, "1000000", false, Range(10, 999999)},
                      BoundsCase{"EmptyLayersRefused", 1057, "", false, kNotANumber},
                      BoundsCase{"EmptyUndoRefused", 1058, "", false, kNotANumber},
                      BoundsCase{"EmptyWidthRefused", 1059, "", false, kNotANumber},
                      BoundsCase{"EmptyHeightRefused", 1060, "", false, kNotANumber},
                      BoundsCase{"PastedLettersRefused", 1059, "12px", false, kNotANumber},
                      BoundsCase{"PastedNegativeRefusedByRange", 1058, "-1", false,
                                 Range(0, 999999)},
                      BoundsCase{"NumberTooLongForAnyIntegerIsOutOfRange", 1060,
                                 "123456789012345678901234567890", false, Range(10, 999999)},
                      BoundsCase{"SpacesAroundTheNumberAllowed", 1057, " 42 ", true, ""}),
    CaseName());

TEST(PrefDialog, OnlyTheFirstFieldAtFaultIsNamed) {
    ScriptedPrompter prompter;
    CPrefDialog dialog(100, 30, 1024, 1024, prompter);
    ASSERT_TRUE(ShowAndWait(&dialog));
    // Height is spoiled before undo, yet undo is the one reported, so the dialog checks in field
    // order and not in the order of editing. It stops at the first fault, which gives one message
    // per click.
    Field(dialog, 1060)->setText("9");
    Field(dialog, 1058)->setText("");
    ClickOk(dialog);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kNotANumber});
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, 1058));

    Field(dialog, 1058)->setText("12");
    ClickOk(dialog);
    // The prompter keeps adding to its list, so the second refusal is expected after the first.
    // The third click must leave the count at two.
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{kNotANumber, Range(10, 999999)}));
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, 1060));

    Field(dialog, 1060)->setText("700");
    ClickOk(dialog);
    EXPECT_EQ(prompter.Texts().size(), 2u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetMaxNumUndo(), 12);
    EXPECT_EQ(dialog.GetMaxPageHeight(), 700);
}

// The Preference command, with the dialog driven the way a user would while it runs modally.
class PreferenceCommandTest : public ::testing::Test {
protected:
    // Runs the command; the script acts on the dialog once it is up and must close it.
    bool Run(SettingsStore& store, const std::function<void(CPrefDialog&)>& script) {
        // The command blocks while the dialog is open, so the script has to be queued beforehand;
        // the zero timer fires once the dialog's event loop runs. Capturing by reference works
        // because Run is still waiting in the command at that point.
        QTimer::singleShot(0, [&] {
            CPrefDialog* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<CPrefDialog*>(window); found && found->isVisible()) {
                    dialog = found;
                }
            }
            if (dialog == nullptr) {
                ADD_FAILURE() << "the command showed no preferences dialog";
                return;
            }
            EXPECT_EQ(QApplication::activeModalWidget(), dialog) << "the dialog is not modal";
            script(*dialog);
            // An ASSERT that fails inside the script returns only from the script and can leave
            // the dialog open. Rejecting it here ends the modal loop, so the test fails instead of
            // hanging.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        return RunPreferenceCommand(running, store, prompter, nullptr);
    }

    // Constructed before the test body runs, so a QtSettingsStore created in a test already works
    // on the temporary folder.
    SettingsFolder folder;
    ScriptedPrompter prompter;
    // Width, height, layers, undo. The command changes this object in place when OK is accepted,
    // and the tests read it afterwards.
    DocumentSettings running{1024, 1024, 100, 30};
};

TEST_F(PreferenceCommandTest, OkReplacesTheRunningValuesAndWritesThemInOrder) {
    RecordingSettingsStore store;
    const bool accepted = Run(store, [](CPrefDialog& dialog) {
        Field(dialog, 1057)->setText("12");
        Field(dialog, 1058)->setText("0");
        Field(dialog, 1059)->setText("800");
        Field(dialog, 1060)->setText("600");
        ClickOk(dialog);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(running.maxLayerNum, 12);
    EXPECT_EQ(running.maxNumUndo, 0);
    EXPECT_EQ(running.maxPageWidth, 800);
    EXPECT_EQ(running.maxPageHeight, 600);
    // Comparing the vectors checks order and count together: one write per key, in the order of
    // the fields. An undo depth of 0 is written like any other value.
    EXPECT_EQ(store.Writes(), (std::vector<RecordingSettingsStore::Write>{{"maxLayerNum", 12},
                                                                          {"maxNumUndo", 0},
                                                                          {"maxPageWidth", 800},
                                                                          {"maxPageHeight", 600}}));
}

TEST_F(PreferenceCommandTest, ARefusedEntryThenOkWritesOnlyTheAcceptedValues) {
    RecordingSettingsStore store;
    const bool accepted = Run(store, [](CPrefDialog& dialog) {
        Field(dialog, 1059)->setText("9");
        ClickOk(dialog);
        Field(dialog, 1059)->setText("10");
        ClickOk(dialog);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{Range(10, 999999)});
    EXPECT_EQ(running.maxPageWidth, 10);
    // The refused click must write nothing, so there are four writes and not eight. Width is the
    // third field, hence index 2.
    ASSERT_EQ(store.Writes().size(), 4u);
    EXPECT_EQ(store.Writes()[2], (RecordingSettingsStore::Write{"maxPageWidth", 10}));
}

TEST_F(PreferenceCommandTest, OkWritesThroughToTheSettingsFile) {
    QtSettingsStore store;
    ASSERT_TRUE(Run(store, [](CPrefDialog& dialog) {
        Field(dialog, 1059)->setText("2048");
        ClickOk(dialog);
    }));
    // A store opened afresh, as the next start opens it, finds the new values.
    ASSERT_TRUE(std::filesystem::exists(folder.SettingsFile()));
    // Reads the file directly as INI, so the path, the Pref group and the key names are checked
    // independently of QtSettingsStore. Fields that were not edited are expected there too, with
    // their running values.
    const QSettings file(QString::fromStdString(folder.SettingsFile().string()),
                         QSettings::IniFormat);
    EXPECT_EQ(file.value("Pref/maxPageWidth").toInt(), 2048);
    EXPECT_EQ(file.value("Pref/maxPageHeight").toInt(), 1024);
    EXPECT_EQ(file.value("Pref/maxLayerNum").toInt(), 100);
    EXPECT_EQ(file.value("Pref/maxNumUndo").toInt(), 30);
    EXPECT_EQ(QtSettingsStore().ReadInt("maxPageWidth"), 2048);
}

TEST_F(PreferenceCommandTest, ANewPageSizeAppliesAtTheNextNewAndTheLimitsAtTheNextStart) {
    // The document is made from the running settings, as at start-up.
    ScriptedFileChooser chooser;
    // The command is never given the document, so the new page size can reach it only through
    // running, which the document consults at each OnNewDocument. The layer capacity and undo
    // depth stay as they were at construction, even after another new page.
    CvellDoc doc(running, prompter, chooser);
    doc.OnNewDocument();
    RecordingSettingsStore store;
    ASSERT_TRUE(Run(store, [](CPrefDialog& dialog) {
        Field(dialog, 1057)->setText("5");
        Field(dialog, 1058)->setText("0");
        Field(dialog, 1059)->setText("300");
        Field(dialog, 1060)->setText("200");
        ClickOk(dialog);
    }));
    EXPECT_EQ(doc.GetPageSize(), (PageSize{1024, 1024})) << "the open page changed size";
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetPageSize(), (PageSize{300, 200}));
    EXPECT_EQ(doc.GetCanvas().GetCapacity(), 100u);
    EXPECT_EQ(doc.GetCanvas().GetUndoHistory()->GetCapacity(), 30);

    // The next start makes its document from the new values.
    CvellDoc next(running, prompter, chooser);
    EXPECT_EQ(next.GetCanvas().GetCapacity(), 5u);
    EXPECT_EQ(next.GetCanvas().GetUndoHistory()->GetCapacity(), 0);
}

TEST_F(PreferenceCommandTest, CancelAfterEditingChangesNeitherTheValuesNorTheStore) {
    QtSettingsStore store;
    // The store and the running settings start out agreeing on 40, so a stray write of the edited
    // 5 would show. The width key is left absent, so writing even its unchanged value would be
    // noticed below.
    store.WriteInt("maxLayerNum", 40);
    running.maxLayerNum = 40;
    const bool accepted = Run(store, [](CPrefDialog& dialog) {
        Field(dialog, 1057)->setText("5");
        Field(dialog, 1059)->setText("300");
        QPushButton* cancel = Button(dialog, "Cancel");
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(running.maxLayerNum, 40);
    EXPECT_EQ(running.maxPageWidth, 1024);
    EXPECT_EQ(store.ReadInt("maxLayerNum"), 40);
    EXPECT_EQ(store.ReadInt("maxPageWidth"), std::nullopt);
}

TEST_F(PreferenceCommandTest, EscapeCancelsToo) {
    RecordingSettingsStore store;
    const bool accepted = Run(store, [](CPrefDialog& dialog) {
        Field(dialog, 1057)->setText("5");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(running.maxLayerNum, 100);
    EXPECT_TRUE(store.Writes().empty());
}

// The values are planted as strings through plain QSettings: "12" reads as 12, while "many" and a
// missing key both read as no value, not as 0.
TEST(QtSettingsStore, ReadsOnlyIntegers) {
    SettingsFolder folder;
    QSettings raw(kCompanyKey, kDisplayName);
    raw.setValue("Pref/maxNumUndo", "many");
    raw.setValue("Pref/maxLayerNum", "12");
    raw.sync();
    const QtSettingsStore store;
    EXPECT_EQ(store.ReadInt("maxNumUndo"), std::nullopt);
    EXPECT_EQ(store.ReadInt("maxLayerNum"), 12);
    EXPECT_EQ(store.ReadInt("maxPageWidth"), std::nullopt);
}

}  // namespace
}  // namespace tv
