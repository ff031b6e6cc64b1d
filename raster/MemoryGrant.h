#pragma once

#include <cstdint>

namespace tv {

class MemoryBudget;

// Bytes taken from a memory budget, given back when the grant ends. An empty grant holds
// nothing: the budget refused, or nothing was asked.
class MemoryGrant {
public:
    MemoryGrant() = default;
    MemoryGrant(MemoryBudget* budget, std::uint64_t bytes) : m_budget(budget), m_bytes(bytes) {}
    ~MemoryGrant() { Release(); }
    MemoryGrant(MemoryGrant&& other) noexcept;
    MemoryGrant& operator=(MemoryGrant&& other) noexcept;
    MemoryGrant(const MemoryGrant&) = delete;
    MemoryGrant& operator=(const MemoryGrant&) = delete;

    bool IsGranted() const { return m_budget != nullptr; }
    std::uint64_t Bytes() const { return m_bytes; }
    void Release();

private:
    MemoryBudget* m_budget = nullptr;
    std::uint64_t m_bytes = 0;
};

}  // namespace tv
