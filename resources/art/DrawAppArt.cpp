// Draws the pictures of the guides and the application icon into PNG files, which the build
// compiles in as Qt resources and installs into the desktop's icon theme:
//   bitmap/237.png      the start-up guide: the pen, its two buttons and the mode keys, 406 x 186
//   bitmap/236.png      the custom brush guide: strokes of three brushes and a pen, 150 x 95
//   bitmap/143.png, 144.png  the layer window's select button, OFF and ON, 30 x 30
//   bitmap/150.png, 151.png  its eye button, open and closed, 30 x 25
//   bitmap/225.png      the "New Layer" lettering of an inserted layer's label, 160 x 50
//   icon/128/SIZE.png   the application icon, one file for each size asked for
// Nothing here uses a font, so every machine draws the same pixels.
// Usage: DrawAppArt OUTPUT_DIR SIZE...

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "resources/ResourceIds.h"
#include "resources/art/AppIconArt.h"
#include "resources/art/GuideArt.h"
#include "resources/art/LayerWindowArt.h"

namespace {

bool Save(const QImage& image, const QString& file) {
    return QDir().mkpath(file.section('/', 0, -2)) && image.save(file, "PNG");
}

QString BitmapFile(const QString& dir, int id) {
    return QString("%1/bitmap/%2.png").arg(dir).arg(id);
}

bool SaveLayerWindowArt(const QString& dir) {
    using tv::LayerWindowArt;
    return Save(LayerWindowArt::SelectButton(false), BitmapFile(dir, tv::kLayerOffBitmap)) &&
           Save(LayerWindowArt::SelectButton(true), BitmapFile(dir, tv::kLayerOnBitmap)) &&
           Save(LayerWindowArt::EyeButton(true), BitmapFile(dir, tv::kEyeOpenBitmap)) &&
           Save(LayerWindowArt::EyeButton(false), BitmapFile(dir, tv::kEyeClosedBitmap)) &&
           Save(LayerWindowArt::NewLayerLettering(), BitmapFile(dir, tv::kNewLayerBitmap));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool saved = Save(tv::GuideArt::QuickStartPicture(), BitmapFile(dir, tv::kQuickStartBitmap)) &&
                 Save(tv::GuideArt::BrushGuidePicture(), BitmapFile(dir, tv::kBrushGuideBitmap)) &&
                 SaveLayerWindowArt(dir);
    for (int i = 2; saved && i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        saved = Save(tv::AppIconArt::Draw(size),
                     QString("%1/icon/%2/%3.png").arg(dir).arg(tv::kAppIcon).arg(size));
    }
    if (!saved) {
        std::fprintf(stderr, "%s: cannot write the pictures\n", argv[0]);
        return 1;
    }
    return 0;
}
