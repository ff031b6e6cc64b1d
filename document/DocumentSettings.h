#pragma once

#include "document/SettingsTable.h"

namespace tv {

// The settings a document is made from, at first the table's defaults. The page size is read
// again at every New, so a changed size applies from the next New; the layer capacity and the
// undo depth are fixed when the document is made.
struct DocumentSettings {
    int maxPageWidth = Setting(SettingId::MaxPageWidth).defaultValue;
    int maxPageHeight = Setting(SettingId::MaxPageHeight).defaultValue;
    int maxLayerNum = Setting(SettingId::MaxLayerNum).defaultValue;
    int maxNumUndo = Setting(SettingId::MaxNumUndo).defaultValue;
};

}  // namespace tv
