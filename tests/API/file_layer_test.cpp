/*
 * Checks the library's file functions against real files, memory files, pipes and devices. The
 * FileLayer tests run twice, once with the library serving files itself and once after start-up
 * has loaded the file module, and expect the same behaviour of both. Names that begin with an
 * asterisk stand for memory: either a named memory file or, when a number follows, the address of
 * a block lent by the caller. The remaining tests cover views, the table of slots, lent blocks and
 * file search.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <tav/files.h>
#include <tav/modules.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "API/last_error.h"
#include "support/named_pipe.h"
#include "support/no_files.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

HTAVFILE Open(const std::string& path, int mode) {
    HTAVFILE file = 0;
    EXPECT_EQ(TavOpen(path.c_str(), mode, &file), TAV_OK) << path;
    return file;
}

// Closes whatever was opened, so that asking for the result alone does not use up a slot.
tagTAVERR OpenResult(const std::string& path, int mode) {
    HTAVFILE file = 0;
    const tagTAVERR result = TavOpen(path.c_str(), mode, &file);
    if (file) TavClose(file);
    return result;
}

std::string Read(HTAVFILE file, UINT size) {
    // `size` goes in as the limit and comes back as the number of bytes read, so the result is
    // shorter at the end of a file.
    std::string data(size, '?');
    EXPECT_EQ(TavRead(file, data.data(), size, &size), TAV_OK);
    return data.substr(0, size);
}

/// Runs random operations on an empty file beside a model of it, and returns the content that it must have.
std::string ExerciseAgainstModel(HTAVFILE file) {
    // The fixed seed gives the same operations in every run, so a failing step can be repeated.
    std::mt19937 random(1);
    std::string model;
    size_t position = 0;
    for (int step = 0; step < 600 && !testing::Test::HasFailure(); ++step) {
        // Every fiftieth step may move up to 149999 bytes, the others at most 299.
        const UINT size = random() % (step % 50 == 0 ? 150000 : 300);
        if (const int operation = random() % 3; operation == 0) {
            std::string data(size + 1, '\0');
            std::ranges::generate(data, [&] { return static_cast<char>(random()); });
            EXPECT_EQ(TavWrite(file, data.data(), data.size(), nullptr), TAV_OK);
            // A seek may have gone past the end, and the gap must then read as zeros. With 10
            // bytes in the model, 3 bytes written at 15 make it 18 long, with zeros at 10 to 14.
            model.resize(std::max(model.size(), position + data.size()));
            model.replace(position, data.size(), data);
            position += data.size();
        } else if (operation == 1) {
            // substr throws for a start beyond the end. From there a read must give nothing and
            // leave the position alone.
            const std::string expected = model.substr(std::min(position, model.size()), size);
            EXPECT_TRUE(Read(file, size) == expected) << "step " << step;
            position += expected.size();
        } else {
            const int origin = random() % 3;
            const int offset = static_cast<int>(size) - 150;
            // Worked out with a sign, as the target may lie before the start. From position 100 an
            // offset of -120 gives -20, which must be refused without moving the position.
            const int64_t target = static_cast<int64_t>(std::array{size_t{0}, position, model.size()}[origin]) + offset;
            EXPECT_EQ(TavSeek(file, offset, origin), target < 0 ? TAV_ERR_FILE_SEEK : TAV_OK);
            if (target >= 0) position = target;
        }
        DWORD told = 0, fileSize = 0;
        EXPECT_TRUE(TavTell(file, &told) == TAV_OK && TavGetFileSize(file, &fileSize) == TAV_OK);
        EXPECT_EQ(told, position);
        EXPECT_EQ(fileSize, model.size());
        // The end is reported only exactly at the end, not beyond it.
        EXPECT_EQ(TavEOF(file) != 0, position == model.size());
    }
    return model;
}

enum class BackEnd { kLibrary, kModule };

/// The module is loaded by start-up, so the library serves files itself while it is not started.
class FileLayer : public testing::TestWithParam<BackEnd> {
protected:
    FileLayer() {
        // Without this the optional stays empty and the library is never started.
        if (GetParam() == BackEnd::kModule) library.emplace();
    }

    std::optional<StartedLibrary> library;
    TempFolder folder;
};

INSTANTIATE_TEST_SUITE_P(, FileLayer, testing::Values(BackEnd::kLibrary, BackEnd::kModule),
                         [](const auto& info) { return info.param == BackEnd::kModule ? "Module" : "Library"; });

TEST_P(FileLayer, FilesMatchAModelAndOnlyWriteModeEmptiesThem) {
    for (const std::string& path : {folder.Path("data"), std::string("*data")}) {
        HTAVFILE file = Open(path, TAV_OPEN_UPDATE_OR_CREATE);
        // The module's handles begin at 50. The library keeps serving memory files itself, so
        // theirs stay below that with either back end.
        EXPECT_EQ(file >= 50, GetParam() == BackEnd::kModule && path[0] != '*');
        const std::string content = ExerciseAgainstModel(file);
        // 3 is no origin, so even an offset of 0 is refused.
        EXPECT_EQ(TavSeek(file, 0, 3), TAV_ERR_FILE_SEEK);
        EXPECT_EQ(TavClose(file), TAV_OK);

        for (const int mode : {TAV_OPEN_UPDATE_OR_CREATE, TAV_OPEN_UPDATE, TAV_OPEN_READ}) {
            file = Open(path, mode);
            // Asks for one byte more than there should be, so that a file grown too long is
            // noticed.
            EXPECT_TRUE(Read(file, content.size() + 1) == content);
            // Puts the first byte back over itself, so the next mode finds the same content. In
            // read mode one of the calls must fail.
            EXPECT_EQ(TavWriteString(file, "") == TAV_OK && TavSeek(file, 0, TAV_SEEK_START) == TAV_OK &&
                          TavWrite(file, content.data(), 1, nullptr) == TAV_OK,
                      mode != TAV_OPEN_READ);
            TavClose(file);
        }

        file = Open(path, TAV_OPEN_WRITE);
        char byte = 0;
        EXPECT_EQ(TavRead(file, &byte, 1, nullptr), TAV_ERR_FILE_READ);
        EXPECT_EQ(TavWriteString(file, "short"), TAV_OK);
        TavClose(file);
        file = Open(path, TAV_OPEN_READ);
        EXPECT_EQ(Read(file, 100), "short");
        TavClose(file);

        TavRemove(path.c_str());
        // This mode does not create a file, so the open fails once the file is gone.
        EXPECT_NE(OpenResult(path, TAV_OPEN_UPDATE), TAV_OK);
    }
}

TEST_P(FileLayer, FailuresHaveTheirCodes) {
    EXPECT_EQ(OpenResult(folder.Path("missing"), TAV_OPEN_READ), TAV_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(LastErrorText(), folder.Path("missing"));
    // A file that opens, on disk or again in memory, leaves the last error alone.
    EXPECT_EQ(OpenResult(folder.Write("present"), TAV_OPEN_READ), TAV_OK);
    EXPECT_EQ(OpenResult("*present", TAV_OPEN_WRITE), TAV_OK);
    EXPECT_EQ(OpenResult("*present", TAV_OPEN_READ), TAV_OK);
    TavRemove("*present");
    // Still the path of the first failure, after three opens that succeeded.
    EXPECT_EQ(LastErrorText(), folder.Path("missing"));
    EXPECT_EQ(OpenResult(folder.Path("new"), 3), TAV_ERR_FILE_MODE);
    EXPECT_EQ(OpenResult(folder.Path(), TAV_OPEN_READ), TAV_ERR_FILE_OPEN);
    // Names that are neither an existing memory file nor a usable address: no name at all, an
    // unknown word, a null address, and numbers with a wrong sign, tail or size. The last size is
    // one more than 32 bits can hold.
    for (const char* name : {"*", "*word", "*0", "*12x", "*12,", "*-12", "*12,4294967296"}) {
        EXPECT_EQ(OpenResult(name, TAV_OPEN_READ), TAV_ERR_FILE_OPEN) << name;
    }

    // Linux refuses every write to this device as if the disk were full. The error must come from
    // the write itself, and the close must still succeed.
    const HTAVFILE full = Open("/dev/full", TAV_OPEN_WRITE);
    EXPECT_EQ(TavWriteString(full, "x"), TAV_ERR_DISK_FULL);
    EXPECT_EQ(TavClose(full), TAV_OK);
    // No handle, one already closed and one out of range.
    for (const HTAVFILE bad : {0u, full, 9999u}) EXPECT_EQ(TavWriteString(bad, "x"), TAV_ERR_FILE_WRITE);
}

TEST_P(FileLayer, WhatIsNoPlainFileIsRefusedAtOnceAndNamedUnlessItIsWritten) {
    const NamedPipe pipe(folder.Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    const BoundSocket bound(folder.Path("socket"));
    ASSERT_TRUE(bound.IsBound());
    const std::string& socketPath = bound.Path();
    const UnnamedPipe unnamed;
    ASSERT_TRUE(unnamed.IsMade());
    const std::string unnamedEnd = unnamed.ReadingEnd();
    // A named pipe that the shell has opened on a descriptor, as "exec 3<PIPE" does, is still known by its name.
    const NamedPipe opened(folder.Path("opened"));
    // Without O_NONBLOCK, opening the reading end would wait for a writer.
    const int openedEnd = open(opened.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(openedEnd, 0);
    const std::string openedName = "/dev/fd/" + std::to_string(openedEnd);
    const struct {
        std::string path;
        int mode;
        std::string text;  // of the refusal; empty for a file that opens
    } cases[] = {
        {pipe.Path(), TAV_OPEN_READ, pipe.Path() + " is no file but a named pipe"},
        {pipe.Path(), TAV_OPEN_UPDATE, pipe.Path() + " is no file but a named pipe"},
        {pipe.Path(), TAV_OPEN_WRITE, pipe.Path() + " is a named pipe that nobody reads"},
        {unnamedEnd, TAV_OPEN_READ, unnamedEnd + " is no file but a pipe"},
        {openedName, TAV_OPEN_READ, openedName + " is no file but a named pipe"},
        {"/dev/zero", TAV_OPEN_READ, "/dev/zero is no file but a device"},
        {socketPath, TAV_OPEN_READ, socketPath + " is no file but a socket"},
        {folder.Path(), TAV_OPEN_READ, folder.Path() + " is no file but a folder"},
        {folder.Path(), TAV_OPEN_WRITE, folder.Path() + " is no file but a folder"},
        {"/dev/null", TAV_OPEN_WRITE, ""},
    };
    for (const auto& [path, mode, text] : cases) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(OpenResult(path, mode), text.empty() ? TAV_OK : TAV_ERR_FILE_OPEN) << path << " " << mode;
        // An ordinary open of a named pipe waits for the other end. The refusal must not.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << path << " " << mode;
        if (!text.empty()) {
            EXPECT_EQ(LastErrorText(), text) << mode;
        }
    }
    // A named pipe that someone reads is written, as a device is.
    const int reader = open(pipe.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const HTAVFILE written = Open(pipe.Path(), TAV_OPEN_WRITE);
    EXPECT_EQ(TavWriteString(written, "through"), TAV_OK);
    EXPECT_EQ(TavClose(written), TAV_OK);
    char received[16] = "";
    EXPECT_EQ(read(reader, received, sizeof received), 7);
    EXPECT_STREQ(received, "through");
    close(reader);
    close(openedEnd);
}

TEST_P(FileLayer, TheErrorCallbackDecidesAboutRetries) {
    // The callback is a plain function pointer and can capture nothing, so it shares these as
    // statics. They outlive the test and are set anew for each back end.
    static std::string path;
    static int calls;
    path = folder.Path("late");
    calls = 0;
    TavSetErrorCallback([](int) -> int {
        // The first open fails three times and is retried each time. The third call creates the
        // file, so the fourth attempt succeeds. The open of the other path makes call 4, whose
        // answer is not TAV_RETRY, and the failure stands.
        if (++calls == 3) WriteFileText(path, "");
        return calls <= 3 ? TAV_RETRY : 2;
    });
    EXPECT_EQ(OpenResult(path, TAV_OPEN_READ), TAV_OK);
    EXPECT_EQ(OpenResult(path + "r", TAV_OPEN_READ), TAV_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(calls, 4);
    // Later tests must not run into this callback.
    TavSetErrorCallback(nullptr);
}

TEST_P(FileLayer, RemoveTakesWildcardsButAMemoryNameNeverTouchesTheDisk) {
    for (const char* name : {"a1.tmp", "A2.TMP", "a33.tmp", "b1.tmp"}) folder.Write(name);
    // Wildcards match without regard to case and `?` stands for one character, so a1.tmp and
    // A2.TMP go while a33.tmp stays. The plain name in the next call must match exactly, so b1.tmp
    // stays too.
    TavRemove(folder.Path("a?.tmp").c_str());
    TavRemove(folder.Path("B1.tmp").c_str());

    const auto workingFolder = std::filesystem::current_path();
    // Only from inside this folder could the pattern below match files on disk, if it were wrongly
    // taken for one.
    std::filesystem::current_path(folder.Path());
    TavRemove("*.tmp");
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a33.tmp", "b1.tmp"}));
}

TEST_P(FileLayer, ThreadsNeverShareAHandle) {
    std::vector<std::jthread> threads;
    for (int number = 0; number < 8; ++number) {
        const std::string path = (number % 2 ? "*" : folder.Path()) + "thread" + std::to_string(number);
        // Each thread writes its own path as the content, so a handle shared with another thread
        // would show the wrong text. The threads are joined when the vector goes out of scope,
        // before the fixture ends the library.
        threads.emplace_back([path] {
            for (int round = 0; round < 200; ++round) {
                const HTAVFILE file = Open(path, TAV_OPEN_UPDATE_OR_CREATE);
                TavWriteString(file, path.c_str());
                TavSeek(file, 0, TAV_SEEK_START);
                EXPECT_EQ(Read(file, 1000), path);
                TavClose(file);
                TavRemove(path.c_str());
            }
        });
    }
}

TEST(FileViews, BeginAtTheirOffsetAndKeepTheirOwnPosition) {
    const StartedLibrary library;
    const TempFolder folder;
    for (const std::string& path : {folder.Path("data"), std::string("*data")}) {
        const HTAVFILE file = Open(path, TAV_OPEN_UPDATE_OR_CREATE);
        TavWriteString(file, "header");
        HTAVFILE view = 0, inner = 0;
        // 6 is the length of "header", so the view starts out as an empty file, which the model
        // needs.
        ASSERT_EQ(TavOpenAtOffset(file, 6, &view), TAV_OK);
        const std::string content = ExerciseAgainstModel(view);
        ASSERT_EQ(TavOpenAtOffset(view, 2, &inner), TAV_OK);
        EXPECT_EQ(TavClose(view), TAV_OK);
        // The inner view begins at 8 in the file, 6 + 2, and must outlive the view that it was
        // opened on.
        EXPECT_EQ(Read(inner, 500), content.substr(2, 500));
        // Read without a seek: the file's own position is still just behind the header, whatever
        // was done through the view.
        EXPECT_TRUE(Read(file, content.size() + 1) == content);
        EXPECT_EQ(TavOpenAtOffset(file, -1, &view), TAV_ERR_FILE_SEEK);
    }
}

TEST(LocalFiles, AnIncompleteModuleIsDroppedAndThereAreFortyNineSlots) {
    if (!EnterTempHome()) return;
    // Start-up loads the module, so the double must be in place before the library starts.
    InstallDouble("sample.dll", "qvfman.dll");
    const StartedLibrary library;
    HDYNMODULE module = 0;
    EXPECT_EQ(TavGetModuleHandle("qvfman.dll", &module), TAV_ERR_MODULE_NOT_LOADED);

    WriteFileText(HomePath("Data.Set"), "");
    // Nothing is closed here, so the handles count up through the whole table. The file is found
    // although its name is written in other case.
    for (HTAVFILE slot = 1; slot <= 49; ++slot) EXPECT_EQ(Open(HomePath("DATA.SET"), TAV_OPEN_READ), slot);
    // The iterator's own descriptor is in both counts and cancels out.
    const auto descriptors = [] { return std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd")); };
    const auto before = descriptors();
    EXPECT_EQ(OpenResult(HomePath("Data.Set"), TAV_OPEN_READ), TAV_ERR_FILE_OPEN);
    EXPECT_EQ(OpenResult("*new", TAV_OPEN_WRITE), TAV_ERR_FILE_OPEN);
    // A refused open must not leave a descriptor behind.
    EXPECT_EQ(descriptors(), before);

    HTAVFILE view = 0;
    EXPECT_EQ(TavOpenAtOffset(1, 0, &view), TAV_ERR_MODULE_NOT_LOADED);
    EXPECT_EQ(TavSetPagesToSaveArray(nullptr), TAV_ERR_NOT_AVAILABLE);
}

TEST(LocalFiles, AFileOfTheHomeFolderIsRemovedByTheNameThatOpenedIt) {
    if (!EnterTempHome()) return;
    WriteFileText(HomePath("Remove.Me"), "");
    EXPECT_EQ(OpenResult(HomePath("REMOVE.ME"), TAV_OPEN_READ), TAV_OK);
    // The file on disk has its name in other case, so removal must look it up as the open did.
    TavRemove(HomePath("REMOVE.ME").c_str());
    EXPECT_FALSE(std::filesystem::exists(HomePath("Remove.Me")));
}

TEST(ManagedFiles, AMemoryStreamOfTheModuleGivesItsAddress) {
    if (!EnterTempHome()) return;
    InstallDouble("memory_streams.dll", "qvfman.dll");
    const StartedLibrary library;
    const HTAVFILE file = Open("page", TAV_OPEN_WRITE);
    EXPECT_EQ(TavWriteString(file, "abc"), TAV_OK);

    void* address = nullptr;
    DWORD size = 0;
    ASSERT_EQ(TavGetMemFilePtr(file, &address, &size), TAV_OK);
    EXPECT_EQ(std::string(static_cast<const char*>(address), size), "abc");
    // The next handle was never given out.
    EXPECT_EQ(TavGetMemFilePtr(file + 1, &address, &size), TAV_ERR_FILE_ACCESS);
    EXPECT_EQ(TavClose(file), TAV_OK);
}

TEST(MemoryFiles, ALentBlockIsNeverGrownAndIsForgottenAtItsClose) {
    char block[] = "0123456789";
    // The name is the block's address in decimal, here without a size and below with one that
    // covers 8 of the 10 characters.
    const std::string unsized = "*" + std::to_string(reinterpret_cast<uintptr_t>(block));
    const std::string sized = unsized + ",8";
    const HTAVFILE file = Open(sized, TAV_OPEN_READ);
    EXPECT_EQ(Read(file, 100), "01234567");
    // Opening the same name again gives the same handle, now writable and back at the start.
    EXPECT_EQ(Open(sized, TAV_OPEN_UPDATE), file);
    EXPECT_EQ(TavWriteString(file, "abcdefgh"), TAV_OK);
    // The eight letters have filled the block up to its stated size, so a ninth must be refused.
    EXPECT_EQ(TavWriteString(file, "i"), TAV_ERR_FILE_WRITE);

    void* address = nullptr;
    DWORD size = 0;
    EXPECT_EQ(TavGetMemFilePtr(file, &address, &size), TAV_OK);
    // The library works in the caller's memory itself, not in a copy.
    EXPECT_TRUE(address == block && size == 8);
    TavClose(file);
    EXPECT_EQ(TavGetMemFilePtr(sized.c_str(), &address, &size), TAV_ERR_FILE_ACCESS);

    // Without a size the read goes on past 8. The 8 and 9 are still there, so the refused write
    // touched nothing.
    EXPECT_EQ(Read(Open(unsized, TAV_OPEN_READ), 10), "abcdefgh89");
    TavRemove(unsized.c_str());
}

TEST(FileSearch, FindsSortedFilesWithoutRegardToCase) {
    const TempFolder folder;
    for (const char* name : {"b.SET", "a.set", "A.set", "c.sett", "plain"}) folder.Write(name);
    std::filesystem::create_directory(folder.Path("d.set"));
    // Names come in byte order, capitals first, and the folder d.set is left out. `*.*` also finds
    // a name without a dot. A plain name prefers the exact spelling, so "a.set" does not give
    // A.set, but "PLAIN" finds plain.
    const std::pair<const char*, const char*> cases[] = {
        {"*.set", "A.set a.set b.SET "},
        {"*.*", "A.set a.set b.SET c.sett plain "},
        {"?.*t?", "c.sett "},
        {"a.set", "a.set "},
        {"PLAIN", "plain "},
        {"x*", ""},
    };
    int other = 0;
    char name[TAV_MAX_PATH];
    // Stays open during all the searches below, to show that they do not disturb it.
    ASSERT_EQ(TavFindFirst(folder.Path("*").c_str(), &other, name), TAV_OK);
    for (const auto& [pattern, expected] : cases) {
        std::string found;
        int search = 0;
        for (auto result = TavFindFirst(folder.Path(pattern).c_str(), &search, name); result == TAV_OK;
             result = TavFindNext(search, name)) {
            found += std::string(name) + ' ';
        }
        EXPECT_EQ(found, expected);
        // A search that found nothing has nothing to close.
        EXPECT_EQ(TavFindClose(search), found.empty() ? TAV_ERR_NO_MORE_FILES : TAV_OK);
    }
    // A.set came from the first call, so the second name is next.
    EXPECT_EQ(TavFindNext(other, name), TAV_OK);
    EXPECT_STREQ(name, "a.set");
    TavFindClose(other);
}

}  // namespace
}  // namespace tav::test
