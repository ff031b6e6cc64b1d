/*
 * Makes saves fail in different ways and checks that each failure leaves the folder as it was. The
 * tests share one pattern: put an older file at the path, block the save by a size limit, a
 * permission, a missing folder or the kind of target, then compare the result, the messages, the
 * bytes on disk and the folder's entries. The prompter collects messages across saves, so loops
 * that expect a single message call Forget before each one. The last test is the successful
 * counterpart, a save through a link.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "FileTestSupport.h"
#include "canvas/Canvas.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompter.h"

namespace tv {
namespace {

using Texts = std::vector<std::string>;

// The general message. A layered save cut short by the size limit may instead report one of the
// two narrower texts listed in the first test.
constexpr const char* kUnableToSave = "Unable to save file.";

// Gives every test a canvas of three filled layers and a temporary folder that starts without
// files, so the expected entries are just the names a test creates itself.
class SaveFailureTest : public ::testing::Test {
protected:
    SaveFailureTest() : canvas(prompter) {
        canvas.Init(256, 256, 8, 5);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(canvas.AddLayer());
            FillPremultiplied(*canvas.GetLayer(i)->GetPicture(), 31 + i);
        }
    }

    // An older file at the path, which a failed save must leave as it was.
    std::string OldFile(const std::string& name) {
        // WriteBytes truncates, so a loop can call this again with the same name and start each
        // round from the same eight bytes.
        const std::string path = dir.File(name);
        WriteBytes(path, old);
        return path;
    }

    TempDir dir;
    const std::vector<unsigned char> old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    // Declared before the canvas, because members are built in declaration order and the canvas
    // constructor is handed this prompter.
    ScriptedPrompter prompter;
    Canvas canvas;
};

TEST_F(SaveFailureTest, FailingPartWayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string probe = dir.File("probe.tif");
    ASSERT_TRUE(canvas.SavePage(probe, SaveFormat::Layered));
    // The size of a complete save gives the limits below. For 1,000,000 bytes they would be 100,
    // 250,000, 500,000, 900,000 and 999,900, from the first bytes to just before the end.
    const auto whole = static_cast<rlim_t>(ReadBytes(probe).size());
    // The probe has to go, or the check of the folder's entries would find it beside page.tif.
    ASSERT_EQ(std::remove(probe.c_str()), 0);
    const std::set<std::string> allowed = {kUnableToSave, "Save image failed.",
                                           "Save label failed."};
    std::set<std::string> seen;
    // rlim_t is unsigned, so the last limit needs a complete file of more than 100 bytes; a
    // smaller one would wrap round to a huge limit.
    for (const rlim_t limit : {rlim_t{100}, whole / 4, whole / 2, whole * 9 / 10, whole - 100}) {
        const std::string path = OldFile("page.tif");
        prompter.Forget();
        bool saved = true;
        {
            // The guard lives only in this block. The checks, and whatever the test framework
            // writes to a file, run without the limit.
            FileSizeLimit guard(limit);
            saved = canvas.SavePage(path, SaveFormat::Layered);
        }
        EXPECT_FALSE(saved) << limit;
        // This has to stop the test when it fails, because the next lines read the first message.
        ASSERT_EQ(prompter.Texts().size(), 1u) << limit;
        EXPECT_EQ(allowed.count(prompter.Texts()[0]), 1u) << prompter.Texts()[0];
        seen.insert(prompter.Texts()[0]);
        EXPECT_EQ(ReadBytes(path), old) << limit;
        EXPECT_EQ(dir.Entries(), Texts{"page.tif"}) << limit;
    }
    // Over all the limits, both an image failure and the general failure must have come up. The
    // label message is allowed but not required.
    EXPECT_EQ(seen.count("Save image failed."), 1u);
    EXPECT_EQ(seen.count(kUnableToSave), 1u);
}

TEST_F(SaveFailureTest, FailedFirstSaveLeavesNoFile) {
    bool saved = true;
    {
        // With no older file at the path, neither a part of the new file nor a temporary one may
        // remain.
        FileSizeLimit guard(1000);
        saved = canvas.SavePage(dir.File("new.tif"), SaveFormat::Layered);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompter.Texts(), Texts{kUnableToSave});
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveFailureTest, FailedFlatExportKeepsTheOldFile) {
    for (const SaveFormat format :
         {SaveFormat::FlatJpeg, SaveFormat::FlatBmp, SaveFormat::FlatPng}) {
        // The name has no extension, so the format comes from the argument alone.
        const std::string path = OldFile("flat");
        prompter.Forget();
        bool saved = true;
        {
            FileSizeLimit guard(100);
            saved = canvas.SavePage(path, format);
        }
        EXPECT_FALSE(saved) << static_cast<int>(format);
        EXPECT_EQ(prompter.Texts(), Texts{kUnableToSave}) << static_cast<int>(format);
        EXPECT_EQ(ReadBytes(path), old) << static_cast<int>(format);
        EXPECT_EQ(dir.Entries(), Texts{"flat"}) << static_cast<int>(format);
    }
}

TEST_F(SaveFailureTest, PageWithoutLayersCannotBeSaved) {
    canvas.Reset();
    // No limit or permission is in the way here: the save is expected to fail because of the state
    // of the canvas after Reset.
    const std::string path = OldFile("page.tif");
    EXPECT_FALSE(canvas.SavePage(path, SaveFormat::Layered));
    EXPECT_EQ(prompter.Texts(), Texts{kUnableToSave});
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir.Entries(), Texts{"page.tif"});
}

TEST_F(SaveFailureTest, MissingDirectoryFailsTheSave) {
    EXPECT_FALSE(canvas.SavePage(dir.File("missing/page.tif"), SaveFormat::Layered));
    EXPECT_FALSE(canvas.SavePage(dir.File("missing/page.png"), SaveFormat::FlatPng));
    // There is no Forget between the two saves, so the list also shows that each failure reports
    // exactly once.
    EXPECT_EQ(prompter.Texts(), (Texts{kUnableToSave, kUnableToSave}));
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveFailureTest, ReadOnlyDirectoryKeepsTheOldFile) {
    const std::string path = OldFile("page.tif");
    // The file itself is writable by all, which leaves the folder's mode as the one obstacle. The
    // folder is closed only after the file exists, since creating it needs write permission there.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    // Root is not held back by permission bits, so the save runs as an ordinary user. The lambda
    // checks the message itself and returns text: empty for the expected refusal, otherwise what
    // went wrong.
    const std::string failure = OrdinaryUser::Run([&] {
        if (canvas.SavePage(path, SaveFormat::Layered)) {
            return std::string("saved");
        }
        return prompter.Texts() == Texts{kUnableToSave} ? std::string()
                                                        : std::string("wrong message");
    });
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir.Entries(), Texts{"page.tif"});
}

// A save renamed its file over whatever the target was: a read-only page file in a writable
// folder was replaced with success reported, a named pipe became a regular file. Each is refused
// with the save's message, in every format, and stays as it was.
TEST_F(SaveFailureTest, ATargetThatMayNotBeReplacedIsRefusedAndKept) {
    const std::string readOnly = OldFile("read-only.tif");
    // Renaming over a file needs write permission on the folder only, so the system would let a
    // read-only file be replaced. The refusal must come from the saving code.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string pipe = dir.File("pipe.tif");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const std::string link = dir.File("link.tif");
    // The link's text is relative and resolves from the link's own folder, so it leads to the
    // pipe.
    ASSERT_EQ(::symlink("pipe.tif", link.c_str()), 0);
    OrdinaryUser::OpenDirectory(dir.Path().string());
    for (const std::string& target : {readOnly, pipe, link}) {
        for (const SaveFormat format : {SaveFormat::Layered, SaveFormat::FlatPng}) {
            struct stat before {};
            // lstat describes the link itself, where stat would follow it to the pipe.
            ASSERT_EQ(::lstat(target.c_str(), &before), 0);
            const std::string failure = OrdinaryUser::Run([&] {
                prompter.Forget();
                if (canvas.SavePage(target, format)) {
                    return std::string("saved");
                }
                return prompter.Texts() == Texts{kUnableToSave} ? std::string()
                                                                : std::string("wrong message");
            });
            EXPECT_EQ(failure, "") << target << " " << static_cast<int>(format);
            struct stat after {};
            ASSERT_EQ(::lstat(target.c_str(), &after), 0);
            // A file renamed over the path would bring its own inode, even if its mode were the
            // same.
            EXPECT_EQ(after.st_ino, before.st_ino) << target << " was replaced";
            // st_mode holds the file type as well as the permissions, so a pipe turned into a
            // regular file shows here.
            EXPECT_EQ(after.st_mode, before.st_mode) << target;
        }
    }
    // Only the regular file is read back: opening a pipe for reading would wait for a writer.
    EXPECT_EQ(ReadBytes(readOnly), old);
    EXPECT_EQ(dir.Entries(), (Texts{"link.tif", "pipe.tif", "read-only.tif"}));
}

// Saving through a symbolic link replaces the file it points to and keeps the link.
TEST_F(SaveFailureTest, SavingThroughALinkReplacesItsTarget) {
    const std::string target = OldFile("real.tif");
    const std::string link = dir.File("link.tif");
    ASSERT_EQ(::symlink("real.tif", link.c_str()), 0);
    ASSERT_TRUE(canvas.SavePage(link, SaveFormat::Layered));
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // Read through the target's own name, this shows that the new page went into the file behind
    // the link.
    EXPECT_NE(ReadBytes(target), old);
    EXPECT_EQ(dir.Entries(), (Texts{"link.tif", "real.tif"}));
}

}  // namespace
}  // namespace tv
