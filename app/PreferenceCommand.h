#pragma once

class QWidget;

namespace tv {

class Prompter;
class SettingsStore;
struct DocumentSettings;

// The Edit menu's Preference command: the preferences dialog over the running settings, owned
// by parent. On OK the four values replace the running ones and are written through to the
// store at once, in the order layer limit, undo depth, page width, page height; on Cancel
// nothing changes. True on OK.
bool RunPreferenceCommand(DocumentSettings& running, SettingsStore& store, Prompter& prompter,
                          QWidget* parent);

}  // namespace tv
