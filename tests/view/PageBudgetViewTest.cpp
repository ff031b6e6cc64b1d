// The view's page-size pictures come out of the memory budget: a New whose pictures the budget
// cannot grant is refused with the view's message and the page stays; once the budget has room,
// the same New gives the page. They are zeroed memory, backed only where the view writes them: a
// tall page opened from a few bytes costs the view what the window shows of it.

#include <QCoreApplication>

#include <string>

#include "ViewTestFixture.h"
#include "support/FixedMemory.h"
#include "support/ResidentPages.h"
#include "view/PageMemory.h"

namespace tv {
namespace {

constexpr std::uint64_t kPicture = std::uint64_t{1024} * 1024 * 4;
constexpr std::uint64_t kPageRoom =
    PageMemory::kPagePictures * kPicture + PageMemory::kHeadroomBytes;

TEST_F(ViewTest, ANewPageIsShownOnlyWhenTheBudgetGrantsItsPictures) {
    Open();
    settings.maxPageWidth = 1024;
    settings.maxPageHeight = 1024;
    {
        const FixedMemory memory(kPageRoom - kPicture);
        EXPECT_FALSE(doc->OnNewDocument());
        QCoreApplication::processEvents();
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to create undo image."});
        EXPECT_EQ(doc->GetPageSize(), (PageSize{120, 80}));
        EXPECT_EQ(view->GetRenderer().GetComposedPage()->Width(), 120);
    }
    {
        const FixedMemory memory(kPageRoom);
        EXPECT_TRUE(doc->OnNewDocument());
        QCoreApplication::processEvents();
        EXPECT_EQ(prompter.Texts().size(), 1u) << "a message came with the page that fits";
        EXPECT_EQ(doc->GetPageSize(), (PageSize{1024, 1024}));
        ASSERT_NE(view->GetRenderer().GetComposedPage(), nullptr);
        EXPECT_EQ(view->GetRenderer().GetComposedPage()->Width(), 1024);
    }
}

TEST_F(ViewTest, ATallPageIsComposedOnlyWhereTheWindowShowsIt) {
    constexpr int kWidth = 7;
    constexpr int kHeight = 16777221;
    constexpr std::uint64_t kTallPicture = std::uint64_t{kWidth} * kHeight * 4;
    Open();
    // The view's pictures, the layer's and the decoded one.
    const FixedMemory memory((PageMemory::kPagePictures + 1) * kTallPicture +
                             PageMemory::kHeadroomBytes + (std::uint64_t{16} << 20));
    ASSERT_TRUE(
        doc->OnOpenDocument(std::string(TV_FILE_FINDINGS_DIR) + "/rle8-tall-7x16777221.bmp"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.Texts().empty()) << prompter.Texts().front();
    const Surface* composed = view->GetRenderer().GetComposedPage();
    ASSERT_NE(composed, nullptr);
    ASSERT_EQ(composed->Height(), kHeight);
    EXPECT_EQ(ComposedPixel(0, 0), kWhite);
    // The window is far less than a thousand pixels tall.
    EXPECT_EQ(ResidentPagesOutside(*composed, Rect{0, 0, kWidth, 1000}), 0)
        << "the view wrote its composed page beyond what the window shows";
}

}  // namespace
}  // namespace tv
