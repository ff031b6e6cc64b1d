/*
 * Hands a grant's bytes back to the budget once: moving empties the source and Release clears both
 * fields, so releasing again does nothing.
 */
#include "raster/MemoryGrant.h"

#include <utility>

#include "raster/MemoryBudget.h"

namespace tv {

MemoryGrant::MemoryGrant(MemoryGrant&& other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {}

MemoryGrant& MemoryGrant::operator=(MemoryGrant&& other) noexcept {
    if (this != &other) {
        // Bytes already held go back first, or they would stay counted.
        Release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void MemoryGrant::Release() {
    if (m_budget != nullptr) {
        m_budget->GiveBack(m_bytes);
    }
    m_budget = nullptr;
    m_bytes = 0;
}

}  // namespace tv
