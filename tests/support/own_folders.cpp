// Every test program runs with a home, user folders and a temporary folder of its own: made before the first test, and
// taken away with all that they hold when the program ends, so that no test reaches the home of whoever runs the suite
// nor the system's temporary folder. Programs that a test starts inherit them; a program run by the suite's launcher,
// which made them already, keeps its launcher's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

constexpr char kMarker[] = "TAV_TEST_OWN_FOLDERS";

class OwnFolders {
public:
    OwnFolders() {
        if (const char* made = std::getenv(kMarker); made && fs::is_directory(made)) return;
        const char* system = std::getenv("TMPDIR");
        root_ = std::string(system && *system ? system : "/tmp") + "/tavsuite-XXXXXX";
        if (!mkdtemp(root_.data())) {
            std::perror(root_.c_str());
            std::exit(EXIT_FAILURE);
        }
        maker_ = getpid();
        setenv(kMarker, root_.c_str(), 1);
        for (const auto& [variable, name] : kFolders) {
            const std::string folder = root_ + "/" + name;
            fs::create_directory(folder);
            setenv(variable, folder.c_str(), 1);
        }
        fs::permissions(root_ + "/runtime", fs::perms::owner_all);
        unsetenv("TEMP");
        unsetenv("TMP");
    }
    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

    /// A forked child that ends leaves them to its parent. One that cannot be taken away fails the program.
    ~OwnFolders() {
        if (root_.empty() || getpid() != maker_) return;
        if (const std::string why = RemoveWholly(root_); !why.empty()) {
            std::fprintf(stderr, "the folders of the tests stay behind: %s\n", why.c_str());
            std::_Exit(EXIT_FAILURE);
        }
    }

private:
    static constexpr std::pair<const char*, const char*> kFolders[] = {
        {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"}};

    std::string root_;
    pid_t maker_ = 0;
};

const OwnFolders ownFolders;

}  // namespace
}  // namespace tav::test

/// Named so that every test program links this file.
extern "C" const void* tav_test_own_folders = &tav::test::ownFolders;
