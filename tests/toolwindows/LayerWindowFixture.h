#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "resources/ResourceIds.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedPrompter.h"
#include "toolwindows/CLayerDialog.h"
#include "toolwindows/CLayerSelectButton.h"
#include "toolwindows/CLayerVisibleButton.h"
#include "toolwindows/ResourceImages.h"

namespace tv {

struct LayerWindowSetup {
    int layers = 1;
    unsigned capacity = 8;
    unsigned undoDepth = 10;
    // The window's size; 280 high shows four rows.
    int width = 300;
    int height = 280;
};

// A page of small layers whose labels each carry a patch of their own colour, and its layer
// window, shown on the offscreen screen the way the view makes it.
class LayerWindowTest : public ::testing::Test {
protected:
    static constexpr QPoint kPatch{100, 30};

    void Make(const LayerWindowSetup& setup = LayerWindowSetup{}) {
        canvas.Init(32, 24, setup.capacity, setup.undoDepth);
        for (int i = 0; i < setup.layers; ++i) {
            ASSERT_TRUE(canvas.AddLayer());
            MarkLabel(i, PatchColor(i));
        }
        dialog =
            std::make_unique<CLayerDialog>(nullptr, ResourceImages::LoadBitmap(kNewLayerBitmap));
        dialog->resize(setup.width, setup.height);
        dialog->SetCanvas(&canvas);
        ASSERT_TRUE(ShowAndWait(dialog.get()));
    }

    void TearDown() override { dialog.reset(); }

    // Opaque, one colour per layer made here.
    static Color PatchColor(int layer) {
        return MakeColor(255, 40 * layer % 256, 200 - 20 * layer, 90 + 15 * layer);
    }
    void MarkLabel(int layer, Color color) {
        canvas.GetLabelAgent(layer)->FillRectangleI(color, kPatch.x() - 10, kPatch.y() - 10, 20,
                                                    20);
    }
    Color LabelPatch(int layer) const {
        return canvas.GetLayer(layer)->GetLabel()->GetPixel(kPatch.x(), kPatch.y());
    }

    QImage Shown() { return dialog->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    static Color At(const QImage& image, int x, int y) { return image.pixel(x, y); }
    // Where the window shows the label's patch of a row, in client pixels.
    QPoint PatchOnScreen(int row) const {
        return QPoint(40 + kPatch.x(),
                      5 + CLayerDialog::kRowHeight * row + kPatch.y() - dialog->GetScrollPos());
    }

    bool ShowsOn(int row) const {
        return dialog->SelectButton(row)->GetNormalPicture().toImage() ==
               PictureButton::Bitmap(kLayerOnBitmap).toImage();
    }
    bool ShowsOpenEye(int row) const {
        return dialog->VisibleButton(row)->GetNormalPicture().toImage() ==
               PictureButton::Bitmap(kEyeOpenBitmap).toImage();
    }

    ScriptedPrompter prompter;
    Canvas canvas{prompter};
    std::unique_ptr<CLayerDialog> dialog;
};

// An opaque colour seen through a colour of the given alpha drawn over it.
inline Color Over(Color top, Color under) {
    const int a = AlphaOf(top);
    const auto mix = [a](int t, int u) { return (t * a + u * (255 - a) + 127) / 255; };
    return MakeColor(255, mix(RedOf(top), RedOf(under)), mix(GreenOf(top), GreenOf(under)),
                     mix(BlueOf(top), BlueOf(under)));
}

inline ::testing::AssertionResult Near(Color got, Color want, int tolerance = 1) {
    const auto off = [tolerance](int g, int w) { return g - w > tolerance || w - g > tolerance; };
    if (off(AlphaOf(got), AlphaOf(want)) || off(RedOf(got), RedOf(want)) ||
        off(GreenOf(got), GreenOf(want)) || off(BlueOf(got), BlueOf(want))) {
        return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

inline constexpr Color kWhite = MakeColor(255, 255, 255, 255);
inline constexpr Color kBlack = MakeColor(255, 0, 0, 0);
inline constexpr Color kHighlight = MakeColor(150, 255, 255, 50);
inline constexpr Color kWash = MakeColor(100, 250, 250, 170);

}  // namespace tv
