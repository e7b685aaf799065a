// Every test program runs with a home, user folders and a temporary folder of its own: made before the first test, and
// taken away with all that they hold when the program ends, so that no test reaches the home of whoever runs the suite
// nor the system's temporary folder. Programs that a test starts inherit them; a program run by the suite's launcher,
// which made them already, keeps its launcher's. They are made before the library is loaded.
//
// Their maker holds them locked, and the programs that it starts inherit the lock, so that a program that is killed
// leaves them to the next test program, which takes them away once nobody holds them. Each names the program that made
// it, so that the suite knows its own from those of other runs beside it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace tav::test {
namespace {

constexpr char kMarker[] = "TAV_TEST_OWN_FOLDERS";
constexpr char kMakerMarker[] = "TAV_TEST_OWN_FOLDERS_MAKER";  ///< the process that takes them away

constexpr std::pair<const char*, const char*> kFolders[] = {{"HOME", "home"},
                                                            {"XDG_CONFIG_HOME", "config"},
                                                            {"XDG_DATA_HOME", "data"},
                                                            {"XDG_CACHE_HOME", "cache"},
                                                            {"XDG_STATE_HOME", "state"},
                                                            {"XDG_RUNTIME_DIR", "runtime"},
                                                            {"TMPDIR", "tmp"}};

constexpr char kRootStem[] = "tavsuite-";
constexpr size_t kRandomLetters = 6;
/// In the folders, the path of the program that made them.
constexpr char kProgramFile[] = "program";
/// Above those that a test uses, so that the lock, which the programs that it starts inherit, is out of their way.
constexpr int kLowestLockDescriptor = 100;

char root[4096];  ///< empty where the folders are a launcher's
pid_t maker = 0;

/// The value of the variable in the environment, or null.
const char* Variable(char** environment, std::string_view name) {
    for (; *environment; ++environment) {
        const std::string_view entry(*environment);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
            return *environment + name.size() + 1;
        }
    }
    return nullptr;
}

bool IsReplaced(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name == kMarker || name == kMakerMarker || name == "TEMP" || name == "TMP") return true;
    for (const auto& [variable, folder] : kFolders) {
        if (name == variable) return true;
    }
    return false;
}

char* Entry(std::string_view name, const char* value) {
    const size_t size = name.size() + std::strlen(value) + 2;
    char* entry = static_cast<char*>(std::malloc(size));
    std::snprintf(entry, size, "%.*s=%s", static_cast<int>(name.size()), name.data(), value);
    return entry;
}

/// Runs before the library is loaded, which makes its temporary folder at once, and before any C++ object is made, so
/// only the C library is called here. The environment that the program sees is set up only after this, so the program
/// starts again with the folders in its environment.
void MakeOwnFolders(int, char** argv, char** environment) {
    const char* made = Variable(environment, kMarker);
    if (made && access(made, F_OK) == 0) {
        const char* makerNumber = Variable(environment, kMakerMarker);
        if (makerNumber && std::atol(makerNumber) == getpid()) {
            std::snprintf(root, sizeof root, "%s", made);
            maker = getpid();
        }
        return;
    }
    const char* system = Variable(environment, "TMPDIR");
    std::snprintf(root, sizeof root, "%s/%sXXXXXX", system && *system ? system : "/tmp", kRootStem);
    if (!mkdtemp(root)) {
        std::perror(root);
        std::_Exit(EXIT_FAILURE);
    }
    chmod(root,
          S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);  // as the system's folder is to a test that drops root
    // Locked before it is marked: the next test program takes away only marked folders that nobody holds.
    const int opened = open(root, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    const int lock = opened < 0 ? -1 : fcntl(opened, F_DUPFD, kLowestLockDescriptor);
    if (opened >= 0) close(opened);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        std::perror(root);
        std::_Exit(EXIT_FAILURE);
    }
    char program[sizeof root], programFile[sizeof root + sizeof kProgramFile + 1];
    const ssize_t programSize = readlink("/proc/self/exe", program, sizeof program - 1);
    std::snprintf(programFile, sizeof programFile, "%s/%s", root, kProgramFile);
    const int marker =
        open(programFile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (programSize <= 0 || marker < 0 || write(marker, program, programSize) != programSize || close(marker) != 0) {
        std::perror(root);
        std::_Exit(EXIT_FAILURE);
    }

    size_t count = 0;
    while (environment[count]) ++count;
    char** changed = static_cast<char**>(std::calloc(count + std::size(kFolders) + 3, sizeof(char*)));
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!IsReplaced(environment[i])) changed[next++] = environment[i];
    }
    char number[32];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(getpid()));
    changed[next++] = Entry(kMarker, root);
    changed[next++] = Entry(kMakerMarker, number);
    for (const auto& [variable, name] : kFolders) {
        char folder[sizeof root + 16];
        std::snprintf(folder, sizeof folder, "%s/%s", root, name);
        const mode_t mode = name == std::string_view("runtime") ? S_IRWXU : S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
        if (mkdir(folder, mode) != 0) {
            std::perror(folder);
            std::_Exit(EXIT_FAILURE);
        }
        changed[next++] = Entry(variable, folder);
    }
    execve("/proc/self/exe", argv, changed);
    std::perror(argv[0]);
    rmdir(root);
    std::_Exit(EXIT_FAILURE);
}

__attribute__((section(".preinit_array"), used)) void (*const makeOwnFolders)(int, char**, char**) = MakeOwnFolders;

/// Takes the entry of the system's temporary folder away when it is the folders of a test program that nobody holds any
/// longer.
void TakeAwayIfLeftOver(const std::filesystem::path& entry) {
    const std::string name = entry.filename();
    struct stat named, program, held;
    if (!name.starts_with(kRootStem) || name.size() != std::strlen(kRootStem) + kRandomLetters) return;
    if (lstat(entry.c_str(), &named) != 0 || !S_ISDIR(named.st_mode) || named.st_uid != geteuid()) return;
    if (lstat((entry / kProgramFile).c_str(), &program) != 0 || !S_ISREG(program.st_mode)) return;
    const int folder = open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    const bool free = flock(folder, LOCK_EX | LOCK_NB) == 0 && fstat(folder, &held) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (free) RemoveWholly(entry);  // still locked, so that nobody takes it meanwhile
    close(folder);
}

/// Takes away what killed test programs left beside this one's folders, and takes those away at the exit. A forked
/// child that ends, or a program that a test starts, leaves them to their maker; folders that cannot be taken away
/// fail the program.
const struct OwnFoldersRemoval {
    OwnFoldersRemoval() {
        if (!*root || getpid() != maker) return;
        std::error_code ignored;
        const std::filesystem::path system = std::filesystem::path(root).parent_path();
        for (std::filesystem::directory_iterator entry(system, ignored), end; entry != end; entry.increment(ignored)) {
            TakeAwayIfLeftOver(entry->path());
        }
    }
    ~OwnFoldersRemoval() {
        if (!*root || getpid() != maker) return;
        if (const std::string why = RemoveWholly(root); !why.empty()) {
            std::fprintf(stderr, "the folders of the tests stay behind: %s\n", why.c_str());
            std::_Exit(EXIT_FAILURE);
        }
    }
} ownFolders;

}  // namespace
}  // namespace tav::test

/// Named so that every test program links this file.
extern "C" {
const void* tav_test_own_folders = &tav::test::ownFolders;
}
