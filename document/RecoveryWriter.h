#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tv {

class Canvas;

// Writes a page in the layered format on a thread of its own, one page at a time. The page is
// the writer's from Start on, so nothing else touches it while it is written.
class RecoveryWriter {
public:
    // Called on the writer's thread once the file is written or has failed.
    using Done = std::function<void(bool written)>;

    RecoveryWriter() = default;
    // Waits for a write under way.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // False, and nothing started, while a write is under way or when no thread can be had.
    bool Start(std::unique_ptr<Canvas> page, std::string path, Done done);
    bool IsWriting() const { return m_writing; }
    void Wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_writing{false};
};

}  // namespace tv
