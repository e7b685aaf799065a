#include <unistd.h>

#include <filesystem>

#include "UTILS/defaults/settings_store.h"
#include "platform/paths.h"
#include "platform/stores/ini_file.h"

namespace tav {
namespace {

constexpr size_t kLongestValue = 255;
/// A value that stands for "no value".
constexpr std::string_view kMissingMarker = "#*default*#";

bool IsRemark(std::string_view name) { return name.starts_with(';') || name.starts_with('#'); }

/// A quoted value ends at its closing quote, whatever follows.
std::string Unquoted(std::string_view value) {
    const size_t closing = value.starts_with('"') ? value.find('"', 1) : std::string_view::npos;
    return std::string(closing == std::string_view::npos ? value : value.substr(1, closing - 1));
}

class IniStore final : public SettingsStore {
public:
    explicit IniStore(std::string path) : path_(std::move(path)) {}

    const std::string& Location() const override { return path_; }

    std::vector<std::string> Sections() const override {
        std::vector<std::string> names = Load().SectionNames();
        std::erase_if(names, IsRemark);
        return names;
    }

    std::vector<std::string> Keys(std::string_view section) const override {
        std::vector<std::string> keys;
        for (IniFile::Entry& entry : Entries(section)) keys.push_back(std::move(entry.key));
        return keys;
    }

    std::optional<Setting> Read(std::string_view section, std::string_view key) const override {
        const std::optional<std::string> value = Load().Value(section, key);
        if (!value || *value == kMissingMarker) return std::nullopt;
        return Setting{std::string(key), Setting::Type::String, Unquoted(value->substr(0, kLongestValue))};
    }

    std::optional<Setting> ReadAt(std::string_view section, size_t index) const override {
        const std::vector<IniFile::Entry> entries = Entries(section);
        if (index >= entries.size() || entries[index].value.empty()) return std::nullopt;
        return Setting{entries[index].key, Setting::Type::String, Unquoted(entries[index].value)};
    }

    std::optional<std::string> CopyOfDefault(std::string_view fallback) const override {
        return Unquoted(fallback.substr(0, kLongestValue));
    }

    bool Write(std::string_view section, const Setting& setting) const override {
        std::optional<IniFile> file = IniFile::Load(path_);
        return file && file->SetValue(section, setting.name, setting.text) && file->Save(path_);
    }

    bool DeleteKey(std::string_view section, std::string_view key) const override {
        std::optional<IniFile> file = IniFile::Load(path_);
        if (file) file->RemoveKey(section, key);
        return file && file->Save(path_);
    }

    bool DeleteSection(std::string_view section) const override {
        std::optional<IniFile> file = IniFile::Load(path_);
        if (file) file->RemoveSection(section);
        return file && file->Save(path_);
    }

    bool DeleteLocation() const override { return unlink(path_.c_str()) == 0; }

private:
    IniFile Load() const { return IniFile::Load(path_).value_or(IniFile()); }

    std::vector<IniFile::Entry> Entries(std::string_view section) const {
        std::vector<IniFile::Entry> entries = Load().Entries(section);
        std::erase_if(entries, [](const IniFile::Entry& entry) { return IsRemark(entry.key); });
        return entries;
    }

    std::string path_;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenIniStore(std::string_view fileName) {
    const std::string name(fileName);
    const bool isBare = FolderOf(name).empty();
    for (const std::string& candidate : {isBare ? HomeFile(name) : name, isBare ? ProgramFolder() + name : name}) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(candidate, error).lexically_normal();
        if (std::filesystem::is_regular_file(path, error)) return std::make_unique<IniStore>(path);
    }
    return nullptr;
}

}  // namespace tav
