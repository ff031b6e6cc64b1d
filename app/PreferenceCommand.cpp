/*
 * Runs the preferences dialog on a copy of the four running values and, once it is accepted, puts
 * the results first into the running settings and then into the store.
 */
#include "app/PreferenceCommand.h"

#include "app/CPrefDialog.h"
#include "app/SettingsStore.h"
#include "document/DocumentSettings.h"
#include "document/SettingsTable.h"

namespace tv {

bool RunPreferenceCommand(DocumentSettings& running, SettingsStore& store, Prompter& prompter,
                          QWidget* parent) {
    CPrefDialog dialog(running.maxLayerNum, running.maxNumUndo, running.maxPageWidth,
                       running.maxPageHeight, prompter, parent);
    // Returning here, before the first assignment, is what leaves both the settings and the store
    // untouched on Cancel.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    running.maxLayerNum = dialog.GetMaxLayerNum();
    running.maxNumUndo = dialog.GetMaxNumUndo();
    running.maxPageWidth = dialog.GetMaxPageWidth();
    running.maxPageHeight = dialog.GetMaxPageHeight();
    const struct {
        SettingId setting;
        int value;
    } writes[] = {
        {SettingId::MaxLayerNum, running.maxLayerNum},
        {SettingId::MaxNumUndo, running.maxNumUndo},
        {SettingId::MaxPageWidth, running.maxPageWidth},
        {SettingId::MaxPageHeight, running.maxPageHeight},
    };
    // Keys come from the settings table, the same rows CvellApp::ReadSettings reads at start.
    for (const auto& write : writes) {
        store.WriteInt(Setting(write.setting).key, write.value);
    }
    return true;
}

}  // namespace tv
