/*
 * Checks how the ten custom brush slots are loaded from and saved to a file, down to single bytes
 * and through failures of the file system. Tables of SlotValues serve both ways: FillSlot puts
 * them into a library, ExpectSlots compares them after a load, and CanonicalFile turns them into
 * the bytes a save has to produce. Each test has its own TempDir and reads messages from a
 * ScriptedPrompter. The usual course is to place a file, load or save, then compare result,
 * messages, slots, bytes and the folder's entries.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "brushes/core/BrushLibrary.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace tv {
namespace {

constexpr const char* kCorrupt = "Custom brush file is corrupt.\nReload file.";
// Also given by a load: one that must leave the file alone, or that cannot write the free slots,
// says that the brushes cannot be saved.
constexpr const char* kCantSave = "Can't save custom brush";

using Slots = std::array<SlotValues, 10>;

Slots FreeSlots() {
    Slots slots;
    for (SlotValues& slot : slots) {
        // A default SlotValues has kind 0, which is not free; only EmptySlot, stored as 6, is.
        slot.kind = EmptySlot;
    }
    return slots;
}

SlotValues SampleSlot(int slot) {
    // The name, the first and the fifth parameter depend on the slot, so a record that lands in
    // the wrong place shows. Slot 3 gives Brush 3 with 4, 1, 100, 100, 103, 10; each such record
    // takes 36 bytes.
    return {"Brush " + std::to_string(slot), Pencil, {slot + 1, 1, 100, 100, 100 + slot, 10}};
}

// Ten sample slots, and the same slots as a file would bring them back once freed.
Slots SampleSlots() {
    Slots slots;
    for (int slot = 0; slot < 10; ++slot) {
        slots[slot] = SampleSlot(slot);
    }
    return slots;
}

void ExpectSlot(const CvellBrush& brush, const SlotValues& want, int slot) {
    EXPECT_EQ(brush.GetName(), want.name) << "slot " << slot;
    EXPECT_EQ(brush.GetKind(), want.kind) << "slot " << slot;
    for (int index = 0; index < kBrushParamCount; ++index) {
        EXPECT_EQ(brush.GetParam(index), want.params[index])
            << "slot " << slot << " parameter " << index;
    }
}

void ExpectSlots(const BrushLibrary& library, const Slots& want) {
    for (int slot = 0; slot < kCustomBrushCount; ++slot) {
        ExpectSlot(library.GetCustomBrush(slot), want[slot], slot);
    }
}

void FillSlot(CvellBrush& brush, const SlotValues& values) {
    brush.SetParams(values.params);
    brush.SetName(values.name);
    brush.SetKind(values.kind);
}

class LibraryFile : public testing::Test {
protected:
    LibraryFile() { m_library.SetCustomBrushFileName(m_path); }

    BrushLoadResult Load() { return m_library.LoadCustomBrushes(m_prompter); }

    // Declaration order matters: m_path is initialised from m_dir, and the constructor body needs
    // both m_path and m_library.
    TempDir m_dir;
    std::string m_path = m_dir.File("customBrush.vel");
    BrushLibrary m_library;
    ScriptedPrompter m_prompter;
};

TEST(FirstRun, CreatesThe324ByteFileInTheCurrentDirectoryAndKeepsItsAbsolutePath) {
    TempDir dir;
    TempDir elsewhere;
    BrushLibrary library;
    ScriptedPrompter prompter;
    {
        // No file name is set, so the library settles on customBrush.vel in the current directory,
        // which is dir only inside this block.
        ScopedCurrentDir inDir(dir.Path());
        EXPECT_EQ(library.LoadCustomBrushes(prompter), BrushLoadResult::Created);
    }
    EXPECT_TRUE(prompter.Texts().empty());
    const std::string path = dir.File("customBrush.vel");
    EXPECT_EQ(library.GetCustomBrushFileName(), path);

    // Spelled out by hand rather than taken from CanonicalFile: 16 bytes of class description, a
    // 29-byte record, then nine times a 2-byte reference and a record, 16 + 29 + 9 * 31 = 324.
    ArchiveBytes expected = ArchiveBytes().Word(0xFFFF).Word(0).Word(0x0A).Text("CvellBrush");
    const ArchiveBytes freeRecord = ArchiveBytes().Byte(0).Dword(6).Repeat(0, 24);
    expected.Append(freeRecord);
    for (int slot = 1; slot < 10; ++slot) {
        expected.Byte(0x01).Byte(0x80).Append(freeRecord);
    }
    ASSERT_EQ(expected.Size(), 324u);
    EXPECT_EQ(ReadBytes(path), expected.Data());
    ExpectSlots(library, FreeSlots());

    // The exit save goes to the file found at start-up, wherever the current directory is now.
    ScopedCurrentDir moved(elsewhere.Path());
    FillSlot(library.GetCustomBrush(0), {"Custom Brush", Pen, {20, 20, 70, 10, 150, 100}});
    EXPECT_TRUE(library.SaveCustomBrushes(prompter));
    EXPECT_TRUE(elsewhere.Entries().empty());
    Slots saved = FreeSlots();
    saved[0] = {"Custom Brush", Pen, {20, 20, 70, 10, 150, 100}};
    EXPECT_EQ(ReadBytes(path), CanonicalFile(saved).Data());
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(LibraryFile, AllTenSlotsSurviveASaveAndALoad) {
    // The names sit at the edges of the length forms: 254 is the longest that fits the one-byte
    // length, 255 needs the 16-bit one and 70000, above 65535, the 32-bit one. Kinds the program
    // does not know, negative numbers and the ends of int have to come back unchanged, as do the
    // name and parameters of a free slot.
    const Slots slots = {{
        {"", Eraser, {0, 0, 0, 0, 0, 0}},
        {"Custom Brush", Pen, {20, 20, 70, 10, 150, 100}},
        {std::string(254, 'a'), SoftBrush, {80, 1, 200, 100, 255, 1}},
        {std::string(255, 'b'), WaterColor, {1, 1, 1, 1, 1, 1}},
        {std::string(70000, 'c'), EasternBrush, {-1, -2, -3, -4, -5, -6}},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x96\x8C", Pencil, {3, 1, 100, 100, 100, 10}},
        {"free but named", EmptySlot, {10, 5, 100, 50, 20, 20}},
        {"kind seven", 7, {INT_MAX, INT_MIN, 0, 0, 0, 0}},
        {"negative kind", -1, {1, 2, 3, 4, 5, 6}},
        {"tab\there", INT_MIN, {9, 9, 9, 9, 9, 9}},
    }};
    for (int slot = 0; slot < 10; ++slot) {
        FillSlot(m_library.GetCustomBrush(slot), slots[slot]);
    }
    ASSERT_TRUE(m_library.SaveCustomBrushes(m_prompter));

    BrushLibrary loaded;
    loaded.SetCustomBrushFileName(m_path);
    EXPECT_EQ(loaded.LoadCustomBrushes(m_prompter), BrushLoadResult::Loaded);
    EXPECT_TRUE(m_prompter.Texts().empty());
    ExpectSlots(loaded, slots);
    // The library file alone: the save left no temporary file behind.
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"customBrush.vel"});
}

TEST_F(LibraryFile, DeletedBrushIsSavedWithKindSixAndComesBackFree) {
    FillSlot(m_library.GetCustomBrush(3), {"Custom Brush", Pen, {20, 20, 70, 10, 150, 100}});
    // Deleting a brush changes only its kind; the name and parameters stay in the slot and in the
    // file.
    m_library.GetCustomBrush(3).SetKind(EmptySlot);
    ASSERT_TRUE(m_library.SaveCustomBrushes(m_prompter));

    // The library was never loaded, so its other slots are still as constructed: kind 0, no name,
    // zero parameters, just like a default SlotValues. FreeSlots, with kind 6, would not match
    // here.
    Slots want;
    want[3] = {"Custom Brush", EmptySlot, {20, 20, 70, 10, 150, 100}};
    EXPECT_EQ(ReadBytes(m_path), CanonicalFile(want).Data());

    BrushLibrary loaded;
    loaded.SetCustomBrushFileName(m_path);
    EXPECT_EQ(loaded.LoadCustomBrushes(m_prompter), BrushLoadResult::Loaded);
    ExpectSlots(loaded, want);
}

struct GoodFileCase {
    const char* name;
    // bytes is the file to load, slots what a load has to make of it and what the next save
    // writes.
    ArchiveBytes bytes;
    Slots slots;
};

ArchiveBytes ClassBeforeEveryObject(const Slots& slots) {
    ArchiveBytes file;
    for (const SlotValues& slot : slots) {
        file.ClassDescription().ShortRecord(slot.name, slot.kind, slot.params);
    }
    return file;
}

// A second class description takes index 3 (after the first description and the first
// object), and later objects may refer to either description.
ArchiveBytes ReferencesToBothDescriptions(const Slots& slots) {
    // Descriptions and objects share one count from 1: description 1, object 2, description 3,
    // object 4. A class reference is 0x8000 plus the index, so from slot 2 on even slots use
    // 0x8003 and odd ones 0x8001.
    ArchiveBytes file;
    file.ClassDescription().ShortRecord(slots[0].name, slots[0].kind, slots[0].params);
    file.ClassDescription().ShortRecord(slots[1].name, slots[1].kind, slots[1].params);
    for (int slot = 2; slot < 10; ++slot) {
        file.Word(slot % 2 == 0 ? 0x8003 : 0x8001)
            .ShortRecord(slots[slot].name, slots[slot].kind, slots[slot].params);
    }
    return file;
}

ArchiveBytes WithExtraBytes(const Slots& slots) {
    ArchiveBytes file = CanonicalFile(slots);
    // The reader has to stop after the tenth object. The FF FF in the tail looks like the start of
    // another class description and must not be taken for one.
    file.Text("trailing junk").Word(0xFFFF).Repeat(0xAB, 100);
    return file;
}

// Slot 4 holds a name stored in 16-bit characters, as another build of the program may write.
ArchiveBytes WithWideName() {
    const Slots slots = SampleSlots();
    ArchiveBytes file;
    for (int slot = 0; slot < 10; ++slot) {
        if (slot == 0) {
            file.ClassDescription();
        } else {
            file.ClassReference();
        }
        if (slot == 4) {
            // FF and then 0xFFFE announce 16-bit characters; the length follows anew as a count of
            // characters, 6 for Pinsel, so 12 bytes of text come after it.
            file.Byte(0xFF).Word(0xFFFE).Byte(6).Utf16(u"Pinsel");
            file.Dword(Pencil);
            for (const std::int32_t value : slots[slot].params) {
                file.Dword(static_cast<std::uint32_t>(value));
            }
        } else {
            file.ShortRecord(slots[slot].name, slots[slot].kind, slots[slot].params);
        }
    }
    return file;
}

Slots SampleSlotsWithWideName() {
    Slots slots = SampleSlots();
    slots[4].name = "Pinsel";
    return slots;
}

// GoogleTest finds this through the type's namespace and prints the case name in a failure, in
// place of a dump of the bytes.
void PrintTo(const GoodFileCase& c, std::ostream* os) { *os << c.name; }

class GoodFile : public LibraryFile, public testing::WithParamInterface<GoodFileCase> {};

// Each form loads without a message, and the next save writes the program's own layout: one
// class description, then references, no extra bytes, every name in 8-bit characters.
TEST_P(GoodFile, LoadsAndSavesInTheProgramsLayout) {
    WriteBytes(m_path, GetParam().bytes.Data());
    EXPECT_EQ(Load(), BrushLoadResult::Loaded);
    EXPECT_TRUE(m_prompter.Texts().empty());
    ExpectSlots(m_library, GetParam().slots);
    EXPECT_EQ(ReadBytes(m_path), GetParam().bytes.Data()) << "loading must not write";

    ASSERT_TRUE(m_library.SaveCustomBrushes(m_prompter));
    EXPECT_EQ(ReadBytes(m_path), CanonicalFile(GetParam().slots).Data());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GoodFile,
    testing::Values(GoodFileCase{"canonical", CanonicalFile(SampleSlots()), SampleSlots()},
                    GoodFileCase{"first_run", CanonicalFile(FreeSlots()), FreeSlots()},
                    GoodFileCase{"class_before_every_object", ClassBeforeEveryObject(SampleSlots()),
                                 SampleSlots()},
                    GoodFileCase{"references_to_both_descriptions",
                                 ReferencesToBothDescriptions(SampleSlots()), SampleSlots()},
                    GoodFileCase{"extra_bytes_after_tenth", WithExtraBytes(SampleSlots()),
                                 SampleSlots()},
                    GoodFileCase{"wide_name", WithWideName(), SampleSlotsWithWideName()}),
    CaseName());

struct DamagedCase {
    const char* name;
    ArchiveBytes bytes;
    // How many slots were read whole before the damage.
    int slotsRead;
};

// The first count sample slots in the program's layout.
ArchiveBytes SampleHead(int count) {
    return CanonicalFile(SampleSlots(), static_cast<std::size_t>(count));
}

ArchiveBytes SampleHeadThen(int count, const ArchiveBytes& rest) {
    return SampleHead(count).Append(rest);
}

// slotsRead follows from where the break is: a bad tag after SampleHead(5) leaves five whole
// records, while a break in the first description leaves none.
std::vector<DamagedCase> DamagedCases() {
    const ArchiveBytes full = SampleHead(10);
    // The fifth object starts at 16 + 4 * 36 + 3 * 2 = 166. The cut 14 bytes further on is past
    // its 2-byte reference, the length byte, the 7 characters of Brush 4 and the 4-byte kind, so
    // all its parameters are missing.
    const std::size_t fourRead = SampleHead(4).Size();
    // The class is index 1 and the objects follow from 2. After two objects 0x8002 therefore names
    // an object, not a class, and after three, which reach index 4, 0x8005 names nothing yet. The
    // huge name lengths have to be refused although only a few bytes follow them. The wide name of
    // 3 characters needs 6 bytes and gets 5.
    return {
        {"empty_file", ArchiveBytes(), 0},
        {"nine_objects", SampleHead(9), 9},
        {"ends_inside_fifth_record", full.Head(fourRead + 2 + 12), 4},
        {"ends_inside_last_parameter", full.Head(full.Size() - 1), 9},
        {"ends_inside_class_name", ArchiveBytes().Word(0xFFFF).Word(0).Word(10).Text("Cvell"), 0},
        {"ends_inside_tag", ArchiveBytes().Byte(0xFF), 0},
        {"other_class_name",
         ArchiveBytes().Word(0xFFFF).Word(0).Word(10).Text("CvellBrusX").ShortRecord("x", 1, {}),
         0},
        {"class_name_of_64_characters",
         ArchiveBytes().Word(0xFFFF).Word(0).Word(64).Repeat('C', 64).ShortRecord("x", 1, {}), 0},
        {"class_name_length_65000",
         ArchiveBytes().Word(0xFFFF).Word(0).Word(65000).Text("CvellBrush"), 0},
        {"schema_1",
         ArchiveBytes().Word(0xFFFF).Word(1).Word(10).Text("CvellBrush").ShortRecord("x", 1, {}),
         0},
        {"second_description_schema_1",
         SampleHeadThen(1, ArchiveBytes().Word(0xFFFF).Word(1).Word(10).Text("CvellBrush")), 1},
        {"first_object_by_reference", ArchiveBytes().Word(0x8001).ShortRecord("x", 1, {}), 0},
        {"reference_to_an_object", SampleHeadThen(2, ArchiveBytes().Word(0x8002)), 2},
        {"reference_to_index_not_read", SampleHeadThen(3, ArchiveBytes().Word(0x8005)), 3},
        {"reference_to_index_zero", SampleHeadThen(1, ArchiveBytes().Word(0x8000)), 1},
        {"null_object", SampleHeadThen(5, ArchiveBytes().Word(0x0000)), 5},
        {"object_reference", SampleHeadThen(5, ArchiveBytes().Word(0x0002)), 5},
        {"big_tag", SampleHeadThen(6, ArchiveBytes().Word(0x7FFF).Dword(0x80000001)), 6},
        {"name_length_4_billion",
         SampleHeadThen(
             7, ArchiveBytes().Word(0x8001).Byte(0xFF).Word(0xFFFF).Dword(0xFFFFFFFF).Text("abc")),
         7},
        {"wide_name_length_2_billion",
         SampleHeadThen(
             8, ArchiveBytes().Word(0x8001).Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(
                    0x80000000)),
         8},
        {"wide_name_odd_byte_short",
         SampleHeadThen(
             2, ArchiveBytes().Word(0x8001).Byte(0xFF).Word(0xFFFE).Byte(3).Utf16(u"ab").Byte('c')),
         2},
    };
}

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public LibraryFile, public testing::WithParamInterface<DamagedCase> {};

// The user is told once; the slots read before the damage keep their names and parameters but
// are free, the rest stay as constructed, and the file is rewritten with exactly that.
TEST_P(DamagedFile, IsReportedAndRewrittenWithTenFreeSlots) {
    WriteBytes(m_path, GetParam().bytes.Data());
    EXPECT_EQ(Load(), BrushLoadResult::Rewritten);
    EXPECT_EQ(m_prompter.Texts(), std::vector<std::string>{kCorrupt});

    Slots want = FreeSlots();
    const Slots samples = SampleSlots();
    for (int slot = 0; slot < GetParam().slotsRead; ++slot) {
        want[slot] = samples[slot];
        want[slot].kind = EmptySlot;
    }
    ExpectSlots(m_library, want);
    // All ten slots are written, whatever number was read, so the next load finds a good file.
    EXPECT_EQ(ReadBytes(m_path), CanonicalFile(want).Data());
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"customBrush.vel"});
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFile, testing::ValuesIn(DamagedCases()), CaseName());

// Every cut of a good file is damage; none may read outside the bytes (the sanitizer build
// watches) and each is reported.
TEST_F(LibraryFile, EveryTruncationOfAGoodFileIsReported) {
    // The wide-name file is used so that the cuts also fall inside a 16-bit name and its longer
    // prefix. The loop stops before the full size, which would be a good file.
    const ArchiveBytes full = WithWideName();
    for (std::size_t size = 0; size < full.Size(); ++size) {
        BrushLibrary library;
        EXPECT_NE(library.ReadCustomBrushes(full.Head(size).Data()), ArchiveError::None)
            << size << " bytes";
    }
}

TEST_F(LibraryFile, DirectoryInPlaceOfTheFileCannotBeReplaced) {
    // A directory can be found under the name but not read as a file, so the load keeps it and
    // frees the slots in memory only.
    std::filesystem::create_directory(m_path);
    EXPECT_EQ(Load(), BrushLoadResult::Kept);
    EXPECT_EQ(m_prompter.Texts(), std::vector<std::string>{kCantSave});
    ExpectSlots(m_library, FreeSlots());
    EXPECT_TRUE(std::filesystem::is_directory(m_path));
}

struct UnreadableCase {
    const char* name;
    // Only root can make a file that belongs to another user.
    bool needsRoot;
    void (*make)(const std::string& path);
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFile : public LibraryFile, public testing::WithParamInterface<UnreadableCase> {};

// A library that is there but cannot be read was taken for a missing one and replaced by ten
// free slots, losing the user's brushes. It is reported, and neither the load nor the save at
// exit writes it.
TEST_P(UnreadableFile, IsReportedAndNeverReplaced) {
    if (GetParam().needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the file to another user";
    }
    GetParam().make(m_path);
    OrdinaryUser::OpenDirectory(m_dir.Path().string());
    // lstat only looks at the entry itself: it neither follows a link nor opens the pipe.
    struct stat before {};
    ASSERT_EQ(::lstat(m_path.c_str(), &before), 0);
    // Root can read a file of mode 0000, so the load and the save go through OrdinaryUser::Run.
    // Each step reports by returning a text; an empty one means that all held.
    const std::string failure = OrdinaryUser::Run([this] {
        // Slot 3 is filled before the load, so that finding it free afterwards shows that the load
        // cleared it.
        FillSlot(m_library.GetCustomBrush(3), SampleSlot(3));
        if (Load() != BrushLoadResult::Kept) {
            return std::string("the load did not keep the file");
        }
        if (m_prompter.Texts() != std::vector<std::string>{kCantSave}) {
            return std::string("the load did not say the brushes cannot be saved");
        }
        if (m_library.GetCustomBrush(3).GetKind() != EmptySlot) {
            return std::string("the slots are not free");
        }
        FillSlot(m_library.GetCustomBrush(3), SampleSlot(3));
        if (m_library.SaveCustomBrushes(m_prompter)) {
            return std::string("the save at exit wrote the file");
        }
        return std::string();
    });
    EXPECT_EQ(failure, "");
    struct stat after {};
    ASSERT_EQ(::lstat(m_path.c_str(), &after), 0);
    // A file put in place by renaming has another inode number, even with the same name and bytes.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Opening the pipe for reading would wait for a writer, so only a regular file is compared.
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(ReadBytes(m_path), CanonicalFile(SampleSlots()).Data());
    }
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"customBrush.vel"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFile,
    testing::Values(UnreadableCase{"mode_0000", false,
                                   [](const std::string& path) {
                                       // The bytes are a good library, so the mode alone stands in
                                       // the way of the load.
                                       WriteBytes(path, CanonicalFile(SampleSlots()).Data());
                                       ::chmod(path.c_str(), 0);
                                   }},
                    UnreadableCase{"another_users_file", true,
                                   [](const std::string& path) {
                                       // Written by root with mode 0600, so an ordinary user can
                                       // see the file but not read it.
                                       WriteBytes(path, CanonicalFile(SampleSlots()).Data());
                                       ::chmod(path.c_str(), 0600);
                                   }},
                    UnreadableCase{"named_pipe", false,
                                   [](const std::string& path) { ::mkfifo(path.c_str(), 0666); }}),
    CaseName());

TEST(LoadIntoMissingDirectory, FreesTheSlotsAndSaysTheyCannotBeSaved) {
    TempDir dir;
    BrushLibrary library;
    library.SetCustomBrushFileName(dir.File("missing/customBrush.vel"));
    ScriptedPrompter prompter;
    // The result says that no file was there, not that one was written; the message carries the
    // failed write.
    EXPECT_EQ(library.LoadCustomBrushes(prompter), BrushLoadResult::Created);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kCantSave});
    ExpectSlots(library, FreeSlots());
}

struct UnwritableCase {
    const char* name;
    const char* relativePath;
    void (*prepare)(const TempDir& dir);
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableLocation : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableLocation, SaveSaysSoAndWritesNothing) {
    TempDir dir;
    GetParam().prepare(dir);
    // The entries and the kind of the target are noted after prepare, so any change found later
    // comes from the save.
    const std::vector<std::string> before = dir.Entries();
    const std::string path = dir.File(GetParam().relativePath);
    const auto kindBefore = std::filesystem::symlink_status(path).type();
    BrushLibrary library;
    library.SetCustomBrushFileName(path);
    ScriptedPrompter prompter;
    EXPECT_FALSE(library.SaveCustomBrushes(prompter));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kCantSave});
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kindBefore);
    // Matters for the link case: the pipe behind the link has to be a pipe still. In the cases
    // without one both sides are not_found.
    EXPECT_EQ(std::filesystem::status(dir.File("pipe")).type(),
              std::filesystem::exists(dir.File("pipe")) ? std::filesystem::file_type::fifo
                                                        : std::filesystem::file_type::not_found);
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnwritableLocation,
    testing::Values(
        UnwritableCase{"missing_directory", "no-such-dir/customBrush.vel", [](const TempDir&) {}},
        UnwritableCase{"parent_is_a_file", "plain/customBrush.vel",
                       [](const TempDir& dir) {
                           WriteBytes(dir.File("plain"), {1, 2, 3});
                       }},
        UnwritableCase{"target_is_a_directory", "customBrush.vel",
                       [](const TempDir& dir) {
                           std::filesystem::create_directory(dir.File("customBrush.vel"));
                           // With something inside, the directory cannot be removed the way an
                           // empty one could.
                           WriteBytes(dir.File("customBrush.vel/inside"), {1});
                       }},
        // A special file in the library's place was once replaced by a regular one.
        UnwritableCase{
            "target_is_a_named_pipe", "customBrush.vel",
            [](const TempDir& dir) { ::mkfifo(dir.File("customBrush.vel").c_str(), 0666); }},
        UnwritableCase{"target_links_to_a_named_pipe", "customBrush.vel",
                       [](const TempDir& dir) {
                           ::mkfifo(dir.File("pipe").c_str(), 0666);
                           std::filesystem::create_symlink("pipe", dir.File("customBrush.vel"));
                       }}),
    CaseName());

// A library that was a link to a device had the device replaced by a regular file. The device
// here is a null device made in the test's folder, so that nothing of the system is at stake.
TEST_F(LibraryFile, ALinkToADeviceIsNeitherReadNorReplaced) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a device";
    }
    const std::string device = m_dir.File("null");
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    std::filesystem::create_symlink("null", m_path);
    EXPECT_EQ(Load(), BrushLoadResult::Kept);
    FillSlot(m_library.GetCustomBrush(0), SampleSlot(0));
    EXPECT_FALSE(m_library.SaveCustomBrushes(m_prompter));
    EXPECT_EQ(m_prompter.Texts(), (std::vector<std::string>{kCantSave, kCantSave}));
    // A library that never read the link refuses it at saving all the same.
    BrushLibrary other;
    other.SetCustomBrushFileName(m_path);
    ScriptedPrompter otherPrompter;
    EXPECT_FALSE(other.SaveCustomBrushes(otherPrompter));
    EXPECT_EQ(otherPrompter.Texts(), std::vector<std::string>{kCantSave});
    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
    EXPECT_TRUE(std::filesystem::is_character_file(device));
    EXPECT_EQ(m_dir.Entries(), (std::vector<std::string>{"customBrush.vel", "null"}));
}

TEST_F(LibraryFile, WriteFailingMidwayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::vector<std::uint8_t> old = CanonicalFile(SampleSlots()).Data();
    WriteBytes(m_path, old);
    // A name of 5000 characters takes the new file past the limit of 1000 bytes, while the old one
    // has 16 + 10 * 36 + 18 = 394.
    FillSlot(m_library.GetCustomBrush(0), {std::string(5000, 'x'), Pen, {1, 1, 1, 1, 1, 1}});
    bool saved = true;
    {
        // The limit holds for the whole process, so it ends with this block, before the test
        // writes or reports anything else.
        const FileSizeLimit limit(1000);
        saved = m_library.SaveCustomBrushes(m_prompter);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(m_prompter.Texts(), std::vector<std::string>{kCantSave});
    EXPECT_EQ(ReadBytes(m_path), old);
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{"customBrush.vel"});
}

// A process killed in the middle of writing (here by exceeding its file size limit, whose signal
// ends it) must leave the previous file whole.
TEST_F(LibraryFile, ProcessKilledDuringSaveLeavesTheOldFileWhole) {
    const std::vector<std::uint8_t> old = CanonicalFile(SampleSlots()).Data();
    WriteBytes(m_path, old);
    FillSlot(m_library.GetCustomBrush(0), {std::string(5000, 'x'), Pen, {1, 1, 1, 1, 1, 1}});
    // The limit has to kill, so the save runs in a child and the test process lives on to look at
    // the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The default action ends the process; with the signal ignored the write would just fail
        // with an error, and the save would return.
        signal(SIGXFSZ, SIG_DFL);
        const rlimit small{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &small);
        m_library.SaveCustomBrushes(m_prompter);
        // Reached only if the save returns. _exit runs no destructors and no exit handlers, so the
        // child does not tear down the fixture or finish the test run a second time.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save should have been cut off by the size limit";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The folder's entries are not compared here: a killed process cannot remove its temporary
    // file.
    EXPECT_EQ(ReadBytes(m_path), old);
}

TEST_F(LibraryFile, SaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    const std::string target = m_dir.File("real.vel");
    WriteBytes(target, CanonicalFile(FreeSlots()).Data());
    std::filesystem::create_symlink("real.vel", m_path);
    FillSlot(m_library.GetCustomBrush(9), SampleSlot(9));
    ASSERT_TRUE(m_library.SaveCustomBrushes(m_prompter));

    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
    Slots want;
    want[9] = SampleSlot(9);
    // Read through the target's own name, so a regular file put in the link's place would not
    // pass.
    EXPECT_EQ(ReadBytes(target), CanonicalFile(want).Data());
}

// The new file beside the old one carries the old one's name too; that must not push its name
// over the longest name the file system allows.
TEST(LongFileName, SavesAndLoadsANameOf255Bytes) {
    TempDir dir;
    // 251 characters and .vel make 255 bytes.
    const std::string path = dir.File(std::string(251, 'n') + ".vel");
    BrushLibrary library;
    library.SetCustomBrushFileName(path);
    FillSlot(library.GetCustomBrush(2), SampleSlot(2));
    ScriptedPrompter prompter;
    ASSERT_TRUE(library.SaveCustomBrushes(prompter));
    Slots want;
    want[2] = SampleSlot(2);
    EXPECT_EQ(ReadBytes(path), CanonicalFile(want).Data());
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST_F(LibraryFile, SaveKeepsThePermissionBitsOfTheOldFile) {
    WriteBytes(m_path, CanonicalFile(FreeSlots()).Data());
    // With the common umask 022 a new file would get 0644, so 0640 has to be carried over from the
    // old one.
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    ASSERT_TRUE(m_library.SaveCustomBrushes(m_prompter));
    struct stat info;
    ASSERT_EQ(stat(m_path.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace tv
