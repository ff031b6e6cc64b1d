#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <filesystem>

#include "support/TempDir.h"

namespace tv {

// Points the per-user settings and state at a fresh folder for the life of the object, as a
// temporary XDG_CONFIG_HOME and XDG_STATE_HOME would, so that a test starts from an empty store
// with no page left behind by another test, and reaches no real one.
class SettingsFolder {
public:
    SettingsFolder() : m_oldState(qgetenv("XDG_STATE_HOME")) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.Path().string()));
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString((m_dir.Path() / "state").string()));
    }
    ~SettingsFolder() { qputenv("XDG_STATE_HOME", m_oldState); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    // Where the program's settings file lands in the folder.
    std::filesystem::path SettingsFile() const {
        return m_dir.Path() / "Tessel Veller" / "Tessel Veller 1.0.conf";
    }

private:
    QByteArray m_oldState;
    TempDir m_dir;
};

}  // namespace tv
