/*
 * Keeps a recovery copy of the unsaved page on disk while the document is modified. The document's
 * modified callback marks a change as pending and starts a single-shot timer; when it fires, the
 * page is copied and handed to a writer, whose result comes back through the event loop to
 * FinishWrite. m_pending means there are changes no copy has taken up yet, and m_writing that a
 * background write is under way. At the next start, OfferRecovery looks for copies whose program
 * is gone.
 */
#include "app/RecoveryKeeper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "canvas/Canvas.h"
#include "canvas/Prompter.h"
#include "document/CvellDoc.h"
#include "document/PageCopy.h"

namespace tv {

namespace {

constexpr int kRetryMs = 1000;

// The process number keeps programs running side by side off each other's copies, and OwnerOf
// reads it back.
std::string CopyName(long pid) { return "recovery-" + std::to_string(pid) + ".tif"; }

// The program a copy belongs to, from its name; 0 when the name is not a copy's.
long OwnerOf(const QString& name) {
    if (!name.startsWith("recovery-") || !name.endsWith(".tif")) {
        return 0;
    }
    bool number = false;
    // 9 is the length of "recovery-" and 13 adds ".tif": "recovery-1234.tif" has 17 characters, so
    // the 4 from position 9 give 1234.
    const long pid = name.mid(9, name.size() - 13).toLong(&number);
    return number ? pid : 0;
}

// Signal 0 delivers nothing and only tests for the process. A refusal for lack of permission still
// means it exists; only ESRCH means it is gone.
bool IsRunning(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

RecoveryKeeper::RecoveryKeeper(CvellDoc& doc, std::string folder)
    : m_doc(doc),
      m_folder(std::move(folder)),
      m_path(m_folder + "/" + CopyName(static_cast<long>(getpid()))) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::WriteWhenIdle);
    m_doc.SetModifiedCallback([this](bool modified) { OnModified(modified); });
}

// The callback captures this, so it is taken off the document first; the document must therefore
// outlive the keeper.
RecoveryKeeper::~RecoveryKeeper() {
    m_doc.SetModifiedCallback(nullptr);
    m_writer.Wait();
}

std::string RecoveryKeeper::DefaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative or empty value is passed over in favour of the home folder.
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/tesselveller";
    }
    return QDir::homePath().toStdString() + "/.local/state/tesselveller";
}

void RecoveryKeeper::SetIntervals(int writeIntervalMs, int settleMs) {
    m_writeIntervalMs = writeIntervalMs;
    m_settleMs = settleMs;
}

void RecoveryKeeper::OnModified(bool modified) {
    if (!modified) {
        Discard();
        return;
    }
    m_pending = true;
    // A running timer is not restarted, so steady drawing can't keep putting the write off.
    if (m_timer.isActive() || m_writing) {
        return;
    }
    const qint64 sinceLast = m_sinceLastWrite.isValid() ? m_sinceLastWrite.elapsed() : 0;
    const qint64 untilAllowed = m_sinceLastWrite.isValid() ? m_writeIntervalMs - sinceLast : 0;
    // With an interval of 60000 and a settle time of 2000, a change 50 s after the last write
    // waits 10 s, and one after 59 s waits 2 s.
    m_timer.start(static_cast<int>(std::max<qint64>(m_settleMs, untilAllowed)));
}

void RecoveryKeeper::WriteWhenIdle() {
    if (!m_pending) {
        return;
    }
    // Never during a stroke: the copy waits for the pen to lift.
    if (m_writing || m_doc.GetCanvas().GetStroke().IsActive()) {
        m_timer.start(kRetryMs);
        return;
    }
    std::unique_ptr<Canvas> copy = PageCopy::Make(m_doc.GetCanvas());
    // The change stays pending, and the copy is tried again after a full interval.
    if (!copy) {
        m_timer.start(m_writeIntervalMs);
        return;
    }
    if (!QDir().mkpath(QString::fromStdString(m_folder))) {
        return;
    }
    chmod(m_folder.c_str(), 0700);
    // Cleared before the write starts, so that a change made during it sets the flag again and
    // FinishWrite plans another copy.
    m_pending = false;
    m_discardAfterWrite = false;
    m_writing = true;
    m_sinceLastWrite.start();
    const bool started = m_writer.Start(std::move(copy), m_path, [this](bool written) {
        // Queued, so FinishWrite runs in the keeper's own thread, whichever thread reports the
        // result.
        QMetaObject::invokeMethod(
            this, [this, written] { FinishWrite(written); }, Qt::QueuedConnection);
    });
    if (!started) {
        m_writing = false;
        m_pending = true;
        m_timer.start(m_writeIntervalMs);
        return;
    }
    emit copyStarted();
}

void RecoveryKeeper::FinishWrite(bool written) {
    m_writer.Wait();
    m_writing = false;
    if (m_discardAfterWrite) {
        RemoveOwnCopy();
    } else if (m_pending && !m_timer.isActive()) {
        m_timer.start(std::max(m_settleMs, m_writeIntervalMs));
    }
    emit copyFinished(written);
}

void RecoveryKeeper::RemoveOwnCopy() { std::remove(m_path.c_str()); }

void RecoveryKeeper::Discard() {
    m_pending = false;
    m_timer.stop();
    // A file still being written can't be dropped yet; FinishWrite removes it.
    if (m_writing) {
        m_discardAfterWrite = true;
        return;
    }
    RemoveOwnCopy();
}

// Saves directly, without the timer or the writer, for use at the program's end. It waits first
// because a background write goes to the same path. After Discard nothing is pending, so a page
// the user gave up is not written again.
void RecoveryKeeper::WriteNow() {
    m_writer.Wait();
    m_timer.stop();
    if (!m_pending || !m_doc.IsModified()) {
        return;
    }
    if (std::unique_ptr<Canvas> copy = PageCopy::Make(m_doc.GetCanvas());
        copy && QDir().mkpath(QString::fromStdString(m_folder))) {
        m_pending = !copy->SavePage(m_path, SaveFormat::Layered);
    }
}

void RecoveryKeeper::OfferRecovery(Prompter& prompter) {
    const QDir folder(QString::fromStdString(m_folder));
    // QDir::Time puts the newest first. Once one is recovered, older copies stay for a later
    // start.
    const QFileInfoList copies =
        folder.entryInfoList(QStringList{"recovery-*.tif"}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : copies) {
        const long owner = OwnerOf(file.fileName());
        if (owner == 0 || owner == static_cast<long>(getpid()) || IsRunning(owner)) {
            continue;
        }
        const std::string path = file.absoluteFilePath().toStdString();
        const QString when = file.lastModified().toString("yyyy-MM-dd hh:mm");
        const std::string question = "Recover the unsaved page from " + when.toStdString() + "?";
        if (!prompter.AskYesNo(question)) {
            std::remove(path.c_str());
            continue;
        }
        if (m_doc.RecoverPage(path)) {
            // The page is this program's now, and so is its copy.
            std::rename(path.c_str(), m_path.c_str());
            // The renamed file already holds this page, so a timer that fires now finds nothing to
            // write.
            m_pending = false;
            return;
        }
        // The load told why; a copy that cannot be read is not offered again.
        std::remove(path.c_str());
    }
}

}  // namespace tv
