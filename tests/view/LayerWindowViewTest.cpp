// The layer window as the view owns it: made hidden by the first paint and again for every new
// layer set, shown by the palette's Layer Window button, and kept in step with undo and redo of
// every layer step, checked against the canvas, the composed page and the window's own pixels.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ViewTestFixture.h"
#include "resources/ResourceIds.h"
#include "support/CaseName.h"
#include "support/ModalDriver.h"
#include "toolwindows/CLayerDialog.h"
#include "toolwindows/CLayerRenameDialog.h"
#include "toolwindows/CLayerSelectButton.h"
#include "toolwindows/CLayerVisibleButton.h"
#include "toolwindows/ResourceImages.h"
#include "view/CFileEditMenuDialog.h"
#include "view/CvellQuickMenu.h"
#include "view/QuickMenuButton.h"

namespace tv {
namespace {

constexpr Color kWash = MakeColor(100, 250, 250, 170);
constexpr QPoint kPatch(100, 30);
constexpr int kSquares = 3;

Color Over(Color top, Color under) {
    const int a = AlphaOf(top);
    const auto mix = [a](int t, int u) { return (t * a + u * (255 - a) + 127) / 255; };
    return MakeColor(255, mix(RedOf(top), RedOf(under)), mix(GreenOf(top), GreenOf(under)),
                     mix(BlueOf(top), BlueOf(under)));
}

bool Near(Color got, Color want) {
    const auto close = [](int g, int w) { return g - w <= 1 && w - g <= 1; };
    return close(RedOf(got), RedOf(want)) && close(GreenOf(got), GreenOf(want)) &&
           close(BlueOf(got), BlueOf(want));
}

// What the page holds, layer by layer: the colour of the patch on its label, the colour of its
// own square in the picture, and whether it is shown; and which layer is active.
struct PageLayers {
    std::vector<Color> labels;
    std::vector<Color> pictures;
    std::vector<bool> visible;
    int active = 0;
    bool operator==(const PageLayers&) const = default;
};

class LayerWindowViewTest : public ViewTest {
protected:
    CLayerDialog& Window() { return *view->GetLayerDialog(); }

    // Three layers, each with a patch on its label and a square of its colour at its own place.
    void OpenThreeLayers() {
        Open();
        Window().resize(300, 4 * CLayerDialog::kRowHeight);
        Window().OnInsertLayer();
        Window().OnInsertLayer();
        for (int i = 0; i < 3; ++i) {
            const Color color = MakeColor(255, 60 * i + 40, 200 - 50 * i, 30 * i);
            GetCanvas().GetLabelAgent(i)->FillRectangleI(color, kPatch.x() - 8, kPatch.y() - 8, 16,
                                                         16);
            FillLayer(i, color, Square(i).x() - 2, Square(i).y() - 2, 6, 6);
        }
        Window().RefreshLayers();
    }

    static QPoint Square(int spot) { return QPoint(12 + 20 * spot, 12); }
    // The colour of the one square a layer's picture holds, or 0 when it holds none.
    static Color SquareOf(const Surface& picture) {
        for (int spot = 0; spot < kSquares; ++spot) {
            if (const Color color = picture.GetPixel(Square(spot).x(), Square(spot).y())) {
                return color;
            }
        }
        return 0;
    }

    PageLayers Page() {
        PageLayers page;
        Canvas& canvas = GetCanvas();
        for (int i = 0; i < static_cast<int>(canvas.GetLayerCount()); ++i) {
            page.labels.push_back(canvas.GetLayer(i)->GetLabel()->GetPixel(kPatch.x(), kPatch.y()));
            page.pictures.push_back(SquareOf(*canvas.GetLayer(i)->GetPicture()));
            page.visible.push_back(canvas.GetLayer(i)->IsVisible());
        }
        page.active = canvas.GetActiveLayerIndex();
        return page;
    }

    bool ShowsOn(int row) {
        return Window().SelectButton(row)->GetNormalPicture().toImage() ==
               PictureButton::Bitmap(kLayerOnBitmap).toImage();
    }
    bool ShowsOpenEye(int row) {
        return Window().VisibleButton(row)->GetNormalPicture().toImage() ==
               PictureButton::Bitmap(kEyeOpenBitmap).toImage();
    }

    // The window's rows, buttons and pixels say what the canvas holds, and the view's composed
    // page shows every visible layer's square.
    void ExpectWindowShows(const PageLayers& page) {
        ASSERT_EQ(Window().RowCount(), static_cast<int>(page.labels.size()));
        const QImage shown = Window().grab().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < Window().RowCount(); ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            EXPECT_EQ(ShowsOn(row), row == page.active);
            EXPECT_EQ(ShowsOpenEye(row), page.visible[row]);
            const int y = 5 + CLayerDialog::kRowHeight * row + kPatch.y() - Window().GetScrollPos();
            const Color label = page.labels[row];
            EXPECT_TRUE(Near(shown.pixel(40 + kPatch.x(), y),
                             row == page.active ? label : Over(kWash, label)));
        }
        // The squares are opaque, so each spot shows the front-most shown layer painted there.
        Canvas& canvas = GetCanvas();
        for (int spot = 0; spot < kSquares; ++spot) {
            Color want = kWhite;
            for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
                const Color color =
                    canvas.GetLayer(i)->GetPicture()->GetPixel(Square(spot).x(), Square(spot).y());
                if (canvas.GetLayer(i)->IsVisible() && color != 0) {
                    want = color;
                }
            }
            EXPECT_EQ(ComposedPixel(Square(spot).x(), Square(spot).y()), want) << "spot " << spot;
        }
    }
};

TEST_F(LayerWindowViewTest, TheFirstPaintMakesItHiddenAndThePalettesButtonShowsIt) {
    Open();
    ASSERT_NE(view->GetLayerDialog(), nullptr);
    EXPECT_FALSE(Window().isVisible());
    ASSERT_EQ(Window().RowCount(), 1);
    EXPECT_TRUE(ShowsOn(0));
    // The first layer's label is the "Layer" picture at (0, 5).
    const auto layerLabel = ResourceImages::LoadBitmap(kLayerLabelBitmap);
    EXPECT_EQ(GetCanvas().GetLayer(0)->GetLabel()->GetPixel(40, 30), layerLabel->GetPixel(40, 25));

    EXPECT_TRUE(CvellView::HasAction(ActionLayerWindow));
    QTest::mouseClick(view->GetQuickMenu()->GetButton(ActionLayerWindow), Qt::LeftButton);
    EXPECT_TRUE(Window().isVisible());

    // A command of the window is an edit: the page is modified and Undo becomes possible.
    doc->SetModifiedFlag(false);
    Window().OnInsertLayer();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(view->GetFileEditMenu()->GetButton(ActionUndo)->isEnabled());
    const auto lettering = ResourceImages::LoadBitmap(kNewLayerBitmap);
    const Surface& label = *GetCanvas().GetLayer(1)->GetLabel();
    for (int y = 0; y < lettering->Height(); ++y) {
        for (int x = 0; x < lettering->Width(); ++x) {
            ASSERT_EQ(label.GetPixel(5 + x, 5 + y), lettering->GetPixel(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(LayerWindowViewTest, ClearAllAndNewGiveAFreshHiddenWindowOfOneRow) {
    const struct {
        const char* name;
        int action;
        // Clear All asks to go on; New asks whether to save first.
        bool answer;
    } cases[] = {{"ClearAll", ActionClearAll, true}, {"New", ActionNewFile, false}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->DoAction(ActionLayerWindow);
        Window().OnInsertLayer();
        ASSERT_EQ(Window().RowCount(), 2);
        QPointer<CLayerDialog> old = view->GetLayerDialog();
        prompter.QueueAnswer(c.answer);
        view->DoAction(c.action);
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        EXPECT_TRUE(old.isNull());
        ASSERT_NE(view->GetLayerDialog(), nullptr);
        EXPECT_FALSE(Window().isVisible());
        EXPECT_EQ(Window().RowCount(), 1);
        EXPECT_EQ(GetCanvas().GetLayerCount(), 1u);
        EXPECT_FALSE(GetCanvas().IsLayerWindowStale());
    }
}

TEST_F(LayerWindowViewTest, InsertStopsAtTheCapacityThePageWasMadeWithAfterANewLimitIsStored) {
    ViewSetup setup;
    setup.settings.maxLayerNum = 3;
    Open(setup);
    // As the preferences store a new limit: it counts from the next start, not the next page.
    settings.maxLayerNum = 6;
    prompter.QueueAnswer(false);
    view->DoAction(ActionNewFile);
    view->viewport()->repaint();
    Window().OnInsertLayer();
    Window().OnInsertLayer();
    ASSERT_EQ(GetCanvas().GetLayerCount(), 3u);
    prompter.Forget();
    Window().OnInsertLayer();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Can't insert layer. Maximum reached."});
    EXPECT_EQ(GetCanvas().GetLayerCount(), 3u);
    EXPECT_EQ(Window().RowCount(), 3);
}

struct LayerStepCase {
    const char* name;
    // The layer made active before the edit.
    int active;
    std::function<void(CLayerDialog&)> edit;
};

void PrintTo(const LayerStepCase& step, std::ostream* out) { *out << step.name; }

class LayerStepTest : public LayerWindowViewTest,
                      public ::testing::WithParamInterface<LayerStepCase> {};

TEST_P(LayerStepTest, UndoAndRedoBringBackBothPagesAndTheWindowFollows) {
    OpenThreeLayers();
    // A hidden layer, so that the eyes have something to follow.
    QTest::mouseClick(Window().VisibleButton(1), Qt::LeftButton);
    Window().SelectLayerRow(GetParam().active);
    const PageLayers before = Page();
    ExpectWindowShows(before);

    GetParam().edit(Window());
    const PageLayers after = Page();
    ASSERT_NE(after, before) << "the edit changed nothing";
    ExpectWindowShows(after);

    view->DoAction(ActionUndo);
    EXPECT_EQ(Page(), before);
    ExpectWindowShows(before);
    view->DoAction(ActionRedo);
    EXPECT_EQ(Page(), after);
    ExpectWindowShows(after);
    view->DoAction(ActionUndo);
    EXPECT_EQ(Page(), before);
    ExpectWindowShows(before);
}

void ClearLabel(CLayerDialog& window) {
    ModalDriver driver;
    driver.Queue([](QDialog& pad) {
        QTest::mouseClick(static_cast<CLayerRenameDialog&>(pad).GetClearButton(), Qt::LeftButton);
        pad.accept();
    });
    window.OnRenameLayer();
}

// Undoing an insert selects the layer at the removed index or the last one, so the insert is
// made with the last layer active to give the same page back.
INSTANTIATE_TEST_SUITE_P(
    EveryLayerKind, LayerStepTest,
    ::testing::Values(LayerStepCase{"Insert", 2, &CLayerDialog::OnInsertLayer},
                      LayerStepCase{"DeleteTheFrontLayer", 0, &CLayerDialog::OnDeleteLayer},
                      LayerStepCase{"DeleteTheBackLayer", 2, &CLayerDialog::OnDeleteLayer},
                      LayerStepCase{"MoveDown", 0, &CLayerDialog::OnMoveLayerDown},
                      LayerStepCase{"MoveTheHiddenLayerUp", 1, &CLayerDialog::OnMoveLayerUp},
                      LayerStepCase{"MoveUp", 2, &CLayerDialog::OnMoveLayerUp},
                      LayerStepCase{"Rename", 2, ClearLabel}),
    CaseName());

TEST_F(LayerWindowViewTest, TheDeletedFrontLayerOfThreeComesBackAtTheFront) {
    OpenThreeLayers();
    const PageLayers before = Page();
    Layer* third = GetCanvas().GetLayer(2);
    Window().SelectLayerRow(0);
    Window().OnDeleteLayer();
    ASSERT_EQ(GetCanvas().GetLayerCount(), 2u);
    EXPECT_EQ(GetCanvas().GetLayer(1), third);
    view->DoAction(ActionUndo);
    ASSERT_EQ(GetCanvas().GetLayerCount(), 3u);
    EXPECT_EQ(Page().labels[0], before.labels[0]);
    EXPECT_EQ(Page().pictures[0], before.pictures[0]);
    EXPECT_EQ(GetCanvas().GetLayer(2), third);
    EXPECT_EQ(GetCanvas().GetActiveLayerIndex(), 0);
    EXPECT_TRUE(ShowsOn(0));
    EXPECT_FALSE(ShowsOn(2));
}

TEST_F(LayerWindowViewTest, AHiddenLayerDeletedComesBackHiddenWithAClosedEye) {
    OpenThreeLayers();
    QTest::mouseClick(Window().VisibleButton(1), Qt::LeftButton);
    Window().SelectLayerRow(1);
    const PageLayers before = Page();
    Window().OnDeleteLayer();
    view->DoAction(ActionUndo);
    EXPECT_EQ(Page(), before);
    ExpectWindowShows(before);
}

}  // namespace
}  // namespace tv
