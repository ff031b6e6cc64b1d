#include "app/SignalQuitter.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tv {

namespace {

// The pipe's write end, for the handler; -1 while no quitter is installed.
volatile std::sig_atomic_t g_signalPipe = -1;

}  // namespace

void SignalQuitter::HandleSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

SignalQuitter::SignalQuitter() {
    if (g_signalPipe != -1 || pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_signalPipe = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalQuitter::OnSignal);

    struct sigaction action {};
    action.sa_handler = &SignalQuitter::HandleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed =
        sigaction(SIGTERM, &action, &m_oldTerm) == 0 && sigaction(SIGINT, &action, &m_oldInt) == 0;
}

SignalQuitter::~SignalQuitter() {
    if (m_pipe[1] == -1) {
        return;
    }
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    sigaction(SIGINT, &m_oldInt, nullptr);
    g_signalPipe = -1;
    delete m_notifier;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void SignalQuitter::OnSignal() {
    char bytes[16];
    while (read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    m_quitRequested = true;
    // Leaves the main loop and any modal loop inside it; a question asked before the main loop
    // has returned comes back at once unanswered, which counts as No, so nothing waits for the
    // user on the way out.
    QCoreApplication::exit(0);
}

}  // namespace tv
