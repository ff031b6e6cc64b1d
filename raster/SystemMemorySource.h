#pragma once

#include <string>

#include "raster/MemoryFigures.h"

namespace tv {

// The figures as Linux states them: MemAvailable in /proc/meminfo, the process's resident size
// and address space in /proc/self/status, its address-space limit, and the room under its
// control groups' memory limits (see ControlGroupRoom). The files are read below a root folder,
// so that a test can lay out a system of its own.
class SystemMemorySource : public MemorySource {
public:
    explicit SystemMemorySource(std::string root = "");
    MemoryFigures Read() const override;

private:
    std::string m_root;
};

}  // namespace tv
