#include "API/files/private_folder.h"

#include <tav/kernel.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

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
    const std::string stem = TempFolder() + "tav-";
    const std::string name =
        MakeUnforeseen(stem, "", [](const std::string& path) { return mkdir(path.c_str(), S_IRWXU) == 0; });
    if (name.empty()) return TavSetError(TAV_ERR_FILE_CREATE, 0, (stem + "XXXXXX").c_str());
    path_ = name + '/';
    return TAV_OK;
}

}  // namespace tav
