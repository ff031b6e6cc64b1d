#pragma once

#include <array>
#include <cstddef>

#include "view/TabletPacket.h"

namespace tv {

// The tablet's packets waiting for the pointer handlers, oldest first, and whether a pen is near.
// It holds at most kCapacity packets; a packet that comes when it is full pushes out the oldest.
class PacketQueue {
public:
    static constexpr int kCapacity = 128;
    using Buffer = std::array<TabletPacket, kCapacity>;

    void Push(const TabletPacket& packet);
    // Moves every waiting packet into the buffer, oldest first; how many.
    int Read(Buffer& buffer);
    void Discard() { m_count = 0; }
    int GetWaitingCount() const { return m_count; }
    // Packets pushed out unread since the queue was made.
    long long GetDroppedCount() const { return m_dropped; }

    // True until a pen comes near, and again once it leaves: every sample is then a mouse sample.
    bool IsPenAway() const { return penAway; }
    void SetPenAway(bool away) { penAway = away; }

private:
    Buffer m_ring{};
    std::size_t m_first = 0;
    int m_count = 0;
    long long m_dropped = 0;
    bool penAway = true;
};

}  // namespace tv
