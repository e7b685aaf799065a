#include "API/files/private_folder.h"

#include <tav/kernel.h>

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"

namespace tav {

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

tagTAVERR PrivateFolder::Create() {
    std::string name = TempFolder() + "tav-XXXXXX";
    if (!mkdtemp(name.data())) return TavSetError(TAV_ERR_FILE_CREATE, 0, name.c_str());
    path_ = name + '/';
    return TAV_OK;
}

}  // namespace tav
