/*
 * Hands the page to a new std::thread; the atomic m_writing tells the owner whether that thread is
 * still saving.
 */
#include "document/RecoveryWriter.h"

#include <system_error>
#include <utility>

#include "canvas/Canvas.h"

namespace tv {

RecoveryWriter::~RecoveryWriter() { Wait(); }

void RecoveryWriter::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool RecoveryWriter::Start(std::unique_ptr<Canvas> page, std::string path, Done done) {
    if (m_writing) {
        return false;
    }
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // ends the program.
    Wait();
    // Set before the thread starts, or it could overwrite the false of a write that has already
    // finished.
    m_writing = true;
    try {
        m_thread = std::thread(
            [this, page = std::move(page), path = std::move(path), done = std::move(done)] {
                const bool written = page->SavePage(path, SaveFormat::Layered);
                m_writing = false;
                done(written);
            });
    } catch (const std::system_error&) {
        // No thread could be had (memory or process limits): no copy this time.
        m_writing = false;
        return false;
    }
    return true;
}

}  // namespace tv
