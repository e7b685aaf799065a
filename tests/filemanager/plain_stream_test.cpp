/*
 * Exercises streams on ordinary files in two flavours: CFMStreamExcp, whose member calls throw on
 * failure, and CFMStream, whose calls return an _FM_ERROR and fill an output parameter. The tests
 * built on PlainStream start from a file of ten digits, so a byte's value is also its offset. They
 * cover positions and views, sharing between opens, copying, removal, and locks between threads
 * and processes. Streams on one file restrict each other, so the lifetime of each object in a test
 * decides what the next open or removal may do.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <random>

#include "file_manager_test.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using namespace std::chrono_literals;

class PlainStream : public FileManagerTest {
protected:
    const std::string file_ = folder_.Write("file.txt", "0123456789");
};

TEST(FileManagerError, KeepsTheFirstErrorUntilItIsRead) {
    CFMError error;
    error.set_m_Str("CSharedMemoryFile::ReAlloc");
    // The argument points 19 characters into the text that is being replaced. A setter that freed
    // or overwrote the old text first would lose its own source.
    error.set_m_Str(error.get_m_Str() + std::strlen("CSharedMemoryFile::"));  // a part of its own text
    EXPECT_STREQ(error.get_m_Str(), "ReAlloc");
    error.SetError("A::b", FM_ACCESS_DENIED);
    error.SetError("C::d", FM_READ_ERROR);
    error.set_m_Str(error.get_m_Str());
    CFMError copy = error;
    EXPECT_TRUE(copy == error);
    copy.set_m_Str("A::B");
    EXPECT_TRUE(copy != error);
    // Asking for the text leaves the error in place, while asking for the code clears it, so the
    // text has to be fetched first.
    EXPECT_STREQ(error.GetLastErrorStr(), "A::b");
    EXPECT_EQ(error.GetLastErrorId(), FM_ACCESS_DENIED);
    EXPECT_TRUE(error == CFMError());
}

TEST(FileManagerLog, NamesTheOpenElement) {
    if (!EnterTempHome()) return;
    WriteFileText(HomePath("TAVAPI2.!"), "");
    struct LoggingStream : CFMStreamExcp {
        using CFMStreamExcp::WriteLog;
    } stream;
    FMInit();
    stream.WriteLog("closed");
    stream.Open("*page", FM_READ);
    // The text holds %s and must come out unchanged, so it may not be used as a format string.
    stream.WriteLog("100%s open");
    stream.Close();
    FMQuit();
    const std::string trace = ReadFileText(HomePath("TAVAPI2.!"));
    EXPECT_NE(trace.find("closed\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("100%s open : *page\n"), std::string::npos) << trace;
}

TEST(FileManagerLife, WorksOnlyBetweenStartAndStop) {
    const TempFolder folder;
    const std::string file = folder.Write("a");
    CFMStream stream;
    EXPECT_EQ(stream.Open(file.c_str(), FM_READ), FM_REGISTER_ERROR);
    {
        const StartedLibrary library;
        EXPECT_EQ(stream.Open(file.c_str(), FM_READ | FM_SHARE_EXCLUSIVE), FM_OK);
        // A second start is accepted and leaves the running state alone: the exclusive stream
        // opened before it still counts as in use.
        EXPECT_EQ(FMInit(), FM_OK);
        EXPECT_TRUE(CFMStreamExcp::IsInUse(file.c_str()));
    }
    uint32_t position = 0;
    EXPECT_EQ(stream.Tell(position), FM_REGISTER_ERROR);
    EXPECT_EQ(stream.Close(), FM_REGISTER_ERROR);
    EXPECT_EQ(FMQuit(), FM_OK);
}

TEST_F(PlainStream, FailuresNameWhereTheyWereFound) {
    CFMStreamExcp unopened, createOnly(folder_.Path("new").c_str(), FM_CREATE | FM_SHARE_EXCLUSIVE), view;
    CFMStreamExcp readOnly(file_.c_str(), FM_READ);
    CFMStorageExcp folder(folder_.Path().c_str(), FM_READ);
    // The view starts at byte 3, so its Seek to -1 fails although the file has a byte there. The
    // Lock makes the second Lock in the table a violation, and readOnly, being open, makes the
    // Remove fail.
    readOnly.Seek(3, FM_SEEK_START);
    readOnly.OpenAtOffset(view);
    readOnly.Lock(0);
    char buffer[4];
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // Each entry pairs the expected code and origin with the call that must raise them. The calls
    // run in this order on shared streams, so an entry may not open, close or unlock what a later
    // one relies on.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"7 CCheck::IsOpened", [&] { unopened.Close(); }},
        {"2 CCheckStream::Open", [&] { unopened.Open(folder_.Path().c_str(), FM_READ); }},
        {"7 CFMStreamExcp::Read", [&] { createOnly.Read(buffer, 1); }},
        {"7 CFMStreamExcp::Write", [&] { readOnly.Write("x", 1); }},
        {"13 CFMStream::Seek", [&] { view.Seek(-1, FM_SEEK_CURRENT); }},
        {"18 CCheckStream::Lock", [&] { readOnly.Lock(0); }},
        {"7 CCheckStream::Unlock", [&] { createOnly.Unlock(); }},
        {"21 CFMStreamExcp::GetStreamName", [&] { readOnly.GetStreamName(nullptr, sizeof buffer); }},
        {"7 CCheckStream::GetMemFilePtr", [&] { readOnly.GetMemFilePtr(data, size); }},
        {"7 CCheck::IsClosed", [&] { readOnly.Copy(file_.c_str(), 0, false); }},
        {"7 CCheckStream::CopyMove",
         [&] { CFMStreamExcp::Move(folder_.Path("b").c_str(), folder_.Path("b").c_str()); }},
        {"7 CCheckStream::Remove", [&] { CFMStreamExcp::Remove(file_.c_str(), false); }},
        {"7 CCheck::Close", [&] { CFMStorageExcp().Close(); }},
        {"7 CCheck::IsOpened", [&] { CFMStorageExcp().Commit(); }},
        {"2 CCheckStorage::Open", [&] { CFMStorageExcp().Open(file_.c_str(), FM_READ); }},
        {"21 CFMStorageExcp::GetStorageName", [&] { folder.GetStorageName(nullptr, sizeof buffer); }},
        {"7 CCheck::IsClosed", [&] { folder.CopyElementTo("file.txt", folder, "copy"); }},
    };
    for (const auto& [origin, work] : cases) EXPECT_EQ(ThrownWithOrigin(work), origin);

    // The error-code flavour keeps what the raise sites wrote last.
    struct Inspected : CFMStream {
        using CFMStream::CFMStream;
        // A null text becomes an empty one, because a std::string may not be built from a null
        // pointer.
        std::string Origin() const { return m_ErrObj.get_m_Str() ? m_ErrObj.get_m_Str() : ""; }
    } coded(file_.c_str(), FM_READ);
    EXPECT_EQ(coded.Write("x", 1, size), FM_ACCESS_DENIED);
    EXPECT_EQ(coded.Origin(), "CFMStreamExcp::Write");
    coded.Close();
    EXPECT_EQ(coded.Tell(size), FM_ACCESS_DENIED);
    EXPECT_EQ(coded.Origin(), "CCheck::IsOpened");
}

TEST_F(PlainStream, FollowsAModelOfItsBytes) {
    std::mt19937 random(7);
    std::string model = "0123456789";
    uint32_t position = 0;
    CFMStreamExcp stream(file_.c_str(), FM_READWRITE);
    for (int step = 0; step < 3000; ++step) {
        const uint32_t number = random() % 3000;
        std::string bytes(number, static_cast<char>(step));
        switch (random() % 5) {
            case 0:
                WriteText(stream, bytes);
                // A write beyond the end fills the gap with zero bytes, as resize does here: with
                // 10 bytes, position 20 and 5 new bytes the size becomes 25, and bytes 10 to 19
                // are zero. A write of nothing leaves the size alone.
                if (number > 0) model.resize(std::max<size_t>(model.size(), position + number));
                if (number > 0) model.replace(position, number, bytes);
                position += number;
                break;
            case 1:
                bytes.resize(stream.Read(bytes.data(), number));
                // The position may lie beyond the end. The clamp then yields the empty text that
                // Read must match, where substr would throw.
                ASSERT_EQ(bytes, model.substr(std::min<size_t>(position, model.size()), number));
                position += bytes.size();
                break;
            case 2:
                ASSERT_EQ(stream.Seek(number, FM_SEEK_START), position = number);
                break;
            case 3:
                stream.SetStreamSize(number);
                // Setting the size also moves the position to the new end, whether the stream
                // shrinks or grows.
                model.resize(position = number);
                break;
            default:
                stream.Open(file_.c_str(), FM_READWRITE);
                position = 0;
        }
        ASSERT_EQ(stream.Tell(), position);
        ASSERT_EQ(stream.GetStreamSize(), model.size());
    }
    EXPECT_EQ(ReadFileText(file_), model);
}

TEST_F(PlainStream, NestedViewsCountFromTheirOwnBase) {
    CFMStreamExcp stream(file_.c_str(), FM_READ), outer, inner;
    // The bases add up: outer starts at byte 2, and inner 3 further on at byte 5. Both go on
    // working after the stream they came from is closed.
    stream.Seek(2, FM_SEEK_START);
    stream.OpenAtOffset(outer);
    outer.Seek(3, FM_SEEK_START);
    outer.OpenAtOffset(inner);
    stream.Close();

    EXPECT_EQ(Thrown([&] { inner.Seek(-1, FM_SEEK_CURRENT); }), FM_FAILURE);
    EXPECT_EQ(inner.Tell(), 0u);
    CFMStreamExcp clone(inner);
    EXPECT_EQ(ReadRest(inner), "56789");
    EXPECT_EQ(clone.Seek(-1, FM_SEEK_END), 4u);
    char byte = 0;
    // The third argument is the place to read from, counted from outer's base; outer's own
    // position is 3 at this time.
    outer.Read(&byte, 1, 0);
    EXPECT_EQ(byte, '2');
}

TEST_F(PlainStream, AReferenceClonesALiveStreamOnly) {
    auto stream = std::make_unique<CFMStream>(file_.c_str(), FM_READ);
    // A live stream object is named by a question mark and its address in decimal. Once the object
    // is destroyed the name is refused, while a clone made earlier keeps reading.
    const std::string reference = "?" + std::to_string(reinterpret_cast<uintptr_t>(stream.get()));
    CFMStream clone(reference.c_str(), 0);
    stream.reset();
    EXPECT_EQ(ReadRest(clone), "0123456789");
    EXPECT_EQ(clone.Open(reference.c_str(), 0), FM_INVALID_NAME);
}

TEST_F(PlainStream, BothFlavoursGiveTheSameCodes) {
    const struct {
        std::string name;
        uint32_t mode;
        _FM_ERROR opening, writing;
    } cases[] = {
        {folder_.Path("missing"), FM_READ, FM_NOT_FOUND, FM_ACCESS_DENIED},
        {folder_.Path(), FM_READ, FM_INVALID_NAME, FM_ACCESS_DENIED},
        {"/tmp", FM_READ, FM_ACCESS_DENIED, FM_ACCESS_DENIED},
        {file_, FM_USECOPY, FM_ACCESS_DENIED, FM_ACCESS_DENIED},
        {file_, FM_READ, FM_OK, FM_ACCESS_DENIED},
        {"/dev/full", FM_WRITE, FM_OK, FM_MEDIUM_FULL},
    };
    for (const auto& [name, mode, opening, writing] : cases) {
        SCOPED_TRACE(name);
        CFMStreamExcp throwing(name.c_str(), mode);
        // The constructor does not throw; a failed opening waits in the object until GetLastError
        // fetches it.
        EXPECT_EQ(throwing.GetLastError(), opening);
        EXPECT_EQ(Thrown([&] { throwing.Write("x", 1); }), writing);

        CFMStream coded;
        uint32_t written = 99;
        EXPECT_EQ(coded.Open(name.c_str(), mode), opening);
        EXPECT_EQ(coded.Write("x", 1, written), writing);
        EXPECT_EQ(written, 99u);
        // The error is that of Write, not of the Open before it: for the missing file
        // FM_ACCESS_DENIED, not FM_NOT_FOUND. Fetching it clears it, as the next call shows.
        EXPECT_EQ(coded.GetLastError(), writing);
        EXPECT_EQ(coded.GetLastError(), FM_OK);
    }

    CFMStream stream(file_.c_str(), FM_READWRITE);
    uint32_t count = 99;
    EXPECT_EQ(stream.Read(nullptr, 1, count), FM_INVALID_PARAMETER);
    EXPECT_EQ(stream.Write(nullptr, 1, count), FM_INVALID_PARAMETER);
    EXPECT_EQ(count, 99u);
    // Null is accepted when there are no bytes to write, and the count is then set to 0.
    EXPECT_EQ(stream.Write(nullptr, 0, count), FM_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(PlainStream, AWriteThatTheMediumCutsShortIsReported) {
    CFMStream stream(file_.c_str(), FM_READWRITE);
    stream.CFMStreamExcp::Seek(0, FM_SEEK_END);

    uint32_t written = 0;
    _FM_ERROR result = FM_OK;
    // Ten bytes are there and the limit is 50, so 40 of the 100 fit. The call succeeds with that
    // count, and GetLastError is what tells that the medium cut it short.
    WithFileSizeLimit(50, [&] { result = stream.Write(std::string(100, 'x').data(), 100, written); });

    EXPECT_EQ(result, FM_OK);
    EXPECT_EQ(written, 40u);
    EXPECT_EQ(stream.GetLastError(), FM_MEDIUM_FULL);
}

TEST_F(PlainStream, ASecondOpenMustAgreeWithTheFirst) {
    // Access and sharing are compared both ways: what the first open denies against what the
    // second wants, and the reverse. FM_CREATE and FM_CREATEPATH count as writing for
    // FM_SHARE_DENY_WRITE. FM_SHARE_DENY_READ holds off a stream that just reads, so FM_READWRITE
    // or FM_READ | FM_APPEND gets past it. In the last row nothing is denied, yet a file in use
    // may not be created anew.
    const struct {
        uint32_t first, second;
        _FM_ERROR result;
    } cases[] = {
        {FM_READ, FM_READ, FM_OK},
        {FM_READ | FM_SHARE_EXCLUSIVE, FM_READ, FM_SHARE_VIOLATION},
        {FM_READ, FM_READ | FM_SHARE_EXCLUSIVE, FM_SHARE_VIOLATION},
        {FM_READ | FM_SHARE_DENY_WRITE, FM_READ, FM_OK},
        {FM_READ | FM_SHARE_DENY_WRITE, FM_WRITE, FM_SHARE_VIOLATION},
        {FM_READ | FM_SHARE_DENY_WRITE, FM_READWRITE | FM_CREATE, FM_SHARE_VIOLATION},
        {FM_READ | FM_SHARE_DENY_WRITE, FM_READ | FM_CREATEPATH, FM_SHARE_VIOLATION},
        {FM_WRITE | FM_SHARE_DENY_READ, FM_READ, FM_SHARE_VIOLATION},
        {FM_WRITE | FM_SHARE_DENY_READ, FM_READWRITE, FM_OK},
        {FM_WRITE, FM_READ | FM_SHARE_DENY_WRITE, FM_SHARE_VIOLATION},
        {FM_READ, FM_WRITE | FM_SHARE_DENY_READ, FM_SHARE_VIOLATION},
        {FM_READ | FM_APPEND, FM_WRITE | FM_SHARE_DENY_READ, FM_OK},
        {FM_READ, FM_CREATE, FM_ACCESS_DENIED},
    };
    ASSERT_EQ(symlink(file_.c_str(), folder_.Path("link").c_str()), 0);
    // A leading bar, a dot and a symbolic link change the spelling but not the file, so the table
    // must hold for this name too.
    const std::string otherSpelling = "|" + folder_.Path("./link");
    for (const auto& [first, second, result] : cases) {
        CFMStream holder, other;
        ASSERT_EQ(holder.Open(file_.c_str(), first), FM_OK);
        EXPECT_EQ(other.Open(otherSpelling.c_str(), second), result) << std::hex << first << ' ' << second;
        EXPECT_FALSE(CFMStreamExcp::IsInUse(folder_.Path("FILE.txt").c_str()));
    }
    EXPECT_EQ(ReadFileText(file_), "0123456789");
}

TEST_F(PlainStream, ACopyIsWorkedOnlyByAnOpenThatKeepsOthersOut) {
    // With FM_SHARE_EXCLUSIVE or no share flag, a transacted or copy-on-write open is granted
    // while the file is not open elsewhere. A flag that lets others in is refused even then.
    // FM_USECOPY | FM_DIRECT is the one combination here that also works beside another stream.
    const struct {
        uint32_t mode;
        _FM_ERROR alone, besideAnother;
    } cases[] = {
        {FM_TRANSACTED | FM_READ, FM_OK, FM_ACCESS_DENIED},
        {FM_TRANSACTED | FM_READ | FM_SHARE_EXCLUSIVE, FM_OK, FM_ACCESS_DENIED},
        {FM_TRANSACTED | FM_READ | FM_SHARE_DENY_NONE, FM_SHARE_VIOLATION, FM_ACCESS_DENIED},
        {FM_COPYONWRITE | FM_READ | FM_SHARE_DENY_WRITE, FM_SHARE_VIOLATION, FM_ACCESS_DENIED},
        {FM_COPYONWRITE | FM_READWRITE, FM_OK, FM_ACCESS_DENIED},
        {FM_USECOPY | FM_DIRECT, FM_OK, FM_OK},
    };
    for (const auto& [mode, alone, besideAnother] : cases) {
        // The temporary closes at the end of the statement, so it does not stand in the way of the
        // open that follows.
        EXPECT_EQ(CFMStream().Open(file_.c_str(), mode), alone) << std::hex << mode;
        const CFMStream other(file_.c_str(), FM_READ | FM_SHARE_DENY_NONE);
        EXPECT_EQ(CFMStream().Open(file_.c_str(), mode), besideAnother) << std::hex << mode;
    }
}

TEST_F(PlainStream, CopiesAppendsAndMoves) {
    const std::string copy = folder_.Path("new/deeper/copy");
    const std::string big(200'000, 'b');
    const std::string bigFile = folder_.Write("big", big);
    // The target is named first. The last argument makes the copy append, and a missing target is
    // created along with its folders: ten digits, then 200,000 letters, 200,010 bytes in all.
    EXPECT_EQ(CFMStream::Copy(copy.c_str(), file_.c_str(), 0, true), FM_OK);
    EXPECT_EQ(CFMStream::Copy(copy.c_str(), bigFile.c_str(), 0, true), FM_OK);
    EXPECT_EQ(CFMStream::Move(file_.c_str(), copy.c_str()), FM_OK);
    EXPECT_EQ(ReadFileText(file_), "0123456789" + big);
    EXPECT_FALSE(CFMStreamExcp::IsExistingStream(copy.c_str()));

    CFMStreamExcp source(file_.c_str(), FM_READWRITE), target(copy.c_str(), FM_CREATE | FM_WRITE);
    source.Seek(8, FM_SEEK_START);
    // Copy takes the whole stream whatever the position, and leaves the position at 8, from where
    // CopyTo then takes 2 digits and 149,998 letters.
    EXPECT_EQ(source.Copy(bigFile.c_str(), 0, false), 200'010u);
    const std::string replaced = folder_.Write("replaced", "old");
    EXPECT_EQ(source.Copy(replaced.c_str(), FM_COPYONWRITE, false), 200'010u);
    EXPECT_TRUE(ReadFileText(replaced) == ReadFileText(file_));
    EXPECT_EQ(source.CopyTo(target, 150'000), 150'000u);
    EXPECT_EQ(ReadFileText(copy), "89" + big.substr(0, 149'998));

    // Source and target now work on one file, which grows while it is read. The count shows that
    // copying stops at the old end and does not chase its own output.
    source.Clone(target);
    target.Seek(0, FM_SEEK_END);
    source.Seek(0, FM_SEEK_START);
    EXPECT_EQ(source.CopyTo(target, UINT32_MAX), 200'010u);
}

TEST_F(PlainStream, IsNeverCopiedOntoItself) {
    ASSERT_EQ(symlink(file_.c_str(), folder_.Path("soft").c_str()), 0);
    ASSERT_EQ(link(file_.c_str(), folder_.Path("hard").c_str()), 0);
    // A hard link has a path of its own, so comparing resolved names would miss it; the files
    // themselves have to be compared.
    for (const char* name : {"file.txt", "./file.txt", "soft", "hard"}) {
        const std::string same = folder_.Path(name);
        EXPECT_EQ(CFMStream::Move(same.c_str(), file_.c_str()), FM_ACCESS_DENIED) << name;
        // Opened after the Move, so that the refusal of the Move cannot come from an open stream.
        CFMStreamExcp stream(file_.c_str(), FM_READ);
        EXPECT_EQ(Thrown([&] { stream.Copy(same.c_str(), 0, false); }), FM_ACCESS_DENIED) << name;
    }
    EXPECT_EQ(ReadFileText(file_), "0123456789");
}

TEST_F(PlainStream, IsRemovedOnlyWhenClosedAndWritableOrByForce) {
    CFMStream stream(file_.c_str(), FM_READ);
    EXPECT_EQ(CFMStream::Remove(file_.c_str()), FM_ACCESS_DENIED);
    stream.Close();
    // The file is refused again, now for its missing write permission rather than for an open
    // stream. Force overrides that, and removing a file that is no longer there succeeds.
    chmod(file_.c_str(), S_IRUSR);
    EXPECT_EQ(CFMStream::Remove(file_.c_str()), FM_ACCESS_DENIED);
    CFMStreamExcp::Remove(file_.c_str(), true);
    EXPECT_TRUE(folder_.Names().empty());
    EXPECT_EQ(CFMStream::Remove(file_.c_str()), FM_OK);
}

TEST_F(PlainStream, ALockHoldsOffSharedStreamsOfOtherThreads) {
    constexpr uint32_t kShared = FM_READWRITE | FM_SHARE_DENY_NONE;
    CFMStream holder(file_.c_str(), kShared), other(file_.c_str(), kShared), unshared(file_.c_str(), FM_READ);
    const auto seek = [&] {
        uint32_t position = 0;
        return other.Seek(0, FM_SEEK_START, position);
    };
    ASSERT_EQ(holder.Lock(0), FM_OK);
    EXPECT_EQ(holder.Lock(0), FM_LOCK_VIOLATION);
    EXPECT_EQ(other.Lock(0), FM_LOCK_VIOLATION);
    EXPECT_EQ(unshared.Lock(10), FM_LOCK_VIOLATION);
    EXPECT_EQ(unshared.Unlock(), FM_ACCESS_DENIED);
    // The thread that took the lock may still use another stream on the file; a different thread
    // is held off. The same lambda is therefore run both ways.
    EXPECT_EQ(seek(), FM_OK);
    EXPECT_EQ(std::async(std::launch::async, seek).get(), FM_ACCESS_DENIED);
    // Closing gives up the lock. The next one is taken in another thread and released here, so
    // Unlock goes by the stream, not by the thread.
    EXPECT_EQ(holder.Close(), FM_OK);
    EXPECT_EQ(std::async(std::launch::async, [&] { return other.Lock(0); }).get(), FM_OK);
    EXPECT_EQ(other.Unlock(), FM_OK);
}

TEST_F(PlainStream, ALockHoldsOffAnotherProcessForASecond) {
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked) | pipe(release), 0);
    CFMStream stream;
    char signal = 0;
    const pid_t child = fork();
    stream.Open(file_.c_str(), FM_READWRITE | FM_SHARE_DENY_NONE);
    if (child == 0) {
        const bool held = stream.Lock(0) == FM_OK;
        // The child signals even when its Lock failed, so that the parent is not left waiting; the
        // failure then shows in the exit status.
        const bool told = write(locked[1], &signal, 1) == 1 && read(release[0], &signal, 1) == 1;
        _exit(held && told && stream.Unlock() == FM_OK ? 0 : 1);
    }
    ASSERT_EQ(read(locked[0], &signal, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    // Against another process Lock waits before it gives up, and does so with FM_ACCESS_DENIED,
    // not FM_LOCK_VIOLATION. The bound of 900 ms leaves some slack below a full second.
    EXPECT_EQ(stream.Lock(0), FM_ACCESS_DENIED);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);

    int status = -1;
    EXPECT_EQ(write(release[1], &signal, 1), 1);
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stream.Lock(0), FM_OK);
    for (const int end : {locked[0], locked[1], release[0], release[1]}) close(end);
}

/// A lock file lives only while its lock is held, and two processes that take turns on one stream still hold each
/// other off as its file comes and goes.
TEST_F(PlainStream, LocksTakeTurnsAcrossProcessesAndLeaveNoFiles) {
    const OwnTemporaryFolder temp;
    constexpr int kTurns = 200;
    const std::string counter = folder_.Write("counter", "0");
    // A turn reads the count and writes it back one higher. If two turns overlapped, an increase
    // could be lost and the sum would fall short of 400.
    const auto takeTurns = [&] {
        CFMStream stream(file_.c_str(), FM_READWRITE | FM_SHARE_DENY_NONE);
        bool sound = true;
        for (int turn = 0; turn < kTurns; ++turn) {
            if (stream.Lock(0) != FM_OK) return false;
            const int count = std::stoi(ReadFileText(counter));
            sound &= folder_.Write("counter", std::to_string(count + 1)) == counter;
            if (stream.Unlock() != FM_OK) return false;
        }
        return sound;
    };
    const pid_t child = fork();
    if (child == 0) _exit(takeTurns() ? 0 : 1);
    EXPECT_TRUE(takeTurns());
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileText(counter), std::to_string(2 * kTurns));

    CFMStream other(folder_.Write("other.txt", "x").c_str(), FM_READWRITE);
    EXPECT_EQ(other.Lock(0), FM_OK);
    // The one file belongs to the lock just taken, so the turns before have left none behind.
    EXPECT_EQ(temp.Names().size(), 1u);
    EXPECT_EQ(other.Unlock(), FM_OK);
    EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tav::test
