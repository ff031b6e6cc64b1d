/*
 * Raises a real signal inside a running Qt event loop and checks that both a modal dialog's loop
 * and the main loop end, and that the handler found before is put back once the SignalQuitter is
 * destroyed. A guard timer turns a missed signal into exit code 99 instead of a hang.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <csignal>

#include "app/SignalQuitter.h"
#include "support/QtTestEnvironment.h"

namespace tv {
namespace {

// The handler a signal has now.
void (*CurrentHandler(int signal))(int) {
    struct sigaction current {};
    // A null new action makes sigaction report the handler without changing it.
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// The main loop, with a guard that ends it after a while should the signal not.
int RunMainLoop() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    return QApplication::exec();
}

class SignalQuitterTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalQuitterTest, TheSignalEndsTheMainLoopAndAModalLoopInsideIt) {
    const auto before = CurrentHandler(GetParam());
    {
        const SignalQuitter quitter;
        ASSERT_TRUE(quitter.IsInstalled());
        EXPECT_FALSE(quitter.QuitRequested());
        bool dialogEnded = false;
        // Zero timers fire only once a loop runs: the outer one opens the dialog from the main
        // loop, the inner one raises the signal from the dialog's own loop, so two loops are open
        // when it arrives.
        QTimer::singleShot(0, [&] {
            QDialog dialog;
            QTimer::singleShot(0, [signal = GetParam()] { std::raise(signal); });
            dialog.exec();
            dialogEnded = true;
        });
        EXPECT_EQ(RunMainLoop(), 0);
        EXPECT_TRUE(dialogEnded);
        EXPECT_TRUE(quitter.QuitRequested());
    }
    EXPECT_EQ(CurrentHandler(GetParam()), before) << "the old handler is back";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuitterTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& testCase) {
                             return std::string(testCase.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(SignalQuitter, OnlyOneIsInstalledAtATime) {
    const SignalQuitter first;
    // The first is still alive here, so the second finds the place taken.
    const SignalQuitter second;
    EXPECT_TRUE(first.IsInstalled());
    EXPECT_FALSE(second.IsInstalled());
}

}  // namespace
}  // namespace tv
