#pragma once

#include <QSettings>
#include <QString>

#include <filesystem>

#include "support/TempDir.h"

namespace tv {

// Points the per-user settings at a fresh folder for the life of the object, as a temporary
// XDG_CONFIG_HOME would, so that a test starts from an empty store and reaches no real one.
class SettingsFolder {
public:
    SettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.Path().string()));
    }

    // Where the program's settings file lands in the folder.
    std::filesystem::path SettingsFile() const {
        return m_dir.Path() / "Tessel Veller" / "Tessel Veller 1.0.conf";
    }

private:
    TempDir m_dir;
};

}  // namespace tv
