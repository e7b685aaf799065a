#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "file_manager_test.h"

namespace tav::test {
namespace {

using Listing = std::map<std::string, int>;

class Folder : public FileManagerTest {
protected:
    Listing List(const char* pattern) {
        Listing listing;
        char name[64];
        uint16_t type = 0;
        bool found = false;
        EXPECT_EQ(root_.EnumFirstElement(pattern, name, sizeof name, type, found), FM_OK);
        while (found) {
            listing[name] = type;
            if (root_.EnumNextElement(name, sizeof name, type, found) != FM_OK) return {};
        }
        return listing;
    }

    static std::string NameOf(CFMStorageExcp& storage) {
        char name[512];
        storage.GetStorageName(name, sizeof name);
        return name;
    }

    CFMStorage root_{folder_.Path().c_str(), FM_READWRITE};
    CFMStorage sub_;
    CFMStream stream_;
};

TEST_F(Folder, OpensOrCreatesAsTheModeSays) {
    folder_.Write("file");
    const struct {
        const char* name;
        uint32_t mode;
        _FM_ERROR result;
    } steps[] = {
        {"a/", FM_READ, FM_NOT_FOUND},
        {"a/", FM_CREATE, FM_OK},
        {"a/", FM_CREATE, FM_ALREADY_EXISTS},
        {"a/b/c/", FM_CREATE, FM_NOT_FOUND},
        {"a/b/c/", FM_CREATEPATH, FM_OK},
        {"a/b/d/", FM_CREATEPATH | FM_CREATE, FM_OK},
        {"a/b/d/..", FM_READ, FM_OK},
        {"file/", FM_READ, FM_ALREADY_EXISTS},
        {"file/x/", FM_CREATEPATH, FM_ALREADY_EXISTS},
        {"file", FM_READ, FM_INVALID_NAME},
    };
    for (const auto& [name, mode, result] : steps) {
        EXPECT_EQ(sub_.Open(folder_.Path(name).c_str(), mode), result) << name;
    }
    EXPECT_THROW(CFMStorage(folder_.Path("missing/").c_str(), FM_READ), CFMError);
    EXPECT_EQ(sub_.Open("", FM_READ), FM_NOT_FOUND);
}

TEST_F(Folder, ListsItsElements) {
    EXPECT_EQ(List("*.*"), Listing());
    EXPECT_EQ(root_.GetLastError(), FM_OK);
    folder_.Write("a.txt");
    folder_.Write(".notes");
    ASSERT_EQ(root_.CreateStorage("sub", FM_READ, sub_), FM_OK);
    EXPECT_EQ(List("*.*"), (Listing{{".notes", 0x11}, {"a.txt", 0x11}, {"sub", 0x21}}));
    EXPECT_EQ(List("?.TXT"), (Listing{{"a.txt", 0x11}}));
    EXPECT_EQ(List("b*"), Listing());
    EXPECT_EQ(root_.GetLastError(), FM_FAILURE);
}

TEST_F(Folder, LeavesOpenElementsAlone) {
    ASSERT_EQ(root_.CreateStorage("sub", FM_READ, sub_), FM_OK);
    ASSERT_EQ(root_.CreateStream("file", FM_WRITE, stream_), FM_OK);
    for (const char* name : {"sub", "file"}) {
        EXPECT_EQ(root_.RemoveElement(name), FM_ACCESS_DENIED);
        EXPECT_EQ(root_.RenameElement(name, "other"), FM_ACCESS_DENIED);
        EXPECT_EQ(root_.MoveElementTo(name, root_, "other"), FM_ACCESS_DENIED);
    }
    EXPECT_EQ(CFMStream::Remove(folder_.Path("sub").c_str()), FM_ACCESS_DENIED);
    root_.Close();
    EXPECT_EQ(root_.RenameElement("a", "b"), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStorage::Remove(folder_.Path().c_str(), true), FM_ACCESS_DENIED);
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"file", "sub"}));
}

TEST_F(Folder, MovesCopiesAndRemovesElements) {
    folder_.Write("a", "first");
    folder_.Write("b", "second");
    ASSERT_EQ(root_.CreateStorage("sub", FM_READ, sub_), FM_OK);
    EXPECT_EQ(root_.RenameElement("a", "b"), FM_ALREADY_EXISTS);
    EXPECT_EQ(root_.CopyElementTo("a", root_, "a"), FM_SHARE_VIOLATION);
    EXPECT_EQ(root_.CopyElementTo("a", sub_, "c"), FM_OK);
    EXPECT_EQ(root_.MoveElementTo("b", sub_, "a"), FM_OK);
    EXPECT_EQ(root_.CopyTo(sub_), FM_OK);
    EXPECT_EQ(ReadFileText(folder_.Path("a")) + ReadFileText(folder_.Path("c")), "secondfirst");

    sub_.Close();
    EXPECT_EQ(root_.RemoveElement("c"), FM_OK);
    EXPECT_EQ(root_.RemoveElement("c"), FM_FAILURE);
    EXPECT_EQ(root_.RemoveElement("sub"), FM_FAILURE);
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"a", "sub"}));
}

TEST_F(Folder, RemovingATreeDoesNotFollowLinks) {
    const TempFolder elsewhere;
    const std::string kept = elsewhere.Write("kept", "data");
    const std::string tree = folder_.Path("tree/");
    const std::string readOnly = tree + "deep/file";
    CFMStream(readOnly.c_str(), FM_CREATEPATH | FM_WRITE).Close();
    chmod(readOnly.c_str(), S_IRUSR);
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), (tree + "link").c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), folder_.Path("top").c_str()), 0);

    EXPECT_EQ(CFMStorage::Remove(tree.c_str(), false), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStorage::Remove(tree.c_str(), true), FM_OK);
    EXPECT_EQ(CFMStorage::Remove(folder_.Path("top/").c_str(), true), FM_OK);
    EXPECT_TRUE(folder_.Names().empty());

    const std::string lockedFolder = folder_.Path("locked/");
    ASSERT_EQ(mkdir(lockedFolder.c_str(), S_IRUSR | S_IXUSR), 0);
    EXPECT_EQ(CFMStorage::Remove(lockedFolder.c_str(), false), FM_ACCESS_DENIED);
    EXPECT_EQ(CFMStorage::Remove(lockedFolder.c_str(), true), FM_OK);
    EXPECT_EQ(ReadFileText(kept), "data");
}

TEST_F(Folder, ParentsAndCopiesAreOpenedNotCreated) {
    CFMStorage parent;
    ASSERT_EQ(root_.CreateStorage("sub", FM_READ, sub_), FM_OK);
    ASSERT_EQ(sub_.GetParentStorage(parent), FM_OK);
    EXPECT_EQ(NameOf(parent), folder_.Path());
    ASSERT_EQ(sub_.CreateStream("file", FM_WRITE, stream_), FM_OK);
    ASSERT_EQ(stream_.GetStorage(parent), FM_OK);
    EXPECT_EQ(NameOf(parent), folder_.Path("sub/"));

    ASSERT_EQ(stream_.Open(folder_.Path("x/y/file").c_str(), FM_CREATEPATH | FM_WRITE), FM_OK);
    ASSERT_EQ(stream_.GetStorage(parent), FM_OK);
    stream_.Close();
    sub_ = parent;
    parent.Close();
    EXPECT_EQ(NameOf(sub_), folder_.Path("x/y/"));
    EXPECT_EQ(CFMStorage::Remove(folder_.Path("x/y/").c_str(), false), FM_ACCESS_DENIED);
    sub_.Close();
    EXPECT_EQ(CFMStorage::Remove(folder_.Path("x/").c_str(), false), FM_OK);
}

TEST_F(Folder, AnElementCopiedOnlyInPartIsAFailure) {
    folder_.Write("big", std::string(100, 'b'));
    WithFileSizeLimit(50, [&] { EXPECT_EQ(root_.CopyElementTo("big", root_, "copy"), FM_WRITE_ERROR); });
    EXPECT_EQ(root_.GetLastError(), FM_WRITE_ERROR);
}

TEST_F(Folder, AStreamOpenedThroughAStorageKeepsItsOwnErrors) {
    ASSERT_EQ(CFMStorage("/dev/", FM_READ).OpenStream("full", FM_WRITE, stream_), FM_OK);
    EXPECT_EQ(Thrown([&] { stream_.CFMStreamExcp::Write("x", 1); }), FM_MEDIUM_FULL);
    EXPECT_EQ(stream_.GetLastError(), FM_MEDIUM_FULL);

    char name[5];
    EXPECT_EQ(stream_.GetStreamName(name, sizeof name), FM_OK);
    EXPECT_STREQ(name, "/dev");
    EXPECT_EQ(stream_.GetLastError(), FM_BUFFER_TOO_SMALL);

    CFMStream other;
    ASSERT_EQ(root_.CreateStream("file", FM_WRITE, other), FM_OK);
    EXPECT_EQ(other.GetStreamName(name, sizeof name), FM_OK);
    EXPECT_EQ(other.GetLastError(), FM_BUFFER_TOO_SMALL);
    EXPECT_EQ(root_.GetLastError(), FM_OK);
}

}  // namespace
}  // namespace tav::test
