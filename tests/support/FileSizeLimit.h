#pragma once

#include <sys/resource.h>

namespace tv {

// Limits the size of any file this process writes, for the life of the object, so that a write
// fails part-way with "file too large", for root as for anyone else. The signal that would end
// the process at the limit is ignored meanwhile, so the writer sees the failure.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace tv
