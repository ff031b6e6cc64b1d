// A page size that cannot be had: the New that asks for it is refused with the message, the page
// stays as it was and every later command works.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "ShellFixture.h"
#include "support/CaseName.h"

namespace tv {
namespace {

struct UnavailableSize {
    const char* name;
    PageSize size;
};

class UnavailablePageTest : public ShellFixture,
                            public ::testing::WithParamInterface<UnavailableSize> {
protected:
    // Runs what the event loop would run next, a view's deferred deletion included.
    static void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void AskForNewPage(PageSize size) {
        app->GetSettings().maxPageWidth = size.width;
        app->GetSettings().maxPageHeight = size.height;
        Frame().GetAction(kFileNew)->trigger();
        Settle();
    }

    Color LayerPixel(int x, int y) {
        return Doc().GetCanvas().GetLayer(0)->GetPicture()->GetPixel(x, y);
    }
};

TEST_P(UnavailablePageTest, NewKeepsThePageAndEveryLaterCommandWorks) {
    ASSERT_TRUE(StartWithoutGuide());
    Dab(QPoint(100, 100));
    ASSERT_NE(LayerPixel(100, 100), 0u);

    // No: the page is not saved, and stays because the new one cannot be had.
    prompter.QueueAnswer(false);
    AskForNewPage(GetParam().size);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to create undo image."});
    ASSERT_NE(Frame().GetView(), nullptr) << "the view went with the page it could not make";
    EXPECT_TRUE(Frame().GetView()->isVisible());
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{1024, 1024}));
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 1024);
    ASSERT_EQ(Doc().GetCanvas().GetLayerCount(), 1u);
    EXPECT_NE(LayerPixel(100, 100), 0u) << "the page was lost";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    EXPECT_TRUE(Frame().GetAction(kEditUndo)->isEnabled());

    // Painting and undo still work on the page that stayed.
    Dab(QPoint(200, 60));
    EXPECT_NE(LayerPixel(200, 60), 0u);
    Frame().GetAction(kEditUndo)->trigger();
    EXPECT_EQ(LayerPixel(200, 60), 0u);

    // A size that can be had gives a new page, shown and painted on.
    prompter.QueueAnswer(false);
    AskForNewPage(PageSize{300, 200});
    EXPECT_EQ(Doc().GetPageSize(), (PageSize{300, 200}));
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 300);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Doc().GetCanvas().GetLayerCount() == 1; }));
    EXPECT_EQ(Frame().GetView()->GetRenderer().GetComposedPage()->Width(), 300);
    Dab(QPoint(40, 40));
    EXPECT_NE(LayerPixel(40, 40), 0u);
    EXPECT_EQ(Doc().GetCanvas().GetUndoHistory()->GetUndoCount(), 1);

    // Open loads the file into the view, not only into the caption.
    const std::string path = WritePageFile("after.tif");
    prompter.QueueAnswer(false);
    chooser.QueuePath(path);
    Frame().GetAction(kFileOpen)->trigger();
    Settle();
    EXPECT_EQ(Frame().windowTitle(), "after.tif - Tessel Veller 1.0");
    EXPECT_EQ(Frame().GetView()->GetGeometry().pageWidth, 200);
    EXPECT_EQ(Frame().GetView()->GetRenderer().GetComposedPage()->Width(), 200);
    EXPECT_EQ(prompter.Texts().size(), 1u) << "a message came after the refused New";
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnavailablePageTest,
                         ::testing::Values(UnavailableSize{"beyond_any_memory", {999999, 999999}},
                                           UnavailableSize{"beyond_this_machine",
                                                           {200000, 200000}}),
                         CaseName{});

}  // namespace
}  // namespace tv
