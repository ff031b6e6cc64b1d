/*
 * Reads and writes whole numbers through a QSettings object made afresh for each call, so no state
 * is kept between calls.
 */
#include "app/QtSettingsStore.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include "app/AppNames.h"

namespace tv {

namespace {

QString StoreKey(const std::string& key) {
    return QString(kSettingsSection) + "/" + QString::fromStdString(key);
}

}  // namespace

std::optional<long long> QtSettingsStore::ReadInt(const std::string& key) const {
    const QSettings store(kCompanyKey, kDisplayName);
    const QVariant value = store.value(StoreKey(key));
    bool isInteger = false;
    // Text such as "50" converts; a missing key or text that is no number gives nullopt, which
    // lets the caller tell it from a stored 0.
    const long long number = value.toLongLong(&isInteger);
    if (!value.isValid() || !isInteger) {
        return std::nullopt;
    }
    return number;
}

void QtSettingsStore::WriteInt(const std::string& key, int value) {
    QSettings store(kCompanyKey, kDisplayName);
    store.setValue(StoreKey(key), value);
    // Pushes the value to permanent storage before returning.
    store.sync();
}

}  // namespace tv
