/*
 * Checks how adding and removing paths reorders the recent files and what a second list then
 * loads, and how a menu caption is built from an index and a path. The first test is one sequence
 * in which each step starts from the list the previous one left. The captions come from a static
 * function and need no store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsFolder.h"
#include "app/RecentFileList.h"
#include "support/CaseName.h"

namespace tv {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFileList, NewestFirstNoTwiceAtMostFourAndKeptInTheStore) {
    const SettingsFolder settings;
    RecentFileList list;
    list.Load();
    EXPECT_TRUE(list.GetPaths().empty());
    for (const char* path : {"/p/a.tif", "/p/b.tif", "/p/c.tif", "/p/d.tif"}) {
        list.Add(path);
    }
    EXPECT_EQ(list.GetPaths(), (Paths{"/p/d.tif", "/p/c.tif", "/p/b.tif", "/p/a.tif"}));
    list.Add("/p/b.tif");
    EXPECT_EQ(list.GetPaths(), (Paths{"/p/b.tif", "/p/d.tif", "/p/c.tif", "/p/a.tif"}))
        << "a path already there moves to the top";
    list.Add("/p/e.tif");
    EXPECT_EQ(list.GetPaths(), (Paths{"/p/e.tif", "/p/b.tif", "/p/d.tif", "/p/c.tif"}))
        << "the oldest falls off";
    // Index 1 is "/p/b.tif" at this point. Index 7 is past the end and must change nothing.
    list.Remove(1);
    list.Remove(7);

    // Nothing was saved explicitly, so Add and Remove must have updated the store themselves.
    RecentFileList again;
    again.Load();
    EXPECT_EQ(again.GetPaths(), (Paths{"/p/e.tif", "/p/d.tif", "/p/c.tif"}));
}

struct CaptionCase {
    const char* name;
    // Counts from zero, while the caption counts from one.
    int index;
    const char* path;
    const char* caption;
};

class RecentFileCaption : public ::testing::TestWithParam<CaptionCase> {};

// "/home/ann/pictures/2024/sketch.tif" has 34 characters; replacing "/home/ann" with "/..." leaves
// 29, within the limit. A file name too long by itself is kept whole, without folders. Ampersands
// are doubled because a menu takes a single one as an access key mark.
TEST_P(RecentFileCaption, NumbersAndShortensThePath) {
    EXPECT_EQ(RecentFileList::MenuCaption(GetParam().index, GetParam().path), GetParam().caption);
}

// The paths' lengths against the limit of 30 characters matter here.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFileCaption,
    ::testing::Values(CaptionCase{"Short", 0, "/home/ann/a.tif", "&1 /home/ann/a.tif"},
                      CaptionCase{"ExactlyThirty", 1, "/home/ann/pictures/sketch1.tif",
                                  "&2 /home/ann/pictures/sketch1.tif"},
                      CaptionCase{"LeadingFoldersGo", 2, "/home/ann/pictures/2024/sketch.tif",
                                  "&3 /.../pictures/2024/sketch.tif"},
                      CaptionCase{"AllFoldersGo", 3, "/home/ann/a-much-longer-folder-name/x.tif",
                                  "&4 /.../x.tif"},
                      CaptionCase{"OnlyTheName", 0, "/home/an-extremely-long-file-name-here.tif",
                                  "&1 an-extremely-long-file-name-here.tif"},
                      CaptionCase{"AmpersandsShow", 0, "/p/Tom & Jerry.tif",
                                  "&1 /p/Tom && Jerry.tif"}),
    CaseName());

}  // namespace
}  // namespace tv
