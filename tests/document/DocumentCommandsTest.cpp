/*
 * Drives a CvellDoc through its New, Open, Save, Save As and page-growth commands, with scripted
 * dialogs in the user's place, and checks the canvas, title, path, modified flag and files that
 * result. A test queues its answers and paths first, runs the command, and then reads what the
 * prompter and the chooser recorded. Written files are looked at either as raw bytes, for their
 * format, or through LoadedPage, whose canvas is separate from the document under test. The
 * fixtures build on DocumentCommandsTest and share its small page, its counters and its temporary
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "canvas/UndoRecord.h"
#include "document/CvellDoc.h"
#include "document/FileDialogs.h"
#include "raster/Surface.h"
#include "support/FileBytes.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/StoredLayerCount.h"
#include "support/TempDir.h"

namespace tv {
namespace {

constexpr Color kRed = MakeColor(255, 255, 0, 0);
constexpr Color kBlue = MakeColor(255, 0, 0, 255);
constexpr Color kWhite = MakeColor(255, 255, 255, 255);
// Compared word for word with the recorded questions, so a new wording in the document has to be
// followed here.
constexpr const char* kSaveFirst = "Save current file first?";
constexpr const char* kMerge = "Layered images will be merged. Continue save file?";

// A buffer shorter than the magic is no match. The size check has to come first, because the loop
// indexes the buffer with no bound of its own.
bool StartsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<int> magic) {
    if (bytes.size() < magic.size()) {
        return false;
    }
    std::size_t i = 0;
    for (int byte : magic) {
        if (bytes[i++] != byte) {
            return false;
        }
    }
    return true;
}

// The first two letters give the byte order, and the number 42 follows in that order: low byte
// first after II, high byte first after MM. Either form counts.
bool IsTiff(const std::vector<std::uint8_t>& bytes) {
    return StartsWith(bytes, {'I', 'I', 42, 0}) || StartsWith(bytes, {'M', 'M', 0, 42});
}
// The start-of-image marker FF D8 and the FF that begins the next marker.
bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
    return StartsWith(bytes, {0xFF, 0xD8, 0xFF});
}
bool IsPng(const std::vector<std::uint8_t>& bytes) {
    return StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
}

// A page read back by a canvas of its own, to see what a file holds.
class LoadedPage {
public:
    // The 1 x 1 page is only a starting state. Whether the file could be read is kept in loaded,
    // which a test asserts before it looks at pixels.
    explicit LoadedPage(const std::string& path) : canvas(prompter) {
        canvas.Init(1, 1, 10, 0);
        loaded = canvas.LoadPage(path);
    }
    // Needs a successful load and an existing layer, since the layer is used straight away. It
    // reads the layer's picture, not its label.
    Color Pixel(int layer, int x, int y) const {
        return canvas.GetLayer(layer)->GetPicture()->GetPixel(x, y);
    }

    // Declared before canvas, which takes it in its constructor: members are built in this order
    // and destroyed in reverse.
    ScriptedPrompter prompter;
    Canvas canvas;
    bool loaded = false;
};

class DocumentCommandsTest : public ::testing::Test {
protected:
    // The callbacks are set in the body, when the counters are already initialised. A test that
    // wants the count of one command alone sets the counter to zero just before it.
    DocumentCommandsTest() : doc(settings, prompter, chooser) {
        doc.SetTitleCallback([this] { ++titleChanges; });
        doc.SetUpdateViewsCallback([this] { ++viewUpdates; });
    }

    // What the view does for a stroke: paint on the active layer and mark the page modified.
    void PaintMark(Color color, int x, int y) {
        Canvas& canvas = doc.GetCanvas();
        // A new document has no layers, so the first mark adds one and later marks reuse it. A
        // failed ASSERT_TRUE returns from this helper only; the test body goes on.
        if (canvas.GetLayerCount() == 0) {
            ASSERT_TRUE(canvas.AddLayer());
        }
        // The mark is 4 x 4 pixels from its corner: one at 10, 10 fills 10 to 13 on both axes,
        // which is why the tests probe 11, 11.
        canvas.GetActivePictureAgent()->FillRectangleI(color, x, y, 4, 4);
        doc.SetModifiedFlag(true);
    }

    // A page of 64 x 48 with 5 layers and 10 undo steps; the sides differ, so swapped ones would
    // show. The document sees later changes to these fields, which the New test relies on.
    DocumentSettings settings{64, 48, 5, 10};
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    TempDir dir;
    // Has to follow settings, prompter and chooser, which its constructor takes, so that they
    // exist before it and outlive it.
    CvellDoc doc;
    int titleChanges = 0;
    int viewUpdates = 0;
};

TEST_F(DocumentCommandsTest, ConstructionTakesTheSettingsAndStartsUnmodified) {
    const Canvas& canvas = doc.GetCanvas();
    EXPECT_EQ(doc.GetPageSize(), (PageSize{64, 48}));
    EXPECT_EQ(canvas.GetPageWidth(), 64u);
    EXPECT_EQ(canvas.GetPageHeight(), 48u);
    EXPECT_EQ(canvas.GetCapacity(), 5u);
    // An assertion, because the next line dereferences the history.
    ASSERT_NE(canvas.GetUndoHistory(), nullptr);
    EXPECT_EQ(canvas.GetUndoHistory()->GetCapacity(), 10);
    EXPECT_EQ(canvas.GetLayerCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

// Settings nobody has changed are the first start's: a 1024 x 1024 page of up to 100 layers and
// 30 undo steps.
TEST(DocumentSettingsTest, UntouchedSettingsMakeTheFirstStartsPage) {
    const DocumentSettings settings;
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
    const CvellDoc doc(settings, prompter, chooser);
    const Canvas& canvas = doc.GetCanvas();
    EXPECT_EQ(canvas.GetPageWidth(), 1024u);
    EXPECT_EQ(canvas.GetPageHeight(), 1024u);
    EXPECT_EQ(canvas.GetCapacity(), 100u);
    ASSERT_NE(canvas.GetUndoHistory(), nullptr);
    EXPECT_EQ(canvas.GetUndoHistory()->GetCapacity(), 30);
}

// New reads the page sides from the settings again, but the capacities stay as they were at
// construction: with 9 layers and 2 undo steps now in the settings, the canvas still reports 5 and
// 10.
TEST_F(DocumentCommandsTest, NewTakesTheCurrentPageSizeButKeepsCapacities) {
    PaintMark(kRed, 1, 1);
    settings.maxPageWidth = 100;
    settings.maxPageHeight = 20;
    settings.maxLayerNum = 9;
    settings.maxNumUndo = 2;
    ASSERT_TRUE(doc.OnNewDocument());

    const Canvas& canvas = doc.GetCanvas();
    EXPECT_EQ(doc.GetPageSize(), (PageSize{100, 20}));
    EXPECT_EQ(canvas.GetPageWidth(), 100u);
    EXPECT_EQ(canvas.GetPageHeight(), 20u);
    EXPECT_EQ(canvas.GetCapacity(), 5u);
    EXPECT_EQ(canvas.GetUndoHistory()->GetCapacity(), 10);
    EXPECT_EQ(canvas.GetLayerCount(), 0u);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.GetCurrentFilePath().empty());
    EXPECT_FALSE(doc.IsModified());
    // The counter was not reset, so this also shows that the mark before New asked for no update.
    EXPECT_EQ(viewUpdates, 1);
}

// With no current path, Save goes through the Save As dialog. A flat file is only an export: the
// document does not adopt its path or title, and the page still counts as unsaved.
TEST_F(DocumentCommandsTest, SaveOfANewPageAsPngExportsFlatAndStaysUntitledAndModified) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    const std::string path = dir.File("flat.png");
    chooser.QueuePath(path);
    prompter.QueueAnswer(true);

    doc.OnFileSave();

    ASSERT_EQ(chooser.Offered().size(), 1u);
    EXPECT_EQ(chooser.Offered()[0].mode, FileDialogMode::Save);
    EXPECT_STREQ(chooser.Offered()[0].filter, kSaveAsDialog.filter);
    // The dialog suggests tif, yet the queued path ends in png, and it is the path that decides
    // the format.
    EXPECT_STREQ(chooser.Offered()[0].defaultExtension, "tif");
    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kMerge});
    ASSERT_TRUE(IsPng(ReadBytes(path)));
    LoadedPage page(path);
    ASSERT_TRUE(page.loaded);
    EXPECT_EQ(page.Pixel(0, 11, 11), kRed);
    EXPECT_EQ(page.Pixel(0, 30, 30), kWhite) << "flattened over white";
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetCurrentFilePath().empty());
}

// The merge question comes before the file is created, so a No leaves nothing at the path.
TEST_F(DocumentCommandsTest, ExportAnsweredNoWritesNothing) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    const std::string path = dir.File("flat.bmp");
    chooser.QueuePath(path);
    prompter.QueueAnswer(false);

    doc.OnFileSaveAs();

    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kMerge});
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(doc.IsModified());
}

// TIF in capitals is a layered spelling, so no merge question comes. The document adopts the path,
// and the later Save goes straight to it.
TEST_F(DocumentCommandsTest, LayeredSaveAsBecomesTheFileThatSaveWritesWithoutADialog) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    const std::string path = dir.File("page.TIF");
    chooser.QueuePath(path);

    doc.OnFileSaveAs();

    EXPECT_TRUE(prompter.Questions().empty());
    ASSERT_TRUE(IsTiff(ReadBytes(path)));
    EXPECT_EQ(doc.GetCurrentFilePath(), path);
    // Save As shows the whole path as the title, whereas opening a file shows only its name.
    EXPECT_EQ(doc.GetTitle(), path);
    EXPECT_FALSE(doc.IsModified());

    PaintMark(kBlue, 30, 30);
    EXPECT_TRUE(doc.IsModified());
    doc.OnFileSave();

    EXPECT_EQ(chooser.Offered().size(), 1u) << "Save asked for a file again";
    EXPECT_FALSE(doc.IsModified());
    LoadedPage page(path);
    ASSERT_TRUE(page.loaded);
    EXPECT_EQ(page.Pixel(0, 11, 11), kRed);
    EXPECT_EQ(page.Pixel(0, 31, 31), kBlue);
    EXPECT_EQ(page.Pixel(0, 50, 5), 0u) << "a layered file keeps transparency";
}

// Tif is neither of the known spellings, so the page takes the flat route: the merge question is
// asked, JPEG data is written and the path is not adopted.
TEST_F(DocumentCommandsTest, MixedCaseTifWritesJpegDataUnderThatName) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    const std::string path = dir.File("page.Tif");
    chooser.QueuePath(path);
    prompter.QueueAnswer(true);

    doc.OnFileSaveAs();

    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kMerge});
    EXPECT_TRUE(IsJpeg(ReadBytes(path)));
    EXPECT_TRUE(doc.GetCurrentFilePath().empty());
    EXPECT_TRUE(doc.IsModified());
}

// The folder does not exist, so the write fails after a layered path was chosen. Only the path is
// taken over; title and modified flag change on success alone. The WriteFailed case further down
// depends on this.
TEST_F(DocumentCommandsTest, FailedLayeredSaveKeepsThePathForTheNextSave) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    const std::string path = dir.File("missing-folder/page.tif");
    chooser.QueuePath(path);

    doc.OnFileSaveAs();

    EXPECT_FALSE(prompter.Texts().empty()) << "the failure was not told";
    EXPECT_EQ(doc.GetCurrentFilePath(), path);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentCommandsTest, CancelledSaveAsChangesNothing) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    // Starting the document may already have changed the title, so counting begins here.
    titleChanges = 0;
    chooser.QueueCancel();

    doc.OnFileSave();

    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(titleChanges, 0);
}

// No skips the save altogether: the chooser is not offered, and the painted layer is gone.
TEST_F(DocumentCommandsTest, NewOnAModifiedPageAnsweredNoDiscardsItAtOnce) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    prompter.QueueAnswer(false);

    doc.OnFileNew();

    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kSaveFirst});
    EXPECT_TRUE(chooser.Offered().empty());
    EXPECT_EQ(doc.GetCanvas().GetLayerCount(), 0u);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
}

// Yes on an untitled page leads to Save As, and the page is cleared only after the write. The mark
// must therefore be found in the file, as the document has no layers left.
TEST_F(DocumentCommandsTest, NewGoesOnOnceTheOfferedSaveIsMade) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    const std::string path = dir.File("kept.tif");
    prompter.QueueAnswer(true);
    chooser.QueuePath(path);

    doc.OnFileNew();

    LoadedPage page(path);
    ASSERT_TRUE(page.loaded);
    EXPECT_EQ(page.Pixel(0, 11, 11), kRed);
    EXPECT_EQ(doc.GetCanvas().GetLayerCount(), 0u);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
}

// The question depends on the modified flag, which OnNewDocument leaves clear.
TEST_F(DocumentCommandsTest, NewOnAnUnmodifiedPageAsksNothing) {
    doc.OnNewDocument();
    doc.OnFileNew();
    EXPECT_TRUE(prompter.Questions().empty());
}

struct GrowCase {
    const char* label;
    // A pointer to member, called on the fixture's document as (doc.*command)().
    void (CvellDoc::*command)();
    const char* question;
    // Pixels added to each side. One of the two is 0, so the tests also check that the other side
    // stays as it was.
    int addedWidth;
    int addedHeight;
};

const GrowCase kGrowCases[] = {
    {"Width", &CvellDoc::OnIncreasePageWidth, "Increase Page Width?", 300, 0},
    {"Height", &CvellDoc::OnIncreasePageHeight, "Increase Page Height?", 0, 300},
};

// Runs each of its tests once for every row of kGrowCases.
class GrowCommandTest : public DocumentCommandsTest,
                        public ::testing::WithParamInterface<GrowCase> {
protected:
    // A stroke in the history, so that growth can be seen to leave it alone.
    void PushStroke() {
        // The record is only counted and never undone in these tests, so its pointers can stay
        // null. Ownership passes to the canvas.
        auto record = std::make_unique<UndoRecord>();
        record->Set(UndoKind::PaintStep,
                    UndoContent{0, 10, 10, nullptr, nullptr, nullptr, nullptr, true});
        doc.GetCanvas().PushUndo(std::move(record));
    }
};

TEST_P(GrowCommandTest, AnsweredNoChangesNothing) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    viewUpdates = 0;
    prompter.QueueAnswer(false);

    (doc.*GetParam().command)();

    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{GetParam().question});
    EXPECT_EQ(doc.GetPageSize(), (PageSize{64, 48}));
    // The layer's own surface is checked too, since the document's page size is a separate value.
    EXPECT_EQ(doc.GetCanvas().GetLayer(0)->GetPicture()->Width(), 64);
    EXPECT_EQ(viewUpdates, 0);
}

TEST_P(GrowCommandTest, AnsweredYesGrowsByExactly300KeepingContentHistoryAndFlag) {
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    // Clears the flag that the mark set; otherwise the check at the end could not show that
    // growing leaves it alone.
    doc.SetModifiedFlag(false);
    PushStroke();
    viewUpdates = 0;
    prompter.QueueAnswer(true);

    (doc.*GetParam().command)();

    // For Width this is 364 x 48, for Height 64 x 348.
    const PageSize grown{64 + GetParam().addedWidth, 48 + GetParam().addedHeight};
    EXPECT_EQ(doc.GetPageSize(), grown);
    const Surface& picture = *doc.GetCanvas().GetLayer(0)->GetPicture();
    EXPECT_EQ(picture.Width(), grown.width);
    EXPECT_EQ(picture.Height(), grown.height);
    EXPECT_EQ(picture.GetPixel(11, 11), kRed);
    // The far corner, 363, 47 or 63, 347, lies in the added strip, which has to be transparent.
    EXPECT_EQ(picture.GetPixel(grown.width - 1, grown.height - 1), 0u);
    // Still the one pushed stroke: growing neither adds an undo step nor clears the history.
    EXPECT_EQ(doc.GetCanvas().GetUndoHistory()->GetUndoCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(viewUpdates, 1);
}

// The label becomes the end of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, GrowCommandTest, ::testing::ValuesIn(kGrowCases),
                         [](const auto& test) { return std::string(test.param.label); });

// Adds a file that the document under test did not write itself, for the tests that open one.
class OpenDocumentTest : public DocumentCommandsTest {
protected:
    // A layered file of two layers, 80 x 60, written by a document of its own.
    std::string WriteTwoLayerFile() {
        // The size differs from the fixture's 64 x 48, so a test can tell whether the opened
        // file's size was taken.
        DocumentSettings otherSettings{80, 60, 5, 10};
        ScriptedPrompter otherPrompter;
        ScriptedFileChooser otherChooser;
        CvellDoc other(otherSettings, otherPrompter, otherChooser);
        other.OnNewDocument();
        Canvas& canvas = other.GetCanvas();
        // Expectations, because GoogleTest's ASSERT macros can be used only in functions that
        // return void.
        EXPECT_TRUE(canvas.AddLayer());
        EXPECT_TRUE(canvas.AddLayer());
        // The mark covers 70 to 74 by 50 to 54, wholly outside a 64 x 48 page. Finding it proves
        // that both the second layer and the larger size were loaded.
        canvas.GetPictureAgent(1)->FillRectangleI(kBlue, 70, 50, 5, 5);
        const std::string path = dir.File("two.tif");
        EXPECT_TRUE(other.OnSaveDocument(path));
        return path;
    }
};

TEST_F(OpenDocumentTest, OpenMakesTheFileCurrentTitledWithItsName) {
    const std::string path = WriteTwoLayerFile();
    doc.OnNewDocument();
    PaintMark(kRed, 1, 1);
    viewUpdates = 0;
    // The painted page is modified, so opening asks first; No gives it up without a save.
    prompter.QueueAnswer(false);

    ASSERT_EQ(doc.OpenDocumentFile(path), OpenResult::Opened);

    EXPECT_EQ(prompter.Questions(), std::vector<std::string>{kSaveFirst});
    EXPECT_EQ(doc.GetTitle(), "two.tif");
    EXPECT_EQ(doc.GetCurrentFilePath(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPageSize(), (PageSize{80, 60}));
    EXPECT_EQ(doc.GetCanvas().GetLayerCount(), 2u);
    EXPECT_EQ(doc.GetCanvas().GetLayer(1)->GetPicture()->GetPixel(72, 52), kBlue);
    EXPECT_EQ(viewUpdates, 1);

    // After opening, layer 0 is the active one, so the mark is looked for there once the file has
    // been saved and read back.
    PaintMark(kRed, 20, 20);
    doc.OnFileSave();
    EXPECT_TRUE(chooser.Offered().empty()) << "Save after Open must write the opened file";
    LoadedPage page(path);
    ASSERT_TRUE(page.loaded);
    EXPECT_EQ(page.Pixel(0, 21, 21), kRed);
}

// What cannot be opened as a file leaves the page as it was. A named pipe that nobody writes to
// once made the open wait for ever; the alarm ends the test should it wait again.
TEST_F(OpenDocumentTest, WhatCannotBeOpenedLeavesThePageAsItWas) {
    const std::string pipe = dir.File("pipe.tif");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        // The missing file and the directory bring the system's own error texts; the pipe is
        // turned away with the program's wording.
        const char* reason;
    } cases[] = {
        {"missing file", dir.File("absent.tif"), "No such file or directory"},
        {"named pipe", pipe, "not a regular file"},
        {"directory", dir.Path().string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        // Forgets the previous round's records, so that the texts and problems checked below
        // belong to this case alone.
        prompter.Forget();
        doc.OnNewDocument();
        PaintMark(kRed, 1, 1);
        // The user agrees to lose the page, yet it must survive: opening has to fail before the
        // old page is given up.
        prompter.QueueAnswer(false);

        ::alarm(10);
        // An expectation, not an assertion: returning from here would leave the alarm pending for
        // the tests that follow.
        EXPECT_EQ(doc.OpenDocumentFile(c.path), OpenResult::Failed) << c.name;
        ::alarm(0);

        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Failed to open document."}) << c.name;
        ASSERT_EQ(prompter.FileProblems().size(), 1u) << c.name;
        EXPECT_EQ(prompter.FileProblems()[0].reason, c.reason) << c.name;
        EXPECT_EQ(doc.GetCanvas().GetLayerCount(), 1u) << c.name;
        EXPECT_EQ(doc.GetCanvas().GetLayer(0)->GetPicture()->GetPixel(2, 2), kRed) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
        EXPECT_EQ(doc.GetTitle(), "Untitled") << c.name;
    }
}

// A failed load has replaced the page, so the file the document had must not be written with it:
// once a Save over the old file wrote a blank page there.
TEST_F(OpenDocumentTest, AnUndecodableFileLeavesAnUntitledPageThatSaveDoesNotWriteOverTheOldFile) {
    const std::string saved = dir.File("saved.tif");
    doc.OnNewDocument();
    PaintMark(kRed, 1, 1);
    chooser.QueuePath(saved);
    // This also clears the modified flag, so opening the next file asks no question and no answer
    // is queued.
    ASSERT_TRUE(doc.OnFileSaveAs());
    const std::vector<std::uint8_t> savedBytes = ReadBytes(saved);
    const std::string garbage = dir.File("garbage.tif");
    // The file exists and has a layered extension, so it is the decoding that fails. Unlike the
    // cases above, that happens after the page has been replaced.
    WriteBytes(garbage, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    viewUpdates = 0;

    EXPECT_EQ(doc.OpenDocumentFile(garbage), OpenResult::Failed);

    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Unable to open file"});
    EXPECT_TRUE(doc.GetCurrentFilePath().empty());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(doc.GetCanvas().GetLayerCount(), 1u) << "the load leaves one empty layer";
    EXPECT_EQ(doc.GetPageSize(), (PageSize{64, 48}));
    EXPECT_EQ(viewUpdates, 1) << "the views still show the old page";

    // With its path gone, Save has to fall back to the dialog. That raises the offers from one to
    // two, and the cancel ends the save without a write.
    chooser.QueueCancel();
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(chooser.Offered().size(), 2u) << "Save did not ask for a name";
    EXPECT_EQ(ReadBytes(saved), savedBytes) << "the old file was written over";
}

// A file that claims more layers than it holds loads in part, at its own size; the document
// and the views must take that size, not keep the one of the page before.
TEST_F(OpenDocumentTest, APartlyLoadedFileGivesItsSizeToTheDocumentAndTheViews) {
    const std::string path = WriteTwoLayerFile();
    // Two layers are stored and five are now claimed, which is still within the document's
    // capacity of 5.
    ASSERT_TRUE(SetStoredLayerCount(path, 5));
    doc.OnNewDocument();
    viewUpdates = 0;

    // Reported as a failure although part of the page was loaded and is kept.
    EXPECT_EQ(doc.OpenDocumentFile(path), OpenResult::Failed);

    const Canvas& canvas = doc.GetCanvas();
    EXPECT_EQ(canvas.GetPageWidth(), 80u);
    EXPECT_EQ(canvas.GetPageHeight(), 60u);
    EXPECT_EQ(doc.GetPageSize(), (PageSize{80, 60}));
    EXPECT_EQ(viewUpdates, 1);
    // At least two, as the load may leave more layers than it filled; the assertion also guards
    // the access to layer 1.
    ASSERT_GE(canvas.GetLayerCount(), 2u);
    EXPECT_EQ(canvas.GetLayer(1)->GetPicture()->GetPixel(72, 52), kBlue)
        << "the layers that were read are kept";
    // The incomplete page must not be tied to the file, or the next Save would write it over the
    // file's contents.
    EXPECT_TRUE(doc.GetCurrentFilePath().empty());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

// How a save the user asked for at "Save current file first?" can come to nothing.
struct UnmadeSave {
    const char* name;
    // Called when the page is painted and before the command runs. It is a plain function pointer,
    // so the lambdas cannot capture and are handed all they need.
    void (*arrange)(ScriptedPrompter& prompter, ScriptedFileChooser& chooser, CvellDoc& doc,
                    const TempDir& dir);
};

const UnmadeSave kUnmadeSaves[] = {
    {"SaveAsCancelled",
     [](ScriptedPrompter& prompter, ScriptedFileChooser& chooser, CvellDoc&, const TempDir&) {
         prompter.QueueAnswer(true);
         chooser.QueueCancel();
     }},
    {"MergeRefused",
     [](ScriptedPrompter& prompter, ScriptedFileChooser& chooser, CvellDoc&, const TempDir& dir) {
         // The first answer goes to the save question, the second to the merge question that the
         // png path brings.
         prompter.QueueAnswer(true);
         chooser.QueuePath(dir.File("flat.png"));
         prompter.QueueAnswer(false);
     }},
    {"WriteFailed",
     [](ScriptedPrompter& prompter, ScriptedFileChooser& chooser, CvellDoc& doc,
        const TempDir& dir) {
         // A Save As that failed leaves its path for the next Save, which fails again.
         chooser.QueuePath(dir.File("missing-folder/page.tif"));
         doc.OnFileSaveAs();
         prompter.QueueAnswer(true);
     }},
};

// The commands that discard the page after the question.
struct DiscardingCommand {
    const char* name;
    // Returns whether the command reported being stopped. New gives true in any case, so its
    // outcome shows only in the page checks; Open must give Kept, not Failed.
    bool (*run)(CvellDoc& doc, const std::string& otherFile);
};

const DiscardingCommand kDiscardingCommands[] = {
    {"New",
     [](CvellDoc& doc, const std::string&) {
         doc.OnFileNew();
         return true;
     }},
    {"Open",
     [](CvellDoc& doc, const std::string& otherFile) {
         return doc.OpenDocumentFile(otherFile) == OpenResult::Kept;
     }},
};

// GoogleTest finds this by argument-dependent lookup through the tuple's element types, so it has
// to stay in their namespace. Failures then name the case in words.
void PrintTo(const std::tuple<UnmadeSave, DiscardingCommand>& c, std::ostream* out) {
    *out << std::get<0>(c).name << " then " << std::get<1>(c).name;
}

class UnmadeSaveTest
    : public OpenDocumentTest,
      public ::testing::WithParamInterface<std::tuple<UnmadeSave, DiscardingCommand>> {};

TEST_P(UnmadeSaveTest, StopsTheCommandAndKeepsThePage) {
    const auto& [save, command] = GetParam();
    // Written for every case, though only the Open command uses it.
    const std::string otherFile = WriteTwoLayerFile();
    doc.OnNewDocument();
    PaintMark(kRed, 10, 10);
    save.arrange(prompter, chooser, doc, dir);
    viewUpdates = 0;

    EXPECT_TRUE(command.run(doc, otherFile));

    ASSERT_FALSE(prompter.Questions().empty());
    // Refusing the merge records a second question, so only the first is compared.
    EXPECT_EQ(prompter.Questions().front(), kSaveFirst);
    const Canvas& canvas = doc.GetCanvas();
    ASSERT_EQ(canvas.GetLayerCount(), 1u);
    EXPECT_EQ(canvas.GetLayer(0)->GetPicture()->GetPixel(11, 11), kRed);
    EXPECT_EQ(doc.GetPageSize(), (PageSize{64, 48}));
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(viewUpdates, 0);
}

// Three ways to fail and two commands make six tests, named by joining both names, as in
// MergeRefusedOpen.
INSTANTIATE_TEST_SUITE_P(Cases, UnmadeSaveTest,
                         ::testing::Combine(::testing::ValuesIn(kUnmadeSaves),
                                            ::testing::ValuesIn(kDiscardingCommands)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    std::get<1>(test.param).name;
                         });

}  // namespace
}  // namespace tv
