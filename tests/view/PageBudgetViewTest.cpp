// The view's page-size pictures come out of the memory budget: a New whose pictures the budget
// cannot grant is refused with the view's message and the page stays; once the budget has room,
// the same New gives the page.

#include <QCoreApplication>

#include "ViewTestFixture.h"
#include "support/FixedMemory.h"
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

}  // namespace
}  // namespace tv
