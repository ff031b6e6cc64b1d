#pragma once

#include <cstdint>

#include "raster/MemoryBudget.h"
#include "raster/MemoryFigures.h"

namespace tv {

// Figures that stay as the test sets them, and how often they were read.
class FixedMemorySource : public MemorySource {
public:
    MemoryFigures Read() const override;

    MemoryFigures figures;
    mutable int reads = 0;
};

// Makes the process's budget read fixed figures for the life of the object: room for the bytes
// given beyond what the budget holds already and its reserve, whatever the machine has.
class FixedMemory {
public:
    explicit FixedMemory(std::uint64_t room);
    ~FixedMemory();
    FixedMemory(const FixedMemory&) = delete;
    FixedMemory& operator=(const FixedMemory&) = delete;

    FixedMemorySource& Source() { return m_source; }

private:
    FixedMemorySource m_source;
    const MemorySource& m_previous;
};

}  // namespace tv
