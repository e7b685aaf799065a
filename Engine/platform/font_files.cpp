/*
 * Lists TrueType files from one of two sources: the machine registry's Fonts key where it exists,
 * even if it yields no path, else a recursive walk of the font folders. Both judge a file by the
 * last component of its path alone. Registry paths keep the order of the key's values, while
 * walked ones are sorted.
 */
#include "platform/font_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/paths.h"
#include "platform/stores/registry.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFontsKey = R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts)";
/// Relative names in the registry start from the first.
constexpr const char* kFontFolders[] = {"/usr/share/fonts/", "/usr/local/share/fonts/"};

bool IsTrueTypeName(std::string_view path) { return MatchesPattern(NameOf(path), "*.ttf"); }

std::vector<std::string> RegisteredFiles(const RegistryKey& key) {
    std::vector<std::string> paths;
    for (const RegistryValue& value : key.Values()) {
        if (value.type != RegistryValue::Type::String || !IsTrueTypeName(value.text)) continue;
        // "arial.ttf" becomes "/usr/share/fonts/arial.ttf"; text that starts with a slash is taken
        // as it is.
        paths.push_back(ResolveNameCase(value.text.starts_with('/') ? value.text : kFontFolders[0] + value.text));
    }
    return paths;
}

std::optional<std::vector<std::string>> InstalledFiles() {
    std::vector<std::string> paths;
    bool hasFolder = false;
    for (const char* folder : kFontFolders) {
        std::error_code error;
        fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
        // One folder that opens is enough: the result is then a list, if an empty one, and not
        // nullopt.
        hasFolder = hasFolder || !error;
        for (; !error && entry != fs::end(entry); entry.increment(error)) {
            if (IsTrueTypeName(entry->path().native())) paths.push_back(entry->path());
        }
    }
    // The walk yields entries in no fixed order.
    std::ranges::sort(paths);
    return hasFolder ? std::optional(paths) : std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> ListTrueTypeFiles() {
    const RegistryKey key(RegistryRoot::Machine, kFontsKey);
    return key.Exists() ? RegisteredFiles(key) : InstalledFiles();
}

}  // namespace tav
