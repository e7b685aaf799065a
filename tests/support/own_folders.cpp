// Every test program runs with a home, user folders and a temporary folder of its own: made before the first test, and
// taken away with all that they hold when the program ends, so that no test reaches the home of whoever runs the suite
// nor the system's temporary folder. Programs that a test starts inherit them; a program run by the suite's launcher,
// which made them already, keeps its launcher's. They are made before the library is loaded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace tav::test {
namespace {

constexpr char kMarker[] = "TAV_TEST_OWN_FOLDERS";
constexpr char kMakerMarker[] = "TAV_TEST_OWN_FOLDERS_MAKER";  ///< the process that takes them away

constexpr std::pair<const char*, const char*> kFolders[] = {
    {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
    {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
    {"TMPDIR", "tmp"}};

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
    std::snprintf(root, sizeof root, "%s/tavsuite-XXXXXX", system && *system ? system : "/tmp");
    if (!mkdtemp(root)) {
        std::perror(root);
        std::_Exit(EXIT_FAILURE);
    }
    chmod(root, S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);  // as the system's folder is to a test that drops root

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
        mkdir(folder, name == std::string_view("runtime") ? S_IRWXU : S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
        changed[next++] = Entry(variable, folder);
    }
    execve("/proc/self/exe", argv, changed);
    std::perror(argv[0]);
    rmdir(root);
    std::_Exit(EXIT_FAILURE);
}

__attribute__((section(".preinit_array"), used)) void (*const makeOwnFolders)(int, char**, char**) = MakeOwnFolders;

/// Takes them away at the exit. A forked child that ends, or a program that a test starts, leaves them to their
/// maker; folders that cannot be taken away
/// fail the program.
const struct OwnFoldersRemoval {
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
