// How names are taken apart and handed to clients.
#include <gtest/gtest.h>

#include "filemanager/core/errors.h"
#include "filemanager/paths/path.h"

namespace tav {
namespace {

TEST(Names, CopiedIntoABufferWithoutHalfCharacters) {
    const struct {
        std::string text;
        int size;
        std::string copied;
        bool cut;
    } cases[] = {
        {"/a/\xC3\xA9t\xC3\xA9", 64, "/a/\xC3\xA9t\xC3\xA9", false},
        {"/a/\xC3\xA9t\xC3\xA9", 5, "/a/", true},              // "é" would lose its second byte
        {"/a/\xC3\xA9t\xC3\xA9", 6, "/a/\xC3\xA9", true},
        {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC", true},  // "€€" in UTF-8
        {"\xE9t\xE9", 2, "\xE9", true},                         // "été" in code page 1252 is one byte a letter
        {"\xE9\xA9x", 2, "\xE9", true},                         // and "é©" no UTF-8 character
        {"abc", 1, "", true},
    };
    for (const auto& [text, size, copied, cut] : cases) {
        char buffer[64];
        CFMError error;
        EXPECT_EQ(CopyIntoBuffer(text, buffer, size, &error), std::ssize(copied)) << text;
        EXPECT_EQ(buffer, copied) << text << " in " << size;
        EXPECT_EQ(error.get_m_Id(), cut ? FM_BUFFER_TOO_SMALL : FM_OK) << text;
    }
    EXPECT_EQ(CopyIntoBuffer("abc", nullptr, 0, nullptr), 3);
    CFMError error;
    EXPECT_THROW(CopyIntoBuffer("abc", nullptr, 4, &error), CFMError);
    EXPECT_EQ(error.get_m_Id(), FM_REGISTER_ERROR);
}

// A name that begins with "." is a file or a stream, like any other last name; only "." and ".." are levels.
TEST(Names, KindsOfElements) {
    const struct {
        std::string path;
        uint32_t flags;
        std::string normalized;
    } cases[] = {
        {"/a/b/", kPlainStorage, "/a/b/"},
        {"/a/.profile", kPlainStream, "/a/.profile"},
        {"/a/b/..", kPlainStorage, "/a/"},
        {"/a/f.cf|", kCompoundStorage, "/a/f.cf|"},
        {"/a/f.cf|s|.notes", kCompoundStream, "/a/f.cf|s|.notes"},
        {"/a/f.cf|s|..", kCompoundStorage, "/a/f.cf|"},
        {"*s|t.x", kMemoryStream, "*s|t.x"},
        {"*.x", kMemoryStream, "*.x"},
        {"*s|", FM_TYPE_MEMORY | FM_KIND_STORAGE, "*s|"},
    };
    for (const auto& [text, flags, normalized] : cases) {
        const CFMPath path(text);
        EXPECT_EQ(path.m_Flags, flags) << text;
        EXPECT_EQ(path.GetNormalizedName(), normalized) << text;
    }
}

}  // namespace
}  // namespace tav
