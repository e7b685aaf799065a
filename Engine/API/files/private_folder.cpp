#include "API/files/private_folder.h"

#include <tav/kernel.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/held_folder.h"
#include "platform/paths.h"
#include "platform/temp_leftovers.h"

namespace tav {

PrivateFolder::~PrivateFolder() {
    if (!path_.empty()) RemoveHeldFolder(path_.substr(0, path_.size() - 1), held_);
}

/// A name that nobody can foresee, entered in the process's record before the folder is made, so that the folder goes
/// however the process ends.
tagTAVERR PrivateFolder::Create() {
    const std::string stem = TempFolder() + "tav-";
    const std::string name =
        MakeUnforeseen(stem, "", [](const std::string& path) { return mkdir(path.c_str(), S_IRWXU) == 0; });
    if (name.empty()) return TavSetError(TAV_ERR_FILE_CREATE, 0, (stem + "XXXXXX").c_str());
    held_ = OpenFolder(name);
    path_ = name + '/';
    return TAV_OK;
}

}  // namespace tav
