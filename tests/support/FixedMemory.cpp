#include "support/FixedMemory.h"

namespace tv {

MemoryFigures FixedMemorySource::Read() const {
    ++reads;
    return figures;
}

// Nothing held counts as resident, so every byte held comes off the memory available.
FixedMemory::FixedMemory(std::uint64_t room) : m_previous(MemoryBudget::Process().GetSource()) {
    m_source.figures.available =
        MemoryBudget::Process().Held() + MemoryBudget::kReserveBytes + room;
    MemoryBudget::Process().SetSource(m_source);
}

FixedMemory::~FixedMemory() { MemoryBudget::Process().SetSource(m_previous); }

}  // namespace tv
