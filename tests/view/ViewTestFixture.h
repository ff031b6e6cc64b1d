#pragma once

#include <gtest/gtest.h>

#include <QScrollBar>

#include <memory>
#include <vector>

#include "brushes/core/BrushLibrary.h"
#include "document/CvellDoc.h"
#include "raster/Surface.h"
#include "support/QtTestEnvironment.h"
#include "support/RecordingFrameCommands.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "view/CvellView.h"

namespace tv {

// Alpha comes first in MakeColor, so these are all opaque.
constexpr Color kWhite = MakeColor(255, 255, 255, 255);
constexpr Color kGrey = MakeColor(255, 192, 192, 192);
constexpr Color kBlack = MakeColor(255, 0, 0, 0);
constexpr Color kRed = MakeColor(255, 255, 0, 0);
constexpr Color kBlue = MakeColor(255, 0, 0, 255);

struct ViewSetup {
    DocumentSettings settings{120, 80, 10, 30};
    int windowWidth = 300;
    int windowHeight = 200;
};

// A document and its view on the offscreen screen, made the way the application makes them:
// the view first, then the new page, then the first paint when the view is shown.
class ViewTest : public ::testing::Test {
protected:
    void Open(const ViewSetup& setup = ViewSetup{}) {
        settings = setup.settings;
        brushes.CreateBuiltinBrushes();
        doc = std::make_unique<CvellDoc>(settings, prompter, chooser);
        view = std::make_unique<CvellView>(*doc, prompter, brushes, frame);
        // The callback uses view, so it is set once the view exists and before OnNewDocument,
        // whose update then reaches the view.
        doc->SetUpdateViewsCallback([this] { view->OnUpdate(); });
        QObject::connect(view.get(), &CvellView::historyChanged, [this] { ++historySignals; });
        // Sized before it is shown, so the first paint already has the window size asked for.
        view->resize(setup.windowWidth, setup.windowHeight);
        doc->OnNewDocument();
        ASSERT_TRUE(ShowAndWait(view.get()));
        // The pixel readers below dereference this surface without a check and rely on the first
        // paint having made it.
        ASSERT_NE(view->GetRenderer().GetWindowSurface(), nullptr) << "no first paint";
    }

    void TearDown() override {
        // The view was built on *doc, so it has to go first.
        view.reset();
        doc.reset();
    }

    Canvas& GetCanvas() { return doc->GetCanvas(); }
    QWidget* Viewport() { return view->viewport(); }

    Color WindowPixel(int x, int y) const {
        return view->GetRenderer().GetWindowSurface()->GetPixel(x, y);
    }
    // Takes page pixels, while WindowPixel takes window pixels; the two agree only at 100 % with
    // no scroll or offset.
    Color ComposedPixel(int x, int y) const {
        return view->GetRenderer().GetComposedPage()->GetPixel(x, y);
    }

    // Row by row from the top, so pixel (x, y) is at y * width + x.
    std::vector<Color> Pixels(int layer) {
        const Surface& picture = *GetCanvas().GetLayer(layer)->GetPicture();
        std::vector<Color> pixels;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                pixels.push_back(picture.GetPixel(x, y));
            }
        }
        return pixels;
    }

    // Uses whatever mode the view is in. At least one point is needed; a single point gives a
    // press and a release with no drag between.
    void Stroke(std::initializer_list<QPoint> points) {
        auto point = points.begin();
        Press(Viewport(), *point);
        for (++point; point != points.end(); ++point) {
            Drag(Viewport(), *point);
        }
        Release(Viewport(), *(points.end() - 1));
    }

    // Painted behind the view's back, so it is told, as every change of a layer outside a
    // stroke tells it.
    void FillLayer(int layer, Color color, int x, int y, int width, int height) {
        GetCanvas().GetPictureAgent(layer)->FillRectangleI(color, x, y, width, height);
        GetCanvas().SetCompositeStale(true);
    }

    // Declared before doc and view, which are built from these members, so they are destroyed
    // after them.
    DocumentSettings settings;
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    RecordingFrameCommands frame;
    BrushLibrary brushes;
    std::unique_ptr<CvellDoc> doc;
    std::unique_ptr<CvellView> view;
    int historySignals = 0;
};

}  // namespace tv
