#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tv {

// Ends the program through its normal exit path, with no questions asked, when it gets SIGTERM
// or SIGINT: the signal handler only writes a byte into a pipe, and the event loop, woken by
// that, leaves every running event loop. One at a time; the old handlers come back when it goes.
class SignalQuitter : public QObject {
    Q_OBJECT

public:
    SignalQuitter();
    ~SignalQuitter() override;
    SignalQuitter(const SignalQuitter&) = delete;
    SignalQuitter& operator=(const SignalQuitter&) = delete;

    // False when the pipe or the handlers could not be set up; the signals then end the
    // program as they would without it.
    bool IsInstalled() const { return m_installed; }
    // A signal came and the event loops were told to end. An event loop started after that
    // runs again, so the caller checks this before starting the main one.
    bool QuitRequested() const { return m_quitRequested; }

private:
    static void HandleSignal(int signal);
    void OnSignal();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_oldTerm {};
    struct sigaction m_oldInt {};
    bool m_installed = false;
    bool m_quitRequested = false;
};

}  // namespace tv
