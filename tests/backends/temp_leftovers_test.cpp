// What a process makes in the user's usual temporary folder goes with it however it ends: the next start takes away
// what the records of ended processes name, but never what the record of one that runs names.
#include "platform/temp_leftovers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "filemanager/paths/temp_name.h"
#include "platform/held_folder.h"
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
        usual_ = WithSeparator(UsualTempFolder());  // made by the first process that uses it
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

    bool Exists() const { return std::filesystem::exists(usual_); }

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

// Between the checks of a leftover and its removal, the folder's name is given to a link to another folder, as a second
// user can do in a system folder that is not sticky; or the leftover's name to another file. Neither is removed.
TEST(TempLeftovers, WhatIsRemovedIsWhatWasChecked) {
    // The hook is a plain function, so what it works on is here.
    static std::string folder, decoy;
    struct Case {
        const char* swap;
        void (*hook)(const std::string& name);
    };
    const Case cases[] = {
        {"the folder for a link",
         [](const std::string& name) {
             const std::string named = folder.substr(0, folder.size() - 1);
             ASSERT_EQ(rename(named.c_str(), (named + ".moved").c_str()), 0);
             ASSERT_EQ(symlink(decoy.c_str(), named.c_str()), 0);
             ASSERT_TRUE(MakeFile(decoy + name));
         }},
        {"the file for another",
         [](const std::string& name) {
             ASSERT_TRUE(MakeFile(decoy + name));
             ASSERT_EQ(rename((decoy + name).c_str(), (folder + name).c_str()), 0);
         }},
    };
    for (const Case& one : cases) {
        const UsualFolderOfItsOwn usual;
        folder = usual.Path();
        decoy = std::string(FolderOf(folder.substr(0, folder.size() - 1))) + "decoy/";
        ASSERT_EQ(mkdir(decoy.c_str(), 0700), 0);
        KilledAfter([&] { GenTempFileName("file", nullptr); });
        const Names left = usual.Visible();
        ASSERT_EQ(left.size(), 1u);
        beforeLeftoverRemoval = one.hook;
        TakeAwayLeftovers();
        beforeLeftoverRemoval = nullptr;
        EXPECT_TRUE(std::filesystem::exists(folder + left[0])) << one.swap;
        const std::string moved = folder.substr(0, folder.size() - 1) + ".moved/" + left[0];
        if (one.swap == cases[0].swap) {
            EXPECT_FALSE(std::filesystem::exists(moved)) << "the leftover itself goes";
        }
    }
}

// In a folder that TEMP names and that others may write, a file that another user put under the name of a lock, and
// holds locked, keeps no process of this user waiting: it is no lock of this user's.
TEST(TempLeftovers, AnotherUsersFileUnderALocksNameKeepsNobodyWaiting) {
    if (geteuid() != 0) GTEST_SKIP() << "only the super-user can act as another user";
    constexpr uid_t kNobody = 65534;
    const TempFolder shared;
    ASSERT_EQ(chmod(shared.Path().c_str(), 0777), 0);
    const Descriptor planted(open(shared.Path(".sweep").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    ASSERT_TRUE(planted.IsOpen() && fchown(planted.Number(), kNobody, kNobody) == 0 && planted.LockExclusively());
    const pid_t child = fork();
    if (child == 0) {
        constexpr unsigned kPatienceSeconds = 5;
        alarm(kPatienceSeconds);
        setenv("TEMP", shared.Path().c_str(), 1);
        const std::string model = shared.Path("model");
        const bool made = MakeRecorded(model, [&] { return MakeFile(model); });
        const bool named = TransientLock(shared.Path("named"), TransientLock::kExclusive).IsHeld();
        _exit(made && named ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by signal " << WTERMSIG(status);
}

// A process that died between putting a leftover aside and removing it left it under the name it waited under.
TEST(TempLeftovers, WhatWaitedToBeRemovedGoesAtTheNextStart) {
    const UsualFolderOfItsOwn usual;
    KilledAfter([&] { GenTempFileName("file", nullptr); });  // makes the folder and a record in it
    ASSERT_TRUE(MakeFile(usual.Path() + std::string(kRemovalPrefix) + "1-0"));
    ASSERT_EQ(mkdir((usual.Path() + std::string(kRemovalPrefix) + "1-1").c_str(), 0700), 0);
    ASSERT_TRUE(MakeFile(usual.Path() + std::string(kRemovalPrefix) + "1-1/inside"));
    TakeAwayLeftovers();
    EXPECT_FALSE(usual.Exists()) << "nothing else was left";
}

// A lock file that a killed holder left, which a running process then locked where its record could not grow.
TEST(TempLeftovers, ANameThatARunningProcessCouldNotEnterKeepsEveryStartAway) {
    const UsualFolderOfItsOwn usual;
    KilledAfter([&] { new TransientLock(tav::TempFolder() + "lock", TransientLock::kExclusive); });
    std::optional<TransientLock> held;
    {
        const test::FullMedium full(0);
        held.emplace(usual.Path() + "lock", TransientLock::kExclusive);
    }
    ASSERT_TRUE(held->IsHeld());
    TakeAwayLeftovers();
    EXPECT_EQ(usual.Visible(), Names{"lock"});
}

/// Runs `work` in a forked child that ends as a process ends, running its exit handlers, and answers its exit status.
template <class Work>
int EndedAfter(const Work& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) std::exit(work());
    int status = -1;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The folder goes with the last process that leaves it, or with the next start after it died, and stays while a
/// process has a file there; one that the user named stays.
TEST(TempLeftovers, TheUsualFolderGoesWithTheLastProcessThatLeavesIt) {
    const UsualFolderOfItsOwn usual;
    const auto makeAndRemove = [] {
        const std::string made = GenTempFileName("file", nullptr);
        return !made.empty() && unlink(made.c_str()) == 0 ? 0 : 1;
    };
    ASSERT_EQ(EndedAfter(makeAndRemove), 0);
    EXPECT_FALSE(usual.Exists());

    // A process that has had the folder's name, and then one that holds a file there, keep the folder while others
    // come and go; it goes when the holder leaves.
    int toHolder[2], fromHolder[2];
    ASSERT_EQ(pipe(toHolder), 0);
    ASSERT_EQ(pipe(fromHolder), 0);
    const auto step = [&](int descriptor, char done) {
        return write(descriptor, &done, 1) == 1;
    };
    const auto awaitStep = [&](int descriptor) {
        char done = 0;
        return read(descriptor, &done, 1) == 1 ? done : '\0';
    };
    std::fflush(nullptr);
    const pid_t holder = fork();
    if (holder == 0) {
        std::exit([&] {
            const std::string folder = tav::TempFolder();
            if (!step(fromHolder[1], 'y') || !awaitStep(toHolder[0])) return 2;
            const TransientLock lock(folder + "lock", TransientLock::kExclusive);
            const std::string made = GenTempFileName("held", nullptr);
            if (!step(fromHolder[1], lock.IsHeld() && !made.empty() ? 'y' : 'n') || !awaitStep(toHolder[0])) return 2;
            return unlink(made.c_str()) == 0 ? 0 : 1;
        }());
    }
    close(toHolder[0]);
    close(fromHolder[1]);  // so that a holder that fails is seen at once
    for (const char* stage : {"named", "holding"}) {
        ASSERT_EQ(awaitStep(fromHolder[0]), 'y') << stage;
        EXPECT_EQ(EndedAfter(makeAndRemove), 0) << stage;
        EXPECT_TRUE(usual.Exists()) << stage;
        ASSERT_TRUE(step(toHolder[1], 'y'));
    }
    int status = -1;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(usual.Exists());
    close(toHolder[1]);
    close(fromHolder[0]);

    KilledAfter([&] { GenTempFileName("file", nullptr); });
    ASSERT_TRUE(usual.Exists());
    TakeAwayLeftovers();
    EXPECT_FALSE(usual.Exists());

    // Named by TEMP, also under another spelling.
    for (const std::string& named : {usual.Path(), usual.OtherSpelling()}) {
        ASSERT_EQ(mkdir(usual.Path().c_str(), 0700), 0);
        EXPECT_EQ(EndedAfter([&] {
                      setenv("TEMP", named.c_str(), 1);
                      return makeAndRemove();
                  }),
                  0);
        EXPECT_TRUE(usual.Exists()) << named;
        setenv("TEMP", named.c_str(), 1);
        TakeAwayLeftovers();
        unsetenv("TEMP");
        EXPECT_TRUE(usual.Exists()) << named;
        ASSERT_EQ(rmdir(usual.Path().c_str()), 0);
    }
}

// Processes that start, sweep the folder as a start does, make files, folders and locks there, remove them and leave,
// all at once: none may see a name fail to be made or vanish while it holds it.
TEST(TempLeftovers, ProcessesThatComeAndGoAtOnceNeverLoseAFolderOrAFile) {
    const UsualFolderOfItsOwn usual;
    constexpr int kDrivers = 20;
    constexpr auto kRunTime = std::chrono::milliseconds(1500);
    // The folder's name is had a while before the names in it are made, as a named lock is opened before it is taken.
    const auto oneProcess = [] {
        TakeAwayLeftovers();
        const std::string temporary = tav::TempFolder();
        usleep(1000);
        const TransientLock lock(temporary + "shared-lock", TransientLock::kShared);
        const std::string file = GenTempFileName("file", nullptr);
        const std::string folder = CFMTempName(temporary + "fold/", nullptr);
        struct stat status;
        usleep(1000);
        const bool held = !file.empty() && !folder.empty() && lock.IsHeld() && lstat(file.c_str(), &status) == 0 &&
                          S_ISREG(status.st_mode) && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        const bool removed = unlink(file.c_str()) == 0 && rmdir(folder.c_str()) == 0;
        return held && removed ? 0 : 1;
    };
    std::vector<pid_t> drivers;
    std::fflush(nullptr);
    for (int i = 0; i < kDrivers; ++i) {
        const pid_t driver = fork();
        if (driver == 0) {
            int failures = 0, runs = 0;
            for (const auto end = std::chrono::steady_clock::now() + kRunTime; std::chrono::steady_clock::now() < end;
                 ++runs) {
                if (EndedAfter(oneProcess) != 0) ++failures;
            }
            _exit(failures > 0 ? 1 : runs == 0 ? 2 : 0);
        }
        drivers.push_back(driver);
    }
    for (const pid_t driver : drivers) {
        int status = -1;
        ASSERT_EQ(waitpid(driver, &status, 0), driver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // A leaver that could not have the sweep's lock in time left its record to the next start.
    TakeAwayLeftovers();
    EXPECT_FALSE(usual.Exists());
}

}  // namespace
}  // namespace tav
