// The Yes/No questions as the user meets them: only Yes or No answer one.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "app/QtPrompter.h"
#include "support/CaseName.h"

namespace tv {
namespace {

struct AnswerCase {
    const char* name;
    QMessageBox::StandardButton button;
    bool answer;
};

const AnswerCase kAnswers[] = {
    {"Yes", QMessageBox::Yes, true},
    {"No", QMessageBox::No, false},
};

void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class YesNoQuestionTest : public ::testing::TestWithParam<AnswerCase> {};

// Escape and the close button are tried on the open box first; Qt's own box would take either
// as No.
TEST_P(YesNoQuestionTest, EscapeAndCloseLeaveTheQuestionOpenUntilAButtonAnswers) {
    bool stillOpenAfterEscape = false;
    bool stillOpenAfterClose = false;
    bool answered = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || answered) {
            return;
        }
        answered = true;
        QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
        QTest::keyClick(focus, Qt::Key_Escape);
        QApplication::processEvents();
        stillOpenAfterEscape = box->isVisible();
        box->close();
        QApplication::processEvents();
        stillOpenAfterClose = box->isVisible();
        box->button(GetParam().button)->click();
    });
    poll.start();

    QtPrompter prompter;
    EXPECT_EQ(prompter.AskYesNo("Save current file first?"), GetParam().answer);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(stillOpenAfterEscape) << "Escape answered the question";
    EXPECT_TRUE(stillOpenAfterClose) << "the close button answered the question";
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNoQuestionTest, ::testing::ValuesIn(kAnswers), CaseName());

// The box shows the message text alone; the path and reason go to the log as one line, written
// before the box opens.
TEST(FileMessageBoxTest, BoxKeepsTheTextAndTheLogGetsPathAndReason) {
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    QString boxText;
    long logBytesWhileOpen = -1;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        boxText = box->text();
        logBytesWhileOpen = std::ftell(log);
        box->accept();
    });
    poll.start();

    QtPrompter prompter(log);
    prompter.TellFailure(Failure::UnableToOpen,
                         FileProblem{"/pictures/my page.tif", "ZIPDecode: Decoding error"});
    EXPECT_EQ(boxText.toStdString(), "Unable to open file");
    EXPECT_GT(logBytesWhileOpen, 0);
    std::rewind(log);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    EXPECT_STREQ(
        line,
        "tesselveller: Unable to open file (/pictures/my page.tif: ZIPDecode: Decoding error)\n");
    std::fclose(log);
}

}  // namespace
}  // namespace tv
