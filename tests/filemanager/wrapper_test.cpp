/*
 * Checks streams and storages whose changes wait in a working copy until Commit, are dropped by
 * Revert, or are shared through a copy-on-write storage. The Copies fixture creates a compound
 * file a.cf holding s|a, and OnDisk reads a byte copy of that file, so a test can compare what an
 * open storage shows with what has reached the disk. A typical test opens, writes, reads back by
 * name, then commits or reverts and reads again. The wrappers ending in Excp throw their error,
 * which Thrown turns into a code, while CFMStream and CFMStorage return it.
 */
#include <cstdlib>
#include <optional>
#include <random>

#include "whole_elements.h"

namespace tav::test {
namespace {

constexpr uint32_t kTransacted = FM_TRANSACTED | FM_READWRITE;
constexpr uint32_t kCopyOnWrite = FM_COPYONWRITE | FM_READWRITE;
constexpr uint32_t kUseCopy = FM_USECOPY | FM_READWRITE;

/// With a temporary folder of its own, which every test must leave empty.
class Copies : public FileManagerTest {
protected:
    // The members below are ready before this body runs, so root_ can be used here. Neither a.cf
    // nor the storage s exists yet, hence FM_CREATEPATH.
    Copies() { PutStream(root_ + "s|a", "first", FM_CREATEPATH); }
    // This body runs before temp_ is destroyed, and after the streams and storages local to the
    // test body are gone, so a copy left behind by a closed element shows up here.
    ~Copies() override { EXPECT_EQ(temp_.Names(), std::vector<std::string>{}); }

    // The three places a stream can live: a plain file, an element of a compound file, and memory.
    // Tests that loop over them demand the same behaviour from each.
    std::vector<std::string> StreamNames() const { return {folder_.Path("plain"), root_ + "s|stream", "*memory"}; }

    /// What another process would find in the compound file.
    Tree OnDisk() const { return ReadTree(folder_.Write("snapshot", ReadFileText(folder_.Path("a.cf"))) + "|"); }

    // Ends in the bar, so it names the root storage itself and element names can be appended
    // directly, as in root_ + "s|a".
    const std::string root_ = folder_.Path("a.cf|");
    OwnTemporaryFolder temp_;
};

// Runs 1000 random steps and mirrors each in a string and a position. The fixed seed makes a
// failure repeatable, and the step number is in the message.
TEST_F(Copies, CompoundAndMemoryStreamsFollowAModel) {
    for (const std::string& name : {root_ + "stream", std::string("*memory")}) {
        // Seeking past the end lengthens a memory stream at once. A compound stream keeps its size
        // until something is written there.
        const bool seekLengthens = name[0] == '*';
        std::mt19937 random(1);
        std::string model;
        size_t position = 0;
        CFMStreamExcp stream(name.c_str(), FM_CREATE | FM_READWRITE);
        for (int step = 0; step < 1000; ++step) {
            const uint32_t amount = random() % 6000;
            const int action = random() % 41;
            // Actions 0 to 39 give ten values to each of the four operations below, and 40 reopens
            // the stream, which keeps the content and starts again at position 0.
            if (action == 40) {
                stream.Open(name.c_str(), FM_READWRITE);
                position = 0;
            } else if (action % 4 == 0) {
                WriteText(stream, std::string(amount + 1, static_cast<char>(step)));
                // A write beyond the end fills the gap with zeros: with 5 bytes and position 8,
                // writing 3 bytes first pads to 8 and then ends at 11. The replace clips what it
                // removes at the end of the string, so it also serves writes that run past it.
                model.resize(std::max(model.size(), position));
                model.replace(position, amount + 1, amount + 1, static_cast<char>(step));
                position += amount + 1;
            } else if (action % 4 == 1) {
                // The position may lie past the end of a compound stream. The read is then empty
                // and leaves the position where it was.
                const std::string expected = model.substr(std::min(position, model.size()));
                ASSERT_EQ(ReadRest(stream), expected) << name << step;
                position += expected.size();
            } else if (action % 4 == 2) {
                position = stream.Seek(amount, FM_SEEK_START);
                if (seekLengthens) model.resize(std::max(model.size(), position));
            } else {
                stream.SetStreamSize(amount);
                model.resize(amount);
                // Shortening pulls the position back to the new end, while lengthening does not
                // move it.
                position = std::min(position, model.size());
            }
            ASSERT_EQ(stream.Tell(), position) << name << step;
            ASSERT_EQ(stream.GetStreamSize(), model.size()) << name << step;
        }
    }
}

// Names of memory files ignore case, so both streams open the same one. While the second is open,
// growth that would need other memory is refused, and the same SetStreamSize succeeds once first
// is alone.
TEST_F(Copies, AMemoryFileThatIsSharedKeepsItsAddress) {
    CFMStreamExcp first("*Shared", FM_READWRITE), second("*SHARED", FM_READ);
    WriteText(first, "abc");
    EXPECT_EQ(ReadRest(second), "abc");
    EXPECT_EQ(Thrown([&] { first.SetStreamSize(4097); }), FM_NO_MEMORY);
    // The content is 3 bytes long, so 4 back from the end would be position -1.
    EXPECT_EQ(Thrown([&] { first.Seek(-4, FM_SEEK_END); }), FM_INVALID_PARAMETER);
    second.Close();
    // The length must be refused before any byte is copied, since the source literal is far
    // shorter than UINT32_MAX.
    EXPECT_EQ(Thrown([&] { first.Write("x", UINT32_MAX); }), FM_NO_MEMORY);
    first.SetStreamSize(4097);
    first.Close();
    // Closing the last stream does not delete a memory file. It lives on under its name until
    // Remove, and a second Remove finds nothing.
    EXPECT_EQ(CFMStream::Remove("*shared"), FM_OK);
    EXPECT_EQ(CFMStream::Remove("*shared"), FM_NOT_FOUND);
}

// The pointer leads to the working copy with its 4 uncommitted bytes, while a reader by name still
// gets the old content.
TEST_F(Copies, ATransactedMemoryStreamHandsOutTheBytesItReads) {
    PutStream("*held", "old");
    CFMStreamExcp stream("*held", kTransacted);
    WriteText(stream, "new!");
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetMemFilePtr(data, size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "new!");
    EXPECT_EQ(GetStream("*held"), "old");
}

TEST_F(Copies, AStreamChangesOnlyAtCommit) {
    for (const std::string& name : StreamNames()) {
        for (const uint32_t mode : {kTransacted, kCopyOnWrite}) {
            SCOPED_TRACE(name + " " + std::to_string(mode));
            PutStream(name, "primary");
            CFMStreamExcp stream(name.c_str(), mode);
            stream.SetStreamSize(3);
            EXPECT_EQ(GetStream(name), "primary");
            stream.Revert();
            EXPECT_EQ(stream.GetStreamSize(), 7u);

            stream.Open(name.c_str(), mode);
            // The last argument is an offset. Writing at 8 into 7 bytes leaves a zero at index 7
            // and makes the length 9, which is also where Commit leaves the position.
            stream.Write("!", 1, 8);
            EXPECT_EQ(GetStream(name), "primary");
            stream.Commit();
            EXPECT_EQ(stream.Tell(), 9u);
            WriteText(stream, "dropped");
            stream.Close();
            // The explicit length keeps the embedded zero, where a plain literal would end the
            // string after "primary".
            EXPECT_EQ(GetStream(name), std::string("primary\0!", 9));

            // Swaps read-write for write-only with append, so the question mark lands at index 9
            // without a seek.
            stream.Open(name.c_str(), (mode & ~FM_READWRITE) | FM_WRITE | FM_APPEND);
            WriteText(stream, "?");
            stream.Commit();
            EXPECT_EQ(GetStream(name), std::string("primary\0!?", 10));
        }
    }
}

TEST_F(Copies, ATransactedStreamIsCreatedAtItsFirstCommit) {
    for (const std::string& name : StreamNames()) {
        SCOPED_TRACE(name);
        // The clone is taken before anything is written, yet it sees what the first commit stores.
        // It has a position of its own, still 0, so it reads "one" from the start.
        CFMStreamExcp stream(name.c_str(), kTransacted | FM_CREATE), clone(stream);
        WriteText(stream, "one");
        EXPECT_FALSE(CFMStreamExcp::IsExistingStream(name.c_str()));
        stream.Commit();
        EXPECT_EQ(ReadRest(clone), "one");
        // Committing the unchanged clone must not disturb the stream, which goes on at position 3
        // and ends with "onetwo".
        clone.Commit();
        WriteText(stream, "two");
        stream.Commit();
        stream.Close();
        clone.Close();

        // Creating over an existing stream shows an empty working copy, but reopening without a
        // commit drops it and the six old bytes are still there.
        stream.Open(name.c_str(), kTransacted | FM_CREATEPATH);
        EXPECT_EQ(stream.GetStreamSize(), 0u);
        stream.Open(name.c_str(), FM_TRANSACTED | FM_READ);
        EXPECT_EQ(ReadRest(stream), "onetwo");
    }
}

TEST_F(Copies, ATransactedStorageHoldsBackAllThatHappensInIt) {
    PutStream(root_ + "old", "x");
    PutStream(root_ + "gone", "y");
    const Tree before = OnDisk();
    const Tree after = {{"renamed", "x"}, {"direct", "1"}, {"s|a", "first"}, {"s|nested", "2"}, {"t|inner", "3"}};
    CFMStorageExcp root(root_.c_str(), kTransacted), storage;
    CFMStreamExcp stream;
    // Revert brings the removed element back, otherwise the rename that follows would find
    // nothing.
    root.RemoveElement("old", false);
    root.Revert();

    root.RenameElement("old", "renamed");
    root.RemoveElement("gone", false);
    EXPECT_TRUE(root.IsExistingElement("renamed") && !root.IsExistingElement("gone")) << "asks the working copy";
    root.CreateStream("direct", FM_READWRITE, stream);
    WriteText(stream, "1");
    root.OpenStorage("s", FM_READWRITE, storage);
    // A transacted stream inside needs its own Commit to pass its bytes to the storage, whereas
    // "direct" above writes straight into the working copy of root.
    storage.CreateStream("nested", kTransacted, stream);
    WriteText(stream, "2");
    stream.Commit();
    // The new storage is transacted too, so root does not know t until storage.Commit() hands it
    // up one level.
    root.CreateStorage("t", kTransacted, storage);
    storage.CreateStream("inner", FM_READWRITE, stream);
    WriteText(stream, "3");
    EXPECT_FALSE(root.IsExistingElement("t"));
    storage.Commit();
    EXPECT_EQ(ReadTree(root), after);
    EXPECT_EQ(OnDisk(), before);

    root.Commit();
    EXPECT_EQ(OnDisk(), after);
    root.Close();
    storage.Close();
    // The stream keeps its parents' working copies alive after both are closed, and GetStorage
    // still reaches them. Nobody commits root again, so this text never gets to the disk.
    WriteText(stream, "outlives both");
    stream.GetStorage(storage);
    EXPECT_EQ(ReadTree(storage), (Tree{{"inner", "3outlives both"}}));
    stream.Close();
    storage.Close();
    EXPECT_EQ(OnDisk(), after);

    // FM_CREATE empties the working copy only, and the file loses its elements at the commit.
    root.Open(root_.c_str(), kTransacted | FM_CREATE);
    EXPECT_EQ(OnDisk(), after);
    root.Commit();
    EXPECT_EQ(OnDisk(), Tree{});
}

TEST_F(Copies, StreamsTakePartInTheCopyOfTheirStorage) {
    PutStream(folder_.Path("top/s/a"), "first", FM_CREATEPATH);
    // The last character of top is the separator, a slash for the folder or a bar for the compound
    // file, so the same steps run on both kinds of storage.
    for (const std::string& top : {folder_.Path("top/"), root_}) {
        SCOPED_TRACE(top);
        const std::string name = top + "s" + top.back() + "a";
        CFMStorageExcp storage(top.c_str(), kCopyOnWrite), inner;
        // Copy-on-write covers the content of streams, not the set of elements.
        EXPECT_EQ(Thrown([&] { storage.RemoveElement("s", false); }), FM_COPYONWRITE_ERROR);
        CFMStreamExcp byName(name.c_str(), kUseCopy), throughStorage;
        storage.OpenStorage("s", FM_READWRITE, inner);
        inner.OpenStream("a", kUseCopy, throughStorage);
        // Both streams write to one shared copy, F at offset 0 and T at offset 4, which turns
        // "first" into "FirsT".
        byName.Write("F", 1);
        throughStorage.Write("T", 1, 4);
        byName.Open(name.c_str(), kUseCopy);
        EXPECT_EQ(ReadRest(byName), "FirsT");
        {
            // Reached through a storage that is open directly, the stream still reads the copy.
            CFMStorageExcp direct((top + "s" + top.back()).c_str(), FM_READWRITE);
            CFMStreamExcp throughDirect;
            direct.OpenStream("a", kUseCopy, throughDirect);
            EXPECT_EQ(ReadRest(throughDirect), "FirsT");
        }
        byName.Close();
        throughStorage.Close();
        // The copy belongs to the open storage, so closing the streams neither stores nor loses
        // it.
        EXPECT_EQ(GetStream(name), "first");

        storage.Commit();
        EXPECT_EQ(GetStream(name), "FirsT");
        byName.Open(name.c_str(), kUseCopy);
        // Revert discards these bytes even though byName is still open, so the commit after it has
        // nothing to store.
        WriteText(byName, "reverted");
        storage.Revert();
        storage.Commit();
        EXPECT_EQ(GetStream(name), "FirsT");
    }
}

TEST_F(Copies, ACopyOnWriteStorageInATransactedOneHasItsOwnCopy) {
    const Tree before = OnDisk();
    const Tree after = {{"s|a", "First"}};
    CFMStorageExcp root(root_.c_str(), kTransacted), storage;
    CFMStreamExcp stream;
    // Two levels of copies: the commit of storage reaches only the working copy of root, and the
    // commit of root takes it to the disk.
    root.OpenStorage("s", kCopyOnWrite, storage);
    storage.OpenStream("a", kUseCopy, stream);
    WriteText(stream, "F");
    stream.Close();
    EXPECT_EQ(ReadTree(root), before);

    storage.Commit();
    EXPECT_EQ(ReadTree(root), after);
    EXPECT_EQ(OnDisk(), before);
    root.Commit();
    EXPECT_EQ(OnDisk(), after);
}

TEST_F(Copies, WrappersRefuseWhatTheyDoNotOffer) {
    // A memory stream accepts both modes when its name has no path below it, as StreamNames shows,
    // but an element inside a memory file does not.
    EXPECT_EQ(CFMStream().Open("*s|a", kCopyOnWrite), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStream().Open("*s|a", kTransacted), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStorage().Open(folder_.Path().c_str(), kTransacted), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStorage().Open(folder_.Path("|").c_str(), kTransacted), FM_INVALID_NAME);
    for (const uint32_t mode : {kTransacted, kCopyOnWrite}) {
        EXPECT_EQ(CFMStream().Open((root_ + "missing").c_str(), mode), FM_NOT_FOUND);
    }
    CFMStream stream((root_ + "s|a").c_str(), FM_COPYONWRITE | FM_READ), clone;
    EXPECT_EQ(stream.Clone(clone), FM_ACCESS_DENIED);
    EXPECT_EQ(stream.SetStreamSize(0), FM_ACCESS_DENIED);
}

}  // namespace
}  // namespace tav::test
