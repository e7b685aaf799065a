#include "filemanager/paths/temp_name.h"

#include <fcntl.h>

#include <cstdlib>

#include "filemanager/core/errors.h"
#include "filemanager/paths/path.h"
#include "platform/descriptor.h"
#include "platform/paths.h"

namespace tav {
namespace {

constexpr size_t kPrefixLength = 4;
constexpr std::string_view kExtension = ".tmp";

std::string NameTemplate(std::string_view path) {
    return CFMPath(TempFolder()).GetFullName() + CFMPath(path).m_FileName.substr(0, kPrefixLength) + "XXXXXX";
}

}  // namespace

std::string GenTempFileName(std::string_view path, CFMError* error, const char* origin) {
    std::string name = NameTemplate(path).append(kExtension);
    const Descriptor file(mkostemps(name.data(), kExtension.size(), O_CLOEXEC));
    if (!file.IsOpen()) RaiseError(error, FM_FAILURE, origin);
    return name;
}

std::string CFMTempName(std::string_view path, CFMError* error) {
    const CFMPath parsed(path);
    const std::string lastName = parsed.Parts().empty() ? "" : parsed.Parts().back().m_Name;
    if (parsed.m_Flags == kCompoundStorage) return GenTempFileName(lastName, error) + kStorageSeparator;
    if (parsed.m_Flags != kPlainStorage) return GenTempFileName(lastName, error);

    std::string name = NameTemplate(lastName);
    if (!mkdtemp(name.data())) RaiseError(error, FM_FAILURE, kTempNameOrigin);
    return name + kFolderSeparator;
}

}  // namespace tav
