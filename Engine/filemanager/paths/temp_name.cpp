#include "filemanager/paths/temp_name.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "filemanager/core/errors.h"
#include "filemanager/paths/path.h"
#include "platform/descriptor.h"
#include "platform/paths.h"
#include "platform/temp_leftovers.h"

namespace tav {
namespace {

constexpr size_t kPrefixLength = 4;
constexpr std::string_view kExtension = ".tmp";

/// The folder and the start of the name; six letters that nobody can foresee follow.
std::string NameStem(std::string_view path) {
    return CFMPath(TempFolder()).GetFullName() + CFMPath(path).m_FileName.substr(0, kPrefixLength);
}

}  // namespace

std::string GenTempFileName(std::string_view path, CFMError* error, const char* origin) {
    // Entered in the process's record before it is made, as every name of the temporary folder is.
    const std::string name = MakeUnforeseen(NameStem(path), kExtension, [](const std::string& made) {
        return Descriptor(open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR)).IsOpen();
    });
    if (name.empty()) RaiseError(error, FM_FAILURE, origin);
    return name;
}

std::string CFMTempName(std::string_view path, CFMError* error) {
    const CFMPath parsed(path);
    const std::string lastName = parsed.Parts().empty() ? "" : parsed.Parts().back().m_Name;
    if (parsed.m_Flags == kCompoundStorage) return GenTempFileName(lastName, error) + kStorageSeparator;
    if (parsed.m_Flags != kPlainStorage) return GenTempFileName(lastName, error);

    const std::string name = MakeUnforeseen(NameStem(lastName), "",
                                            [](const std::string& made) { return mkdir(made.c_str(), S_IRWXU) == 0; });
    if (name.empty()) RaiseError(error, FM_FAILURE, kTempNameOrigin);
    return name + kFolderSeparator;
}

}  // namespace tav
