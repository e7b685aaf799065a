/*
 * Checks how path names are split, joined, made relative and resolved, both for plain files and
 * for elements inside compound files, whose parts are set apart by bars. The first two tests rest
 * on round trips: what was split must join to the same text, and a relative path must lead from
 * its base back to its target. Relative and Resolved wrap the buffer-filling calls, so that the
 * tests can compare strings.
 */
#include <array>
#include <filesystem>

#include "file_manager_test.h"

namespace tav::test {
namespace {

constexpr int kSize = 256;

std::string Relative(const std::string& base, const std::string& target) {
    char buffer[kSize];
    CFMStreamExcp::GetRelativePath(base.c_str(), target.c_str(), buffer, kSize);
    return buffer;
}

std::string Resolved(const std::string& base, const std::string& relative) {
    char buffer[kSize];
    CFMStorageExcp::GetFullPathFromRelative(base.c_str(), relative.c_str(), buffer, kSize);
    return buffer;
}

TEST(FileManagerPath, SplitsAndJoins) {
    using Parts = std::array<std::string, 7>;
    // Parts left out at the end are empty strings. A last component of two dots belongs to the
    // folder, so "a/.." has no name and no extension.
    const std::pair<std::string, Parts> cases[] = {
        {"/a/b.c/d.tar.gz", {"", "/a/b.c/", "d.tar", ".gz"}},
        {"a/", {"", "a/"}},
        {"a/..", {"", "a/.."}},
        {"/a/f.cf|", {"", "/a/", "f", ".cf", "|"}},
        {"f.cf|s|t/u|x.y", {"", "", "f", ".cf", "|s|t/u|", "x", ".y"}},
        {"f|s|.notes", {"", "", "f", "", "|s|", "", ".notes"}},
    };
    for (const auto& [path, expected] : cases) {
        char buffers[7][kSize], joined[kSize];
        char* parts[7];
        int sizes[7];
        for (int i = 0; i < 7; ++i) parts[i] = buffers[i], sizes[i] = kSize;
        ASSERT_EQ(CFMStream::SplitPath(path.c_str(), parts, sizes), FM_OK);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(parts[i], expected[i]) << path;
        CFMStream::MakePath(joined, kSize, parts);
        EXPECT_EQ(joined, path);
        CFMStream::SplitPathInto3(path.c_str(), parts, sizes);
        CFMStream::MakePathFrom3(joined, kSize, parts);
        EXPECT_EQ(joined, path);
    }
    EXPECT_TRUE(CFMStreamExcp::IsItCompoundStream("f|s|.notes"));
    EXPECT_FALSE(CFMStreamExcp::IsItCompoundStream("f|s|.."));
}

TEST(FileManagerPath, RelativePathsLeadBackToTheirTarget) {
    const std::vector<std::string> plain = {"/f", "/ab/f", "/a/g", "/a/gh", "/A/g", "/a/b/c/.h"};
    const std::vector<std::string> compound = {"/d/f.cf|x",    "/d/f.cf|s|x",   "/d/f.cf|st|u|x",
                                               "/d/f.cfg|s|x", "/d/sub/g.cf|t", "/e/g.cf|s|t"};
    for (const auto& names : {plain, compound}) {
        for (const std::string& base : names) {
            for (const std::string& target : names) EXPECT_EQ(Resolved(base, Relative(base, target)), target) << base;
        }
    }
    for (const std::filesystem::path base : plain) {
        for (const std::filesystem::path target : plain) {
            // From a file to itself the result is empty: for "/a/g" lexically_relative would give
            // "g" instead.
            EXPECT_EQ(Relative(base, target), base == target ? "" : target.lexically_relative(base.parent_path()));
        }
    }
    // Storage names match in any case: S and s are one storage, so the way out of a leads up one
    // level to Y.
    EXPECT_EQ(Relative("/f.cf|S|a|x", "/f.cf|s|Y"), "..|Y");
}

TEST(FileManagerPath, ResolvesDotsAndSeparators) {
    EXPECT_EQ(Resolved("/a/f", "../../../g"), "/g");
    EXPECT_EQ(Resolved("|/a/", "./b|c"), "|/a/b/c");
    EXPECT_EQ(Resolved("/f.cf|s|", "t/u/../x"), "/f.cf|s|t|x");
    // A relative base cannot absorb both "..": the first removes a, the second stays.
    EXPECT_EQ(Resolved("a/f", "../../g"), "../g");
    EXPECT_EQ(Resolved("/a/f", "/b/../g"), "/b/../g");

    char buffer[kSize];
    EXPECT_EQ(CFMStream::GetFullPathFromRelative("|x/../f.cf|a/../b", buffer, kSize), FM_OK);
    EXPECT_EQ(buffer, "|" + (std::filesystem::current_path() / "f.cf").string() + "|a/../b");
    EXPECT_EQ(CFMStream::GetFullPathFromRelative("f", buffer, 0), FM_BUFFER_TOO_SMALL);
    // The slash, the two bytes of the character and the terminator need 4 bytes. Three would keep
    // half the character, so it is dropped whole.
    EXPECT_EQ(CFMStream::GetFullPathFromRelative("/\xC3\xA9", buffer, 3), FM_OK);
    EXPECT_STREQ(buffer, "/") << "a cut leaves no half of a character";
}

}  // namespace
}  // namespace tav::test
