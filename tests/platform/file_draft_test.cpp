#include "platform/file_draft.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "support/named_pipe.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

enum class BackEnd { kLibrary, kModule };

/// The file-manager module is loaded by start-up, so the library writes files itself while it is not started.
class Drafts : public testing::TestWithParam<BackEnd> {
protected:
    Drafts() {
        if (GetParam() == BackEnd::kModule) library_.emplace();
    }

    /// The one draft beside the document.
    std::string Sibling() const {
        std::vector<std::string> siblings;
        for (const std::string& name : folder_.Names()) {
            if (name.starts_with(".document-")) siblings.push_back(folder_.Path(name));
        }
        EXPECT_EQ(siblings.size(), 1u);
        return siblings.empty() ? "" : siblings.front();
    }

    std::optional<StartedLibrary> library_;
    TempFolder folder_;
    const std::string document_ = folder_.Path("document");
};

INSTANTIATE_TEST_SUITE_P(, Drafts, testing::Values(BackEnd::kLibrary, BackEnd::kModule),
                         [](const auto& info) { return info.param == BackEnd::kModule ? "Module" : "Library"; });

TEST_P(Drafts, TheFileWrittenIsTheDraftMadeAndCanBeWrittenAgainFromItsStart) {
    DraftFile file(document_);
    struct stat made, written;
    ASSERT_EQ(stat(Sibling().c_str(), &made), 0);
    ASSERT_EQ(file.Open(), TAV_OK);
    EXPECT_EQ(file.Write("0123456789"), TAV_OK);
    EXPECT_EQ(file.Output().Seek(0), TAV_OK);
    EXPECT_EQ(file.Write("ab"), TAV_OK);
    ASSERT_EQ(file.Finish(), TAV_OK);
    EXPECT_EQ(ReadFileText(document_), "ab23456789");
    ASSERT_EQ(stat(document_.c_str(), &written), 0);
    EXPECT_EQ(written.st_ino, made.st_ino);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"document"});
}

TEST_P(Drafts, ALinkPutInPlaceOfTheDraftBeforeItIsOpenedLeadsNowhere) {
    const std::string other = folder_.Write("other", "kept");
    DraftFile file(document_);
    // Someone who may write in the folder replaces the draft that has just been made.
    const std::string sibling = Sibling();
    ASSERT_EQ(unlink(sibling.c_str()), 0);
    ASSERT_EQ(symlink(other.c_str(), sibling.c_str()), 0);
    ASSERT_EQ(file.Open(), TAV_OK);
    EXPECT_EQ(file.Write("new text"), TAV_OK);
    EXPECT_EQ(file.Finish(), TAV_ERR_FILE_CREATE);
    EXPECT_EQ(ReadFileText(other), "kept");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(document_)));
    EXPECT_TRUE(std::filesystem::is_symlink(sibling));
}

// A module that writes a draft by its name, as the MAX module does, leaves a moment in which anyone who may write in
// the folder can put something else there.
TEST_P(Drafts, ANamedPipePutInPlaceOfADraftThatAModuleWritesIsRefusedAtOnce) {
    FileDraft draft(document_);
    draft.FreeName();
    const NamedPipe pipe(draft.Path());
    ASSERT_TRUE(pipe.IsMade());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(draft.Adopt(), EINVAL);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(draft.TakePlace(), EEXIST);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(document_)));
}

}  // namespace
}  // namespace tav::test
