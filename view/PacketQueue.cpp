/*
 * A ring buffer: m_first is the oldest slot, and positions wrap modulo kCapacity.
 */
#include "view/PacketQueue.h"

namespace tv {

void PacketQueue::Push(const TabletPacket& packet) {
    // When full with m_first at 127, m_first wraps to 0 and the new packet overwrites slot 127.
    if (m_count == kCapacity) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
        ++m_dropped;
    }
    m_ring[(m_first + static_cast<std::size_t>(m_count)) % kCapacity] = packet;
    ++m_count;
}

int PacketQueue::Read(Buffer& buffer) {
    const int count = m_count;
    for (int i = 0; i < count; ++i) {
        buffer[static_cast<std::size_t>(i)] =
            m_ring[(m_first + static_cast<std::size_t>(i)) % kCapacity];
    }
    m_first = 0;
    m_count = 0;
    return count;
}

}  // namespace tv
