/*
 * Keeps a running total of the bytes granted and decides whether more fit. Take checks and adds,
 * the grant's release comes back through GiveBack, and requests of kCheckedBytes or more are
 * weighed against figures read afresh. Fits reads the total without locking, so its callers hold
 * the mutex.
 */
#include "raster/MemoryBudget.h"

#include <algorithm>
#include <limits>

#include "raster/SystemMemorySource.h"

namespace tv {

namespace {

// Stops at 0, as an unsigned difference would otherwise wrap to a huge room.
std::uint64_t Less(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

}  // namespace

MemoryBudget::MemoryBudget(const MemorySource& source, std::uint64_t reserve)
    : m_source(&source), m_reserve(reserve) {}

MemoryBudget& MemoryBudget::Process() {
    // Built before the budget that points to it, and so destroyed after it.
    static const SystemMemorySource system;
    static MemoryBudget budget(system);
    return budget;
}

std::uint64_t MemoryBudget::Room(const MemoryFigures& figures, std::uint64_t held) {
    // With 300 MB held and 100 MB resident, at least 200 MB is still to be backed, so 500 MB
    // available leaves room for 300 MB.
    const std::uint64_t notResident = Less(held, figures.resident);
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
    if (figures.available) {
        room = std::min(room, Less(*figures.available, notResident));
    }
    if (figures.groupRoom) {
        room = std::min(room, Less(*figures.groupRoom, notResident));
    }
    if (figures.addressRoom) {
        room = std::min(room, *figures.addressRoom);
    }
    return room;
}

bool MemoryBudget::Fits(std::uint64_t bytes) const {
    // Phrased as a subtraction because m_held + bytes could overflow; small requests must pass
    // this too.
    if (bytes > std::numeric_limits<std::uint64_t>::max() - m_held) {
        return false;
    }
    if (bytes < kCheckedBytes) {
        return true;
    }
    return bytes <= Less(Room(m_source->Read(), m_held), m_reserve);
}

MemoryGrant MemoryBudget::Take(std::uint64_t bytes) {
    // One lock spans check and addition, or two threads could both be granted the same room.
    const std::lock_guard lock(m_mutex);
    if (!Fits(bytes)) {
        return MemoryGrant{};
    }
    m_held += bytes;
    return MemoryGrant{this, bytes};
}

bool MemoryBudget::CanTake(std::uint64_t bytes) const {
    const std::lock_guard lock(m_mutex);
    return Fits(bytes);
}

std::uint64_t MemoryBudget::Held() const {
    const std::lock_guard lock(m_mutex);
    return m_held;
}

void MemoryBudget::SetSource(const MemorySource& source) {
    const std::lock_guard lock(m_mutex);
    // Only the address is kept, so the source must outlive its use here.
    m_source = &source;
}

const MemorySource& MemoryBudget::GetSource() const {
    const std::lock_guard lock(m_mutex);
    return *m_source;
}

void MemoryBudget::GiveBack(std::uint64_t bytes) {
    const std::lock_guard lock(m_mutex);
    m_held -= std::min(bytes, m_held);
}

}  // namespace tv
