#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <string>

#include "document/RecoveryWriter.h"

namespace tv {

class CvellDoc;
class Prompter;

// Keeps a copy of the page in the layered format while it is modified and unsaved, so that a
// crash or a kill loses at most the last half minute. The copy is written on a thread of its own
// from a copy of the page taken between strokes, at most every 30 s; it goes away as soon as
// nothing is left unsaved (a save, New, Open) and when the user closes the program.
//
// Each running program has its own file, recovery-PID.tif, in the folder; a file whose program
// is no longer running is a page left behind, which the next start offers to bring back.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int kWriteIntervalMs = 30000;
    // The first copy after a change waits this long, so that a burst of strokes is one write.
    static constexpr int kSettleMs = 2000;

    RecoveryKeeper(CvellDoc& doc, std::string folder);
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // $XDG_STATE_HOME/tesselveller, or ~/.local/state/tesselveller.
    static std::string DefaultFolder();

    // Offers each page left behind, newest first: Yes opens it as a new, modified, untitled page
    // and makes it this program's copy; No deletes it.
    void OfferRecovery(Prompter& prompter);
    // The user is done with the page: this program's copy goes.
    void Discard();
    // Writes what is unsaved now, on this thread, and waits for it: the program is ending
    // without the user's word (a signal), so the copy is all that will be left.
    void WriteNow();

    const std::string& GetPath() const { return m_path; }
    bool IsWriting() const { return m_writing; }
    void SetIntervals(int writeIntervalMs, int settleMs);

signals:
    // A copy is being written from a copy of the page taken just now.
    void copyStarted();
    // A copy was written (or failed to be), for whoever waits for it.
    void copyFinished(bool written);

private:
    void OnModified(bool modified);
    void WriteWhenIdle();
    void FinishWrite(bool written);
    void RemoveOwnCopy();

    CvellDoc& m_doc;
    std::string m_folder;
    std::string m_path;
    QTimer m_timer;
    QElapsedTimer m_sinceLastWrite;
    RecoveryWriter m_writer;
    // From the start of a write until its end is handled on this thread.
    bool m_writing = false;
    bool m_pending = false;
    bool m_discardAfterWrite = false;
    int m_writeIntervalMs = kWriteIntervalMs;
    int m_settleMs = kSettleMs;
};

}  // namespace tv
