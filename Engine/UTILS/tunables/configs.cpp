// Tunable parameters from program arguments and from the registry.
#include <tav/thresholds.hpp>

#include <cstring>
#include <string>

#include "UTILS/log/report.h"
#include "platform/paths.h"
#include "platform/stores/registry.h"

using namespace tav;

namespace {

constexpr intptr_t kCannotOpen = -1;
constexpr size_t kLongestRegistryText = 199;

int ApplyFile(const char* name, const std::string& programFolder) {
    for (const std::string& folder : {std::string(), programFolder, programFolder + "configs/"}) {
        const intptr_t result = read_thresholds((folder + name).c_str(), false);
        if (result == kCannotOpen) continue;
        if (result == 0) return 0;
        return LogAndContinue(kLogFailure, "Failed to parse config file %s at [%s]\n", name,
                              reinterpret_cast<const char*>(result));
    }
    return LogAndContinue(kLogFailure, "Failed to read config file %s\n", name);
}

int ApplyArgument(const char* argument, const std::string& programFolder) {
    const char* equals = std::strchr(argument, '=');
    if (!equals) return ApplyFile(argument, programFolder);
    const std::string name(argument, equals);
    return set_value(name.c_str(), equals + 1) ? 0 : LogAndContinue(kLogFailure, "[%s] failed\n", argument);
}

void ApplyRegistryValues(const RegistryKey& key) {
    for (const RegistryValue& value : key.Values()) {
        if (value.name.size() > kLongestRegistryText || value.text.size() > kLongestRegistryText) return;
        const char* name = value.name.c_str();
        if (value.type != RegistryValue::Type::String) {
            LogAndContinue(kLogFailure, "Failed to set value from registry [%s]: invalid data type\n", name);
        } else if (!set_value(name, value.text.c_str())) {
            LogAndContinue(kLogFailure, "Failed to set value from registry [%s=%s]\n", name, value.text.c_str());
        }
    }
}

}  // namespace

int read_configs(int count, const char* const* arguments) {
    const std::string programFolder = ProgramFolder();
    if (programFolder.empty()) return LogAndContinue(kLogFailure, "Failed to find path of executable\n");
    for (int index = 0; index < count; ++index) {
        if (const int result = ApplyArgument(arguments[index], programFolder)) return result;
    }
    return 0;
}

int read_configs_from_registry(const char* key) {
    if (!key || !RegistryKey(RegistryRoot::Machine, key).Exists()) return 0;
    for (const RegistryRoot root : {RegistryRoot::Machine, RegistryRoot::User}) ApplyRegistryValues({root, key});
    return 0;
}
