// The atomic save as the system sees it: the order of the calls that put the file in place, and
// the temporary files of saves that never finished.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <functional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "SystemCallLog.h"
#include "canvas/Canvas.h"
#include "pagefile/AtomicFile.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

using Texts = std::vector<std::string>;
using Kind = SystemCallLog::Kind;

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Saves the canvas's page, or a few bytes through WriteWhole.
using Save = std::function<bool(const std::string& path)>;

bool SavePage(const std::string& path) {
    ScriptedPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(300, 200, 4, 5);
    EXPECT_TRUE(canvas.AddLayer());
    FillPremultiplied(*canvas.GetLayer(0)->GetPicture(), 3);
    return canvas.SavePage(path, SaveFormat::Layered);
}

bool SaveBytes(const std::string& path) {
    const std::string bytes(5000, 'n');
    std::string reason;
    return AtomicFile::WriteWhole(path, bytes.data(), bytes.size(), reason);
}

struct OrderCase {
    const char* name;
    bool unnamedFiles;
    Save save;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class CommitOrder : public ::testing::TestWithParam<OrderCase> {
protected:
    void TearDown() override { SystemCallLog::RefuseUnnamedFiles(false); }
};

std::size_t Find(const std::vector<SystemCallLog::Call>& calls,
                 const std::function<bool(const SystemCallLog::Call&)>& match) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (match(calls[i])) {
            return i;
        }
    }
    return calls.size();
}

// The file must be whole on disk before its name replaces the old one, and the directory flushed
// after that, or a crash at the wrong moment leaves an empty or lost file under the name.
TEST_P(CommitOrder, WritesFlushesTheFileRenamesThenFlushesTheFolder) {
    TempDir dir;
    const std::string path = dir.File("page.tif");
    WriteBytes(path, {'o', 'l', 'd'});
    SystemCallLog::RefuseUnnamedFiles(!GetParam().unnamedFiles);

    SystemCallLog::Start();
    const bool saved = GetParam().save(path);
    const std::vector<SystemCallLog::Call> calls = SystemCallLog::Stop();
    ASSERT_TRUE(saved);

    const auto size = static_cast<off_t>(ReadBytes(path).size());
    const ino_t file = InodeOf(path);
    const ino_t folder = InodeOf(dir.Path().string());
    const std::size_t synced = Find(calls, [&](const SystemCallLog::Call& call) {
        return call.kind == Kind::SyncFile && call.inode == file;
    });
    const std::size_t renamed = Find(calls, [&](const SystemCallLog::Call& call) {
        return call.kind == Kind::Rename && call.to == path;
    });
    const std::size_t folderSynced = Find(calls, [&](const SystemCallLog::Call& call) {
        return call.kind == Kind::SyncDirectory && call.inode == folder;
    });
    ASSERT_LT(synced, calls.size()) << "the new file was never flushed";
    EXPECT_EQ(calls[synced].size, size) << "bytes were written after the flush";
    ASSERT_LT(renamed, calls.size()) << "nothing was renamed over the target";
    ASSERT_LT(folderSynced, calls.size()) << "the folder was never flushed";
    EXPECT_LT(synced, renamed) << "renamed before the file was on disk";
    EXPECT_LT(renamed, folderSynced) << "the folder was flushed before the rename";
    EXPECT_EQ(dir.Entries(), Texts{"page.tif"});
}

INSTANTIATE_TEST_SUITE_P(Saves, CommitOrder,
                         ::testing::Values(OrderCase{"PageInAnUnnamedFile", true, SavePage},
                                           OrderCase{"PageInANamedFile", false, SavePage},
                                           OrderCase{"BytesInAnUnnamedFile", true, SaveBytes},
                                           OrderCase{"BytesInANamedFile", false, SaveBytes}),
                         CaseName());

// Where the file system has unnamed files, nothing but the target ever has a name in the folder.
TEST(UnnamedTemporary, NoNameIsSeenBeforeTheCommit) {
    TempDir dir;
    const std::string path = dir.File("page.tif");
    AtomicFile file;
    ASSERT_TRUE(file.Begin(path));
    ASSERT_EQ(::write(file.Descriptor(), "new", 3), 3);
    EXPECT_TRUE(dir.Entries().empty());
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.Entries(), Texts{"page.tif"});
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

class NamedTemporary : public ::testing::Test {
protected:
    NamedTemporary() { SystemCallLog::RefuseUnnamedFiles(true); }
    ~NamedTemporary() override { SystemCallLog::RefuseUnnamedFiles(false); }

    // A file as a save killed long ago left it.
    std::string Leftover(const std::string& name) {
        const std::string path = dir.File(name);
        WriteBytes(path, {'h', 'a', 'l', 'f'});
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), past, 0);
        return path;
    }

    TempDir dir;
};

// Without unnamed files a kill leaves the named temporary file behind; the next save in the
// folder removes those of this program that no save holds any more, and nothing else.
TEST_F(NamedTemporary, TheNextSaveRemovesWhatKilledSavesLeft) {
    Leftover(".page.tif.tvsave-Ab3dE9");
    Leftover(".other.png.tvsave-000000");
    const std::string held = Leftover(".held.tif.tvsave-zzzzzz");
    Leftover(".page.tif.Ab3dE9");
    Leftover("notes.tvsave-Ab3dE9");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0) << "a save that is still running holds its file";

    ASSERT_TRUE(SaveBytes(dir.File("page.tif")));
    ::close(holder);

    EXPECT_EQ(dir.Entries(), (Texts{".held.tif.tvsave-zzzzzz", ".page.tif.Ab3dE9",
                                    "notes.tvsave-Ab3dE9", "page.tif"}));
}

TEST_F(NamedTemporary, ASaveUnderWayKeepsItsFileUntilItCommits) {
    const std::string path = dir.File("page.tif");
    AtomicFile first;
    ASSERT_TRUE(first.Begin(path));
    ASSERT_EQ(dir.Entries().size(), 1u);
    // Another save in the same folder runs while the first is writing.
    ASSERT_TRUE(SaveBytes(dir.File("other.tif")));
    ASSERT_EQ(::write(first.Descriptor(), "new", 3), 3);
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(dir.Entries(), (Texts{"other.tif", "page.tif"}));
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

}  // namespace
}  // namespace tv
