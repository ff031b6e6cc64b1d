#pragma once

#include <cstdint>
#include <mutex>

#include "raster/MemoryFigures.h"
#include "raster/MemoryGrant.h"

namespace tv {

// One account of the large memory a page holds: its layer pictures and labels, the view's
// page-size pictures, the undo records and the decoders' pictures. Each is granted before it is
// allocated and given back when freed, and a request is refused unless everything already held
// could still become resident beside it, within what the machine can give: the memory available
// on the system, the room under the control groups' limits and the address space left under
// the process's limit.
//
// Pictures are allocated zeroed and the system backs their pages only when they are written, so
// the resident part of what is held may be small; the part not yet resident (at least the held
// bytes beyond the process's resident size) must still fit in the memory available and under
// the group's limit. The address space of everything held is mapped already, so a request needs
// only its own bytes of what is left of it. A reserve stays free for what the budget does not
// count: the toolkit, threads' stacks, small blocks.
class MemoryBudget {
public:
    // Requests below this are counted without reading the machine's figures, which takes a few
    // system calls: labels, small undo regions, bands of a decoder.
    static constexpr std::uint64_t kCheckedBytes = std::uint64_t{1} << 20;
    static constexpr std::uint64_t kReserveBytes = std::uint64_t{256} << 20;

    explicit MemoryBudget(const MemorySource& source, std::uint64_t reserve = kReserveBytes);
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // The budget every surface of the process is granted from, reading the system's figures.
    static MemoryBudget& Process();

    // An empty grant when the bytes do not fit.
    MemoryGrant Take(std::uint64_t bytes);
    // Whether Take would grant the bytes now; nothing is taken.
    bool CanTake(std::uint64_t bytes) const;
    std::uint64_t Held() const;

    // Reads the figures from another source from now on (tests give fixed figures); the bytes
    // held stay counted.
    void SetSource(const MemorySource& source);
    const MemorySource& GetSource() const;

    // The most one more request may take with the figures and the bytes held, before the reserve.
    static std::uint64_t Room(const MemoryFigures& figures, std::uint64_t held);

private:
    friend class MemoryGrant;
    void GiveBack(std::uint64_t bytes);
    bool Fits(std::uint64_t bytes) const;

    mutable std::mutex m_mutex;
    const MemorySource* m_source;
    std::uint64_t m_reserve;
    std::uint64_t m_held = 0;
};

}  // namespace tv
