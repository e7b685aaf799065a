// What a process makes in the user's usual temporary folder goes with it however it ends: the next start takes away
// what the records of ended processes name, but never what the record of one that runs names.
#include "platform/temp_leftovers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "filemanager/paths/temp_name.h"
#include "platform/paths.h"
#include "platform/transient_lock.h"
#include "support/full_medium.h"
#include "support/killed_child.h"
#include "support/temp_folder.h"

namespace tav {
namespace {

using Names = std::vector<std::string>;
using test::KilledAfter;
using test::TempFolder;

/// The usual folder is one in a system folder of the test's own while this lives.
class UsualFolderOfItsOwn {
public:
    UsualFolderOfItsOwn() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            former_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("TMPDIR", system_.Path().c_str(), 1);
        usual_ = tav::TempFolder();
    }
    UsualFolderOfItsOwn(const UsualFolderOfItsOwn&) = delete;
    UsualFolderOfItsOwn& operator=(const UsualFolderOfItsOwn&) = delete;
    ~UsualFolderOfItsOwn() {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            former_[i] ? setenv(kVariables[i], former_[i]->c_str(), 1) : unsetenv(kVariables[i]);
        }
    }

    /// With a trailing "/".
    const std::string& Path() const { return usual_; }
    /// The same folder under another name.
    std::string OtherSpelling() const {
        return system_.Path() + "./" + std::string(NameOf(usual_.substr(0, usual_.size() - 1))) + "/";
    }

    /// Without the records of the processes and the sweep's lock, which start with a dot.
    Names Visible() const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(usual_)) {
            if (std::string name = entry.path().filename(); !name.starts_with('.')) names.push_back(name);
        }
        std::ranges::sort(names);
        return names;
    }

private:
    static constexpr const char* kVariables[] = {"TEMP", "TMP", "TMPDIR"};
    TempFolder system_;
    std::string usual_;
    std::vector<std::optional<std::string>> former_;
};

bool MakeFile(const std::string& path) {
    return Descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600)).IsOpen();
}

std::string Name(const std::string& path) {
    return std::string(NameOf(path.ends_with('/') ? path.substr(0, path.size() - 1) : path));
}

// The file manager's own names, lock files, and a name that this process made under another spelling of the folder
// and the killed one entered too, as names are used again.
TEST(TempLeftovers, WhatAKilledProcessMadeOrLockedGoesButNotWhatARunningOneNames) {
    const UsualFolderOfItsOwn usual;
    const std::string kept = GenTempFileName("kept", nullptr);
    const TransientLock shared(usual.Path() + "shared-lock", TransientLock::kShared);
    ASSERT_TRUE(MakeRecorded(usual.OtherSpelling() + "used-again",
                             [&] { return MakeFile(usual.OtherSpelling() + "used-again"); }));
    KilledAfter([&] {
        GenTempFileName("file", nullptr);
        CFMTempName(usual.Path() + "fold/", nullptr);
        // Held when the process is killed.
        new TransientLock(usual.Path() + "own-lock", TransientLock::kExclusive);
        new TransientLock(usual.Path() + "shared-lock", TransientLock::kShared);
        MakeRecorded(usual.Path() + "used-again", [&] { return MakeFile(usual.Path() + "used-again"); });
    });
    ASSERT_EQ(usual.Visible().size(), 6u);
    TakeAwayLeftovers();
    EXPECT_EQ(usual.Visible(), (Names{Name(kept), "shared-lock", "used-again"}));
}

// A lock file that a killed holder left, which a running process then locked where its record could not grow.
TEST(TempLeftovers, ANameThatARunningProcessCouldNotEnterKeepsEveryStartAway) {
    const UsualFolderOfItsOwn usual;
    KilledAfter([&] { new TransientLock(usual.Path() + "lock", TransientLock::kExclusive); });
    std::optional<TransientLock> held;
    {
        const test::FullMedium full(0);
        held.emplace(usual.Path() + "lock", TransientLock::kExclusive);
    }
    ASSERT_TRUE(held->IsHeld());
    TakeAwayLeftovers();
    EXPECT_EQ(usual.Visible(), Names{"lock"});
}

}  // namespace
}  // namespace tav
