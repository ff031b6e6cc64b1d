#pragma once

namespace tv {

// The settings a document is made from. The page size is read again at every New, so a changed
// size applies from the next New; the layer capacity and the undo depth are fixed when the
// document is made.
struct DocumentSettings {
    int maxPageWidth = 0;
    int maxPageHeight = 0;
    int maxLayerNum = 0;
    int maxNumUndo = 0;
};

}  // namespace tv
