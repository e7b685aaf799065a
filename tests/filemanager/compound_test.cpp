#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tav/files.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "file_manager_test.h"
#include "platform/descriptor.h"
#include "support/started_library.h"
#include "whole_elements.h"

namespace tav::test {
namespace {

constexpr uint32_t kCreate = FM_CREATE | FM_READWRITE;

std::string Noise(size_t size) {
    std::mt19937 random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

/// Whether another process could take such a lock now.
bool CanLock(const std::string& file, int kind) {
    const Descriptor opened(open(file.c_str(), O_RDONLY));
    return flock(opened.Number(), kind | LOCK_NB) == 0;
}

class CompoundFile : public FileManagerTest {
protected:
    const std::string file_ = folder_.Path("a.cf");
    const std::string root_ = file_ + "|";
};

TEST_F(CompoundFile, KeepsATreeThroughChanges) {
    Tree model;
    {
        CFMStorageExcp root(root_.c_str(), kCreate), outer, inner;
        root.CreateStorage("outer", FM_READWRITE, outer);
        outer.CreateStorage("inner", FM_READWRITE, inner);
        for (int i = 0; i < 200; ++i) model["outer|s" + std::to_string(i)] = Noise(i);
        // The largest needs more sectors for its allocation table than the header can list.
        for (const int size : {0, 63, 64, 4095, 4096, 10'000'000}) {
            model["outer|inner|" + std::to_string(size)] = Noise(size);
        }
        for (const auto& [name, content] : model) PutStream(root_ + name, content);
    }
    EXPECT_TRUE(ReadTree(root_) == model);

    CFMStorageExcp root(root_.c_str(), FM_READWRITE), outer;
    root.OpenStorage("OUTER", FM_READWRITE, outer);
    CFMStreamExcp((root_ + "outer|inner|10000000").c_str(), FM_WRITE).Write("new", 3, 5'000'000);
    model["outer|inner|10000000"].replace(5'000'000, 3, "new");
    CFMStreamExcp((root_ + "outer|inner|4096").c_str(), FM_WRITE).SetStreamSize(100);
    model["outer|inner|4096"].resize(100);
    outer.RenameElement("s7", "seven");
    model["outer|seven"] = model.extract("outer|s7").mapped();
    root.Commit();
    outer.MoveElementTo("s99", root, "moved");
    model["moved"] = model.extract("outer|s99").mapped();
    outer.RemoveElement("s100", false);
    model.erase("outer|s100");
    root.Close();
    outer.Close();
    EXPECT_TRUE(ReadTree(root_) == model);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.cf"});
}

TEST_F(CompoundFile, MovesAndMergesBetweenFiles) {
    const std::string otherRoot = folder_.Path("b.cf|");
    PutStream(root_ + "s|a", "1", FM_CREATEPATH);
    PutStream(root_ + "s|b", "2");
    PutStream(root_ + "c", Noise(5000));
    PutStream(otherRoot + "s|a", "old", FM_CREATEPATH);
    PutStream(otherRoot + "s|own", "3");
    CFMStreamExcp::Copy((root_ + "s|b2").c_str(), (root_ + "s|b").c_str(), 0, false);
    CFMStreamExcp::Move((root_ + "e").c_str(), (root_ + "s|b2").c_str());
    {
        CFMStorageExcp source(root_.c_str(), FM_READWRITE), target(otherRoot.c_str(), FM_READWRITE);
        source.MoveElementTo("c", target, "d");
        target.CopyTo(source);
    }
    EXPECT_EQ(ReadTree(root_), (Tree{{"e", "2"}, {"s|a", "1"}, {"s|b", "2"}}));
    CFMStorageExcp::Remove(root_.c_str(), false);
    CFMStreamExcp::Remove((otherRoot + "s|b").c_str(), false);
    EXPECT_TRUE(ReadTree(otherRoot) == (Tree{{"d", Noise(5000)}, {"e", "2"}, {"s|a", "1"}, {"s|own", "3"}}));
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"b.cf"});
}

TEST_F(CompoundFile, OpensByTheRulesOfEachMode) {
    PutStream(root_ + "s|a", "1", FM_CREATEPATH);
    folder_.Write("text", "no compound file");
    const struct {
        std::string name;
        uint32_t mode;
        _FM_ERROR result;
    } cases[] = {
        {root_ + "S|A", FM_READ, FM_OK},
        {root_ + "s|b", FM_CREATE, FM_OK},
        {root_ + "s|c", FM_CREATEPATH, FM_OK},
        {root_ + "s", FM_READ, FM_NOT_FOUND},
        {root_ + "t|a", FM_CREATE, FM_NOT_FOUND},
        {root_ + "t|a", FM_CREATEPATH, FM_NOT_FOUND},
        {root_ + "a:b", kCreate, FM_INVALID_NAME},
        {root_ + std::string(32, 'n'), kCreate, FM_INVALID_NAME},
        {folder_.Path("text|a"), FM_READ, FM_ALREADY_EXISTS},
        {folder_.Path("none|a"), kCreate, FM_NOT_FOUND},
        {folder_.Path("|a"), FM_READ, FM_INVALID_NAME},
        {folder_.Path("new/folder/f|s|t|a"), FM_CREATE | FM_CREATEPATH, FM_OK},
    };
    for (const auto& [name, mode, result] : cases) EXPECT_EQ(CFMStream().Open(name.c_str(), mode), result) << name;
    EXPECT_EQ(ReadTree(root_), (Tree{{"s|a", "1"}, {"s|b", ""}, {"s|c", ""}}));
    EXPECT_TRUE(CFMStorageExcp::IsExistingStorage((root_ + "s|").c_str()));
    EXPECT_FALSE(CFMStreamExcp::IsExistingStream((root_ + "s").c_str()));
    EXPECT_FALSE(CFMStreamExcp::IsExistingStream(folder_.Path("text|a").c_str()));
    EXPECT_TRUE(CFMStorageExcp::IsItCompoundStorage(root_.c_str()));
    EXPECT_FALSE(CFMStorageExcp::IsItCompoundStorage(folder_.Path("text|").c_str()));
}

TEST_F(CompoundFile, RefusesWhatWouldDamageTheTree) {
    PutStream(root_ + "s|a", "1", FM_CREATEPATH);
    PutStream(root_ + "b", "2");
    EXPECT_EQ(CFMStorage(root_.c_str(), FM_READ).RemoveElement("b"), FM_ACCESS_DENIED);

    CFMStorage root(root_.c_str(), FM_READWRITE), inner;
    CFMStream stream;
    uint32_t number = 0;
    EXPECT_EQ(root.RenameElement("b", "S"), FM_ALREADY_EXISTS);
    EXPECT_EQ(root.RemoveElement("missing"), FM_OK);
    ASSERT_EQ(root.OpenStorage("s", FM_READWRITE, inner), FM_OK);
    EXPECT_EQ(inner.CopyTo(root), FM_ACCESS_DENIED);
    ASSERT_EQ(inner.OpenStream("a", FM_READ, stream), FM_OK);
    EXPECT_EQ(stream.Seek(-1, FM_SEEK_START, number), FM_INVALID_FUNCTION);
    EXPECT_EQ(stream.Lock(0), FM_OK);
    EXPECT_EQ(stream.GetLastError(), FM_INVALID_FUNCTION);
    EXPECT_EQ(stream.Unlock(), FM_OK);

    inner.Close();
    ASSERT_EQ(root.RemoveElement("s"), FM_OK);
    EXPECT_EQ(stream.GetStreamSize(number), FM_FAILURE);
}

TEST_F(CompoundFile, StaysLockedAgainstOtherProcessesUntilItsLastElementCloses) {
    CFMStorageExcp root(root_.c_str(), kCreate);
    CFMStreamExcp stream;
    root.CreateStream("a", FM_READWRITE, stream);
    root.Commit();
    root.Close();
    EXPECT_FALSE(CanLock(file_, LOCK_SH));
    stream.Close();

    stream.Open((root_ + "a").c_str(), FM_READ | FM_SHARE_DENY_WRITE);
    EXPECT_TRUE(CanLock(file_, LOCK_SH));
    EXPECT_FALSE(CanLock(file_, LOCK_EX));
    stream.Close();

    const Descriptor other(open(file_.c_str(), O_RDONLY));
    ASSERT_TRUE(other.LockExclusively());
    EXPECT_EQ(Thrown([&] { root.Open(root_.c_str(), kCreate); }), FM_SHARE_VIOLATION);
}

TEST_F(CompoundFile, IsNotEmptiedUnderItsPlainNameWhileOpen) {
    PutStream(root_ + "s|a", "kept", FM_CREATEPATH);
    CFMStreamExcp stream((root_ + "s|a").c_str(), FM_READ);
    EXPECT_EQ(CFMStream().Open(file_.c_str(), kCreate), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStream().Open(file_.c_str(), FM_READ), FM_OK);
    EXPECT_EQ(CFMStream::Remove(file_.c_str()), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStream::Copy(file_.c_str(), folder_.Write("plain").c_str(), 0, false), FM_ACCESS_DENIED);
    EXPECT_EQ(ReadRest(stream), "kept");
}

TEST_F(CompoundFile, AFailedFlushIsReportedAndLeavesTheOldFile) {
    PutStream(root_ + "a", "old", FM_CREATEPATH);
    chmod(file_.c_str(), 0640);
    CFMStream stream((root_ + "a").c_str(), FM_READWRITE);
    WriteText(stream, Noise(100'000));

    _FM_ERROR committed = FM_OK, closed = FM_OK;
    WithFileSizeLimit(50'000, [&] {
        committed = stream.Commit();
        closed = stream.Close();
    });

    EXPECT_EQ(committed, FM_MEDIUM_FULL);
    EXPECT_EQ(closed, FM_MEDIUM_FULL);
    EXPECT_FALSE(CFMStreamExcp::IsInUse((root_ + "a").c_str()));
    EXPECT_FALSE(CFMStreamExcp::IsInUse(root_.c_str()));
    EXPECT_EQ(GetStream(root_ + "a"), "old");
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.cf"});

    PutStream(root_ + "a", "new");
    struct stat status;
    stat(file_.c_str(), &status);
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0640u);
}

/// What the file holds after the flush of each generation: a stream that names it, and one that fits it alone.
Tree Generation(int number) {
    return {{"number", std::to_string(number)}, {"s|payload", Noise(300'000 + number)}};
}

using Duration = std::chrono::steady_clock::duration;

/// Runs `work` in a child process, and kills the child `delay` after `work` first calls the function it is given.
void KillDuring(const std::function<void(const std::function<void()>& starting)>& work, Duration delay) {
    int starting[2];
    ASSERT_EQ(pipe(starting), 0);
    const pid_t child = fork();
    if (child == 0) {
        work([&] {
            const char told = 1;
            if (write(starting[1], &told, 1) != 1) _exit(1);
        });
        _exit(0);
    }
    char told = 0;
    EXPECT_EQ(read(starting[0], &told, 1), 1);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (const int end : starting) close(end);
}

template <class Work>
Duration TimeOf(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

TEST_F(CompoundFile, AProcessKilledWhileFlushingLeavesTheOldFileOrTheNew) {
    constexpr int kKills = 40;
    PutStream(root_ + "s|payload", "", FM_CREATEPATH);
    for (const auto& [name, content] : Generation(0)) PutStream(root_ + name, content);
    const Duration flush = TimeOf([&] { PutStream(root_ + "s|payload", Generation(0).at("s|payload")); });

    int lastFlushed = 0, newFiles = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        KillDuring(
            [&](const std::function<void()>& starting) {
                CFMStorageExcp root(root_.c_str(), FM_READWRITE);
                for (int number = lastFlushed + 1;; ++number) {
                    for (const auto& [name, content] : Generation(number)) PutStream(root_ + name, content);
                    starting();
                    root.Commit();
                }
            },
            flush * kill / kKills * 3);

        // The sibling that the flush was writing may stay behind, as a crash leaves it.
        for (const std::string& name : folder_.Names()) {
            if (name != "a.cf") std::filesystem::remove(folder_.Path(name));
        }
        const Tree found = ReadTree(root_);
        const int number = std::stoi(found.at("number"));
        EXPECT_TRUE(found == Generation(number)) << "after kill " << kill;
        EXPECT_GE(number, lastFlushed) << "after kill " << kill;
        newFiles += number > lastFlushed;
        lastFlushed = number;
    }
    // Some kills came before a rename, and some after one.
    EXPECT_GT(newFiles, 0);
    EXPECT_LT(newFiles, kKills);
}

TEST_F(CompoundFile, AProcessKilledWhileCreatingLeavesNoFileOrAWholeOne) {
    constexpr int kKills = 60;
    const Duration creation = TimeOf([&] { CFMStorageExcp(folder_.Path("timed.cf|").c_str(), kCreate); });

    int whole = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::string root = folder_.Path("new" + std::to_string(kill) + ".cf|");
        KillDuring(
            [&](const std::function<void()>& starting) {
                starting();
                CFMStorageExcp(root.c_str(), kCreate);
            },
            creation * kill / kKills * 3);

        if (!CFMStreamExcp::IsExistingStream(root.substr(0, root.size() - 1).c_str())) continue;
        EXPECT_EQ(ReadTree(root), Tree{}) << "after kill " << kill;
        ++whole;
    }
    EXPECT_GT(whole, 0);
}

TEST_F(CompoundFile, DamagedFilesAreRefusedOrRead) {
    PutStream(root_ + "s|large", Noise(5000), FM_CREATEPATH);
    for (const char* name : {"a", "b", "s|c"}) PutStream(root_ + name, Noise(200));
    const std::string sound = ReadFileText(file_);
    const auto resultOf = [&](const std::string& bytes) {
        WriteFileText(file_, bytes);
        return Thrown([&] { ReadTree(root_); });
    };

    for (size_t size = 8; size < sound.size(); size += 251) EXPECT_EQ(resultOf(sound.substr(0, size)), FM_FAILURE);

    // The last sector is the allocation table; this makes the first chain lead back to its start.
    std::string cyclic = sound;
    cyclic.replace(sound.size() - 512 + 4, 4, 4, '\0');
    EXPECT_EQ(resultOf(cyclic), FM_FAILURE);

    int refused = 0;
    for (size_t field = 0; field < sound.size(); field += 4) {
        if (field >= 80 && field < sound.size() - 4 * 512) continue;  // Nothing but data.
        for (const char* value : {"\1\0\0\0", "\xFF\xFF\xFF\x7F"}) {
            refused += resultOf(std::string(sound).replace(field, 4, value, 4)) != FM_OK;
        }
    }
    EXPECT_GT(refused, 100);
}

TEST(CompoundPaths, TheFileLayerReachesStreams) {
    const StartedLibrary library;
    const TempFolder folder;
    PutStream(folder.Path("a.cf|s|other"), "1", FM_CREATEPATH);
    const std::string path = folder.Path("a.cf|s|page");
    HTAVFILE file = 0, view = 0;
    EXPECT_EQ(TavOpen(path.c_str(), TAV_OPEN_READ, &file), TAV_ERR_FILE_NOT_FOUND);
    ASSERT_EQ(TavOpen(path.c_str(), TAV_OPEN_WRITE, &file), TAV_OK);
    EXPECT_EQ(TavWrite(file, "abcdef", 6, nullptr), TAV_OK);
    EXPECT_EQ(TavGetMemFilePtr(file, nullptr, nullptr), TAV_ERR_FILE_ACCESS);
    EXPECT_EQ(TavClose(file), TAV_OK);
    EXPECT_EQ(GetStream(path), "abcdef");

    char text[8] = {};
    UINT count = 0;
    ASSERT_EQ(TavOpen(path.c_str(), TAV_OPEN_UPDATE_OR_CREATE, &file), TAV_OK);
    ASSERT_EQ(TavOpenAtOffset(file, 2, &view), TAV_OK);
    EXPECT_EQ(TavClose(file), TAV_OK);
    EXPECT_EQ(TavRead(view, text, 4, &count), TAV_OK);
    EXPECT_STREQ(text, "cdef");
    EXPECT_EQ(TavClose(view), TAV_OK);

    EXPECT_EQ(TavRemove(path.c_str()), TAV_OK);
    EXPECT_EQ(ReadTree(folder.Path("a.cf|")), (Tree{{"s|other", "1"}}));
}

}  // namespace
}  // namespace tav::test
