#pragma once

#include <functional>

namespace tv {

// Runs work(0) to work(count - 1) side by side, work(0) on the calling thread and each other one
// on a thread of its own, and returns once all are done. Where no thread can be had, the work
// runs on the calling thread instead, so it is always done.
void RunSideBySide(int count, const std::function<void(int)>& work);

// How many pieces of work are worth running side by side on this machine: its cores, at most
// `most`, at least one.
int SideBySideLimit(int most);

}  // namespace tv
