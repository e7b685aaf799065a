// The operations of the workers that the exported classes do not call.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "filemanager/core/manager.h"
#include "platform/scope_exit.h"
#include "support/temp_folder.h"

namespace tav {
namespace {

using test::ReadFileText;
using test::WriteFileText;

// Drives the file workers through their own interface, and checks both the bytes they leave and
// the error id and place they report. An Element opens one name with a worker and an error object
// of its own and closes it when it goes, so a temporary one writes or reads in a single statement
// and has closed the name before the next. The fixture gives each test a folder with a compound
// file in it and the three shared workers. Calls that get no error object let their failure out to
// Thrown, which turns it into text such as "15 CNormalFile::Move".
constexpr uint32_t kCreate = FM_CREATE | FM_READWRITE;

/// An element with its worker and its error object, as an exported class holds them.
struct Element {
    Element(const std::string& name, uint32_t mode)
        : worker(CreateWorker(name, CFMPath(name).m_Flags, mode, &error)), handle(worker->Open(name, mode, &error)) {
        worker->RegisterOpen(*handle);
    }

    ~Element() {
        worker->Close(*handle);
        worker->UnregisterOpen(*handle);
    }

    void Write(const std::string& text) {
        worker->BeforeWrite(handle);
        worker->Write(*handle, text.data(), text.size());
    }

    // Reads from the start wherever the position was, and does not put the position back.
    std::string Content() {
        std::string text(worker->GetSize(*handle), '\0');
        worker->Seek(*handle, 0, FM_SEEK_START);
        worker->Read(*handle, text.data(), text.size());
        return text;
    }

    // The order of these members matters: error must exist before CreateWorker and Open get its
    // address, and worker before handle is opened through it. They are destroyed in reverse, so
    // the handle goes before its worker, and the error last.
    CFMError error;
    std::unique_ptr<CFMFile> worker;
    HandlePtr handle;
};

// Empty if the error holds no string, so a comparison with "" checks that nothing was reported.
std::string Describe(const CFMError& error) {
    return error.get_m_Str() ? std::to_string(error.get_m_Id()) + " " + error.get_m_Str() : "";
}

template <class Work>
std::string Thrown(const Work& work) {
    CFMError error;
    ResultOf(&error, FM_FAILURE, "other", work);
    return Describe(error);
}

class Workers : public ::testing::Test {
protected:
    // The member initializers below run before this body, so the three workers are looked up
    // before FMInit. The element closes at the end of the body, which leaves a.cf on the disk for
    // the tests to open again.
    Workers() {
        FMInit();
        const Element file(root_, kCreate);
    }
    ~Workers() override { FMQuit(); }

    // Must stay ahead of top_ and root_, which are made from it. It is destroyed after the
    // destructor's body, so the folder outlasts FMQuit.
    test::TempFolder folder_;
    const std::string top_ = folder_.Path("");
    const std::string root_ = folder_.Path("a.cf|");
    CFMFile& plain_ = GetFileWorker(FM_TYPE_PLAIN, nullptr);
    CFMFile& compound_ = GetFileWorker(FM_TYPE_COMPOUND, nullptr);
    CFMFile& memory_ = GetFileWorker(FM_TYPE_MEMORY, nullptr);
};

// The source holds "abc" and the rest, and stands at 1. The first copy takes "bc"; the second asks
// for UINT32_MAX bytes and gets the rest, two blocks and 3 bytes. The target already stands behind
// its ">", so it ends as ">bc" and the rest. Asking for more than there is still copies
// everything, and is reported as error 5 except by the direct compound worker.
TEST_F(Workers, CopyBetweenStreamsFromTheirPositions) {
    const struct {
        std::string location;
        uint32_t processing;
        std::string shortRead;
    } cases[] = {
        {top_, FM_DIRECT, "5 CNormalFile::Copy"},        {root_, FM_DIRECT, ""},
        {"*", FM_DIRECT, "5 CSharedMemoryFile::CopyTo"}, {root_, FM_COPYONWRITE, "5 CCpyOnWrFile::Copy"},
        {root_, FM_TRANSACTED, "5 CNormalFile::Copy"},
    };
    const std::string rest = std::string(2 * kCopyBlockSize, 'x') + "end";
    for (const auto& [location, processing, shortRead] : cases) {
        SCOPED_TRACE(location + std::to_string(processing));
        Element source(location + "source", kCreate | processing), target(location + "target", kCreate | processing);
        source.Write("abc" + rest);
        target.Write(">");
        source.worker->Seek(*source.handle, 1, FM_SEEK_START);
        EXPECT_EQ(source.worker->CopyTo(*target.handle, *source.handle, 2), 2u);
        EXPECT_EQ(Describe(source.error), "");
        EXPECT_EQ(source.worker->CopyTo(*target.handle, *source.handle, UINT32_MAX), rest.size());
        EXPECT_EQ(Describe(source.error), shortRead);
        // EXPECT_TRUE keeps a failure from printing strings of several blocks.
        EXPECT_TRUE(target.Content() == ">bc" + rest);
    }
}

TEST_F(Workers, CopyAWholeStreamThroughShortWritesButNotWithoutProgress) {
    Element source(top_ + "source", kCreate);
    const std::string text = std::string(3 * kCopyBlockSize, 'x') + "end";
    source.Write(text);
    source.worker->Seek(*source.handle, 5, FM_SEEK_START);
    std::string copied;
    const auto takeHalf = [&](std::span<const uint8_t> block) {
        // Rounded up, so that a block of one byte is still taken: (1 + 1) / 2 = 1. Rounding down
        // would take nothing there, which counts as no progress.
        const size_t taken = (block.size() + 1) / 2;
        copied.append(reinterpret_cast<const char*>(block.data()), taken);
        return static_cast<uint32_t>(taken);
    };
    // The copy starts at 0 although the stream stands at 5, and puts the position back afterwards.
    // Short writes lose no bytes, yet error 6 is recorded in the source's error object while the
    // call still answers the full size.
    EXPECT_EQ(source.worker->CopyWholeStream(*source.handle, "Test::Copy", takeHalf), text.size());
    EXPECT_TRUE(copied == text);
    EXPECT_EQ(Describe(source.error), "6 Test::Copy");
    EXPECT_EQ(source.worker->Tell(*source.handle), 5u);

    source.error.GetLastErrorId();
    const auto takeNothing = [](std::span<const uint8_t>) { return 0u; };
    // A writer that takes nothing ends the copy with a failure instead of an endless loop, and the
    // position is restored on this path too.
    EXPECT_EQ(Thrown([&] { source.worker->CopyWholeStream(*source.handle, "Test::Copy", takeNothing); }),
              "6 Test::Copy");
    EXPECT_EQ(source.worker->Tell(*source.handle), 5u);
}

TEST_F(Workers, CopyAndMoveByName) {
    Element(top_ + "a", kCreate).Write("plain");
    Element(top_ + "b", kCreate).Write("to be replaced");
    // The target comes first and the source second, here and in Move. Copy replaces an existing
    // target, while Move refuses one with error 15, so the move to the free name "c" succeeds.
    // That leaves no "b", and the last copy fails for want of a source.
    plain_.Copy(top_ + "b", top_ + "a", nullptr);
    EXPECT_EQ(Thrown([&] { plain_.Move(top_ + "a", top_ + "b", nullptr); }), "15 CNormalFile::Move");
    plain_.Move(top_ + "c", top_ + "b", nullptr);
    EXPECT_EQ(Element(top_ + "c", FM_READ).Content(), "plain");
    EXPECT_EQ(Thrown([&] { plain_.Copy(top_ + "c", top_ + "b", nullptr); }), "13 CNormalFile::Copy");

    Element("*a", kCreate).Write("memory");
    memory_.Copy("*b", "*a", nullptr);
    EXPECT_EQ(Element("*b", FM_READ).Content(), "memory");
    // For the memory worker a missing source is no failure: it comes into being as an empty
    // stream, and the target becomes empty with it.
    memory_.Copy("*b", "*missing", nullptr);
    EXPECT_EQ(Element("*b", FM_READ).Content(), "");
    EXPECT_TRUE(memory_.IsExistingStream(CFMPath("*missing")));
}

// A link that another puts at the target while the copy runs is replaced, never followed into another folder.
TEST_F(Workers, CopyByNameNeverFollowsALinkPutAtTheTarget) {
    const test::TempFolder elsewhere;
    const std::string kept = elsewhere.Write("kept", "kept");
    WriteFileText(top_ + "source", "copied");
    std::atomic<bool> done = false;
    // Each rename replaces the target in one step, so after the first one the name always stands
    // for either the file or the link.
    std::thread swapper([&] {  // the target stands for a plain file and a link by turns
        while (!done) {
            WriteFileText(top_ + "plain", "plain");
            rename((top_ + "plain").c_str(), (top_ + "target").c_str());
            symlink(kept.c_str(), (top_ + "link").c_str());
            rename((top_ + "link").c_str(), (top_ + "target").c_str());
        }
    });
    constexpr int kCopies = 3000;
    // Ends early once the kept file has changed. What Thrown answers is ignored, since a copy that
    // meets the link may be refused. Nothing between the thread's start and its join may return
    // from the test, as destroying a joinable thread ends the program.
    for (int copy = 0; copy < kCopies && ReadFileText(kept) == "kept"; ++copy) {
        Thrown([&] { plain_.Copy(top_ + "target", top_ + "source", nullptr); });
    }
    done = true;
    swapper.join();
    EXPECT_EQ(ReadFileText(kept), "kept");
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"kept"});
}

// A move to another file system copies the file and removes its source; one whose source cannot be removed fails, and
// leaves the source alone, as a rename would.
TEST_F(Workers, AMoveToAnotherFileSystemLeavesOneFile) {
    // The memory of the system is a file system of its own where it is mounted, as it usually is.
    std::string other = "/dev/shm/tavtest-XXXXXX";
    struct stat memory, here;
    if (stat(top_.c_str(), &here) != 0 || !mkdtemp(other.data())) GTEST_SKIP() << "no other file system to move from";
    const ScopeExit removeOther([&] { test::RemoveWholly(other); });
    // Different device numbers show that a rename cannot do the move, so that the copy and removal
    // are what is tested.
    if (stat(other.c_str(), &memory) != 0 || memory.st_dev == here.st_dev) GTEST_SKIP() << "no other file system";
    WriteFileText(other + "/source", "moved");
    plain_.Move(top_ + "moved", other + "/source", nullptr);
    EXPECT_EQ(ReadFileText(top_ + "moved"), "moved");
    EXPECT_FALSE(std::filesystem::exists(other + "/source"));

    if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
    WriteFileText(other + "/kept", "kept");
    // Without write permission on the folder its files can be read but not removed: the copy
    // succeeds, the removal of the source fails, and the move must take its new target away again.
    ASSERT_EQ(chmod(other.c_str(), 0555), 0);
    EXPECT_EQ(Thrown([&] { plain_.Move(top_ + "kept", other + "/kept", nullptr); }), "7 CNormalFile::Move");
    EXPECT_EQ(ReadFileText(other + "/kept"), "kept");
    EXPECT_FALSE(std::filesystem::exists(top_ + "kept")) << "no second file";
}

// The source is read as any file is: through a link, but never a named pipe. The target is written beside it, and
// what is no plain file there, a link too, is refused and stays as it was.
TEST_F(Workers, CopyByNameReadsAndReplacesOnlyPlainFiles) {
    WriteFileText(top_ + "plain", "plain");
    WriteFileText(top_ + "other", "other");
    ASSERT_EQ(mkfifo((top_ + "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink((top_ + "other").c_str(), (top_ + "link").c_str()), 0);
    const struct {
        // The rows run in order on the same folder. The first must leave no "copy" behind; the
        // second makes it with the text of "other", which the link names. Opening a pipe that has
        // no writer in the usual way would wait forever, so a hang here points to the first row.
        const char* target;
        const char* source;
        const char* refusal;
    } cases[] = {
        {"copy", "pipe", "13 CNormalFile::Copy"},
        {"copy", "link", ""},
        {"pipe", "plain", "13 CNormalFile::Copy"},
        {"link", "plain", "13 CNormalFile::Copy"},
    };
    for (const auto& [target, source, refusal] : cases) {
        EXPECT_EQ(Thrown([&] { plain_.Copy(top_ + target, top_ + source, nullptr); }), refusal) << target << source;
    }
    EXPECT_EQ(ReadFileText(top_ + "copy"), "other");
    EXPECT_EQ(ReadFileText(top_ + "other"), "other") << "a link at the target is not followed";
    struct stat status;
    EXPECT_TRUE(lstat((top_ + "link").c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    EXPECT_TRUE(lstat((top_ + "pipe").c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"a.cf", "copy", "link", "other", "pipe", "plain"}))
        << "no draft is left";
}

TEST_F(Workers, CopyElementsOfStorages) {
    Element(top_ + "s/a", FM_CREATEPATH | FM_WRITE).Write("plain");
    Element top(top_, FM_READWRITE), folder(top_ + "s/", FM_READWRITE);
    plain_.CopyElementTo(*folder.handle, "a", *top.handle, "b");
    EXPECT_EQ(Element(top_ + "b", FM_READ).Content(), "plain");
    // "s" is a folder and not a stream, so the plain worker refuses to copy it as an element.
    EXPECT_EQ(Thrown([&] { plain_.CopyElementTo(*top.handle, "s", *top.handle, "t"); }), "13 CNormalFile::Copy");

    Element(root_ + "s|a", kCreate | FM_CREATEPATH).Write("compound");
    Element root(root_, FM_READWRITE | FM_TRANSACTED);
    // The target is the handle's working state, not the committed one. A second copy therefore
    // finds "t" and fails with 15, while the shared compound worker does not see "t" until Commit.
    const auto copyStorage = [&] { root.worker->CopyElementTo(*root.handle, "s", root.handle->Working(), "t"); };
    copyStorage();
    EXPECT_EQ(Thrown(copyStorage), "15 CCompoundFile::CopyElementTo");
    EXPECT_FALSE(compound_.IsExistingStorage(CFMPath(root_ + "t|")));
    root.worker->Commit(*root.handle, nullptr);
    for (const char* name : {"s|a", "t|a"}) EXPECT_EQ(Element(root_ + name, FM_READ).Content(), "compound");
}

TEST_F(Workers, NameElementsAsTheirPrimaryDoes) {
    const Element root(root_, FM_READ | FM_TRANSACTED), folder(top_, FM_READ | FM_COPYONWRITE);
    EXPECT_EQ(root.worker->GetRootStorageFullName(CFMPath("|" + root_ + "s|a")), top_ + "a.cf");
    EXPECT_EQ(root.worker->GetStorageFullName(root.handle.get(), "s"), root_ + "s");
    EXPECT_EQ(folder.worker->GetRootStorageFullName(CFMPath(top_)), "/");
    // Without a handle there is no storage to put in front, and the name comes back as it is.
    EXPECT_EQ(folder.worker->GetStreamFullName(nullptr, "a"), "a");
}

TEST_F(Workers, ServeTheBackEndInTheLowBitsOfAType) {
    EXPECT_EQ(&GetFileWorker(kPlainStorage, nullptr), &plain_);
    EXPECT_EQ(&GetFileWorker(kCompoundStorage, nullptr), &compound_);
    EXPECT_EQ(&GetFileWorker(kMemoryStream, nullptr), &memory_);
    // 8 is not zero but has none of its three lowest bits set, and is refused just as 0 is.
    for (const uint32_t type : {0u, 3u, 8u}) {
        EXPECT_EQ(Thrown([&] { GetFileWorker(type, nullptr); }), "2 CFMManager::GetFileWorker") << type;
    }
}

TEST_F(Workers, RefuseWhatTheyDoNotOffer) {
    const Element transacted(root_, FM_READ | FM_TRANSACTED), copied(root_, FM_READ | FM_COPYONWRITE);
    const auto rootOf = [&](CFMFile& worker) { return Thrown([&] { worker.OpenRootStorage(root_, 0, nullptr); }); };
    // An answer of null without a failure, unlike the refusals below.
    EXPECT_EQ(compound_.OpenRootStorage(root_, FM_READ, nullptr), nullptr);
    EXPECT_EQ(rootOf(memory_), "7 CSharedMemoryFile::OpenRootStorage");
    EXPECT_EQ(rootOf(*transacted.worker), "7 CCTransactedFile::OpenRootStorage");
    EXPECT_EQ(rootOf(*copied.worker), "27 CCpyOnWrFile::OpenRootStorage");
    EXPECT_EQ(Thrown([&] { plain_.Duplicate(plain_); }), "7 CNormalFile::Duplicate");
    EXPECT_EQ(Thrown([&] { copied.worker->Duplicate(*transacted.worker); }), "7 CCpyOnWrFile::Duplicate");
    EXPECT_EQ(Thrown([&] { memory_.Move("*a", "*b", nullptr); }), "7 CSharedMemoryFile::Move");
    EXPECT_EQ(Thrown([&] { transacted.worker->Copy("a", "b", nullptr); }), "7 CCTransactedFile::Copy");
    EXPECT_EQ(Thrown([&] { copied.worker->CopyElementTo(*copied.handle, "a", *copied.handle, "b"); }),
              "27 CCpyOnWrFile::CopyElementTo");

    // The processing flag decides which worker an element gets, and so which place the refusal
    // names.
    for (const auto& [processing, refusal] : {std::pair{FM_TRANSACTED, "7 CTMemoryFile::TOpenStream"},
                                              std::pair{FM_COPYONWRITE, "7 CCPYMemoryFile::OpenStream"}}) {
        const Element file("*a", FM_READ | processing);
        EXPECT_EQ(Thrown([&] { file.worker->OpenStream(*file.handle, "b", FM_READ, nullptr); }), refusal);
    }
}

}  // namespace
}  // namespace tav
