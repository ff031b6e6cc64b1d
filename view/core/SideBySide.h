#pragma once

#include <functional>

#include "raster/Rect.h"

namespace tv {

// Runs work(0) to work(count - 1) side by side, work(0) on the calling thread and each other one
// on a thread of its own, and returns once all are done. Where no thread can be had, the work
// runs on the calling thread instead, so it is always done.
void RunSideBySide(int count, const std::function<void(int)>& work);

// How many pieces of work are worth running side by side on this machine: its cores, at most
// `most`, at least one.
int SideBySideLimit(int most);

// How many bands the rows of an area are split into to run side by side, for work that reads
// `pictures` pictures per pixel: at most `most` and one per row, and no more than the work is
// worth (a band is worth a thread of its own from about an eighth of a full HD window read once;
// below that starting the thread costs more than it saves).
int RowBandCount(int width, int height, int pictures, int most);
// Band `band` of `bands` of the area's rows, the bands together covering the area once.
Rect RowBand(const Rect& area, int band, int bands);

}  // namespace tv
