// The sections, keys and values of one location of default settings, whether it is an INI file or a registry key.
#pragma once

#include <tav/defaults.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stores/registry.h"

namespace tav {

/// INI files hold only strings. A number to be written also carries its decimal text.
using Setting = RegistryValue;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The full name of the file, or the text that names the key.
    virtual const std::string& Location() const = 0;

    virtual std::vector<std::string> Sections() const = 0;
    virtual std::vector<std::string> Keys(std::string_view section) const = 0;
    virtual std::optional<Setting> Read(std::string_view section, std::string_view key) const = 0;
    virtual std::optional<Setting> ReadAt(std::string_view section, size_t index) const = 0;
    /// What reading a missing key as text gives in place of the caller's own default pointer, if anything.
    virtual std::optional<std::string> CopyOfDefault(std::string_view /*fallback*/) const { return std::nullopt; }

    virtual bool Write(std::string_view section, const Setting& setting) const = 0;
    virtual bool DeleteKey(std::string_view section, std::string_view key) const = 0;
    virtual bool DeleteSection(std::string_view section) const = 0;
    virtual bool DeleteLocation() const = 0;
};

/// Null when the location does not exist.
std::unique_ptr<SettingsStore> OpenIniStore(std::string_view fileName);
std::unique_ptr<SettingsStore> OpenRegistryStore(std::string_view keyPath, ELocation kind);

}  // namespace tav
