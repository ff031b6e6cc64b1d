#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// Plays the user in front of the modal dialogs a call opens: every dialog that comes up is
// handed to the next queued step, which looks at it and closes it; a dialog with no step left
// is cancelled, so that no test waits for a user. Records the class of every dialog it saw.
class ModalDriver {
public:
    using Step = std::function<void(QDialog&)>;

    ModalDriver() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    void Queue(Step step) { m_steps.push_back(std::move(step)); }
    const std::vector<std::string>& Seen() const { return m_seen; }

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || dialog == m_current) {
            return;
        }
        m_current = dialog;
        m_seen.emplace_back(dialog->metaObject()->className());
        if (m_steps.empty()) {
            dialog->reject();
            return;
        }
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(*dialog);
    }

    QTimer m_timer;
    QPointer<QDialog> m_current;
    std::deque<Step> m_steps;
    std::vector<std::string> m_seen;
};

}  // namespace tv
