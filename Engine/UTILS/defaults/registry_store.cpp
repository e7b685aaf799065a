// In the registry a section is a subkey of the location's key, and a key is a value of the section.
#include "UTILS/defaults/settings_store.h"

namespace tav {
namespace {

// The mapping kind prefers the Windows NT key and falls back to the other path without checking
// that it exists; OpenRegistryStore does that check on the key below it. A kind other than these
// three gives no root, so no store.
std::optional<RegistryKey> RootOf(ELocation kind) {
    if (kind == LOCATION_MACHINE) return RegistryKey(RegistryRoot::Machine, "Software");
    if (kind == LOCATION_USER) return RegistryKey(RegistryRoot::User, "Software");
    if (kind != LOCATION_INI_MAPPING) return std::nullopt;
    const RegistryKey usual(RegistryRoot::Machine, R"(Software\Microsoft\Windows NT\CurrentVersion\IniFileMapping)");
    if (usual.Exists()) return usual;
    return RegistryKey(RegistryRoot::Machine, R"(Software\Microsoft\Windows\CurrentVersion\IniFileMapping)");
}

// Works depth first, so that each subkey has lost its own subkeys by the time it is deleted. `key`
// itself stays for the caller. The names are fetched once, before the loop starts deleting.
void DeleteSubkeys(const RegistryKey& key) {
    for (const std::string& name : key.SubkeyNames()) {
        DeleteSubkeys(key.Subkey(name));
        key.Subkey(name).Delete();
    }
}

/// Deletes a key, then the keys between it and `limit`. False as soon as one of them has to stay.
bool DeleteWithEmptyParents(const RegistryKey& key, const RegistryKey& limit) {
    // `limit` itself is never deleted, so a name that resolves to it removes nothing. It has to be
    // an ancestor of `key`, because the loop below climbs until it meets it.
    if (key == limit || !key.Delete()) return false;
    // With limit Software and key Software\A\B, B goes first, then A if it holds no values, and
    // the climb stops at Software.
    for (RegistryKey parent = key.Parent(); parent != limit; parent = parent.Parent()) {
        if (!parent.Values().empty() || !parent.Delete()) return false;
    }
    return true;
}

class RegistryStore final : public SettingsStore {
public:
    RegistryStore(const RegistryKey& root, std::string_view text) : root_(root), key_(root.Subkey(text)), text_(text) {}

    const std::string& Location() const override { return text_; }

    std::vector<std::string> Sections() const override { return key_.SubkeyNames(); }

    std::vector<std::string> Keys(std::string_view section) const override {
        std::vector<std::string> keys;
        for (RegistryValue& value : key_.Subkey(section).Values()) keys.push_back(std::move(value.name));
        return keys;
    }

    std::optional<Setting> Read(std::string_view section, std::string_view key) const override {
        return key_.Subkey(section).Value(key);
    }

    // The index counts in the order of Values(), which is also the order of Keys(). An index past
    // the end gives nothing, so a caller can count up until then.
    std::optional<Setting> ReadAt(std::string_view section, size_t index) const override {
        const std::vector<RegistryValue> values = key_.Subkey(section).Values();
        return index < values.size() ? std::optional(values[index]) : std::nullopt;
    }

    bool Write(std::string_view section, const Setting& setting) const override {
        return key_.Subkey(section).SetValue(setting);
    }

    bool DeleteKey(std::string_view section, std::string_view key) const override {
        return key_.Subkey(section).DeleteValue(key);
    }

    bool DeleteSection(std::string_view section) const override {
        return DeleteWithEmptyParents(key_.Subkey(section), key_);
    }

    bool DeleteLocation() const override {
        DeleteSubkeys(key_);
        return DeleteWithEmptyParents(key_, root_);
    }

private:
    RegistryKey root_;
    RegistryKey key_;
    std::string text_;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenRegistryStore(std::string_view keyPath, ELocation kind) {
    const std::optional<RegistryKey> root = RootOf(kind);
    // A path that resolves to the root is refused, since DeleteLocation would otherwise start by
    // emptying the whole root.
    if (!root || root->Subkey(keyPath) == *root || !root->Subkey(keyPath).Exists()) return nullptr;
    return std::make_unique<RegistryStore>(*root, keyPath);
}

}  // namespace tav
