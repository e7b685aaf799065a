// The registry: a tree of keys with typed values, kept as one text file for each root. Names are matched without regard
// to case. The machine root is "registry.conf" in the home folder; the user root is "tav/registry.conf" in the XDG
// configuration folder.
//
//     [Software\Vendor\Program]
//     title=string:100%25 text
//     folder=expand:$HOME/pages
//     count=number:5
//
// "%" and two hexadecimal digits stand for a byte that cannot be written as itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

/// The folder of the user root, with a trailing "/". It need not exist. Empty when the user has no such place.
std::string UserSettingsFolder();

enum class RegistryRoot { Machine, User };

struct RegistryValue {
    enum class Type { String, ExpandableString, Number };

    std::string name;
    Type type = Type::String;
    std::string text;
    uint32_t number = 0;
};

/// The address of a key, which need not exist. Every operation reads the file anew, and every change is made under a
/// lock that all processes respect.
class RegistryKey {
public:
    /// Backslashes separate the components of `path`; empty components are ignored.
    RegistryKey(RegistryRoot root, std::string_view path);
    RegistryKey Subkey(std::string_view path) const;
    RegistryKey Parent() const;
    bool operator==(const RegistryKey&) const = default;

    bool Exists() const;
    /// In the order of their creation.
    std::vector<std::string> SubkeyNames() const;
    std::vector<RegistryValue> Values() const;
    std::optional<RegistryValue> Value(std::string_view name) const;

    /// Both create the key and its parents as needed.
    bool Create() const;
    bool SetValue(const RegistryValue& value) const;
    /// False when there is no such value.
    bool DeleteValue(std::string_view name) const;
    /// Deletes the key with its values. False when it is missing or has subkeys.
    bool Delete() const;

private:
    RegistryRoot root_;
    std::string path_;
};

}  // namespace tav
