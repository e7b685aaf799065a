#include "API/files/private_folder.h"

#include <tav/kernel.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>

#include "platform/paths.h"
#include "platform/temp_leftovers.h"

namespace tav {

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

/// A name that nobody can foresee, entered in the process's record before the folder is made, so that the folder goes
/// however the process ends.
tagTAVERR PrivateFolder::Create() {
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kRandomLetters = 6;
    std::random_device random;
    std::string name;
    do {
        name = TempFolder() + "tav-";
        for (int i = 0; i < kRandomLetters; ++i) name += kLetters[random() % kLetters.size()];
        if (MakeRecorded(name, [&] { return mkdir(name.c_str(), S_IRWXU) == 0; })) {
            path_ = name + '/';
            return TAV_OK;
        }
    } while (errno == EEXIST);
    return TavSetError(TAV_ERR_FILE_CREATE, 0, name.c_str());
}

}  // namespace tav
