#pragma once

#include <memory>

namespace tv {

class Canvas;
class Prompter;

// A page of its own with the same size, layers, labels, visibility and active layer as another,
// for work that must not touch the page the user paints on (the recovery copy is written from
// one on another thread). Null when the memory for it cannot be had; nothing is told then.
class PageCopy {
public:
    static std::unique_ptr<Canvas> Make(const Canvas& page);
};

}  // namespace tv
