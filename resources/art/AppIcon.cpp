/*
 * Gathers the PNG files of the icon's resource folder into one QIcon, which stays null if none are
 * found.
 */
#include "resources/art/AppIcon.h"

#include <QDir>
#include <QString>

#include "resources/ResourceIds.h"
#include "resources/ResourcePaths.h"

namespace tv {

QIcon AppIcon::Load() {
    const QDir sizes(QString::fromStdString(IconResourceDir(kAppIcon)));
    QIcon icon;
    for (const QString& file : sizes.entryList({"*.png"}, QDir::Files)) {
        icon.addFile(sizes.filePath(file));
    }
    return icon;
}

}  // namespace tv
