/*
 * Keeps a tree of typed values as lines of text. A query parses the whole file into a list of
 * keys, takes its answer from that and drops the list, so nothing is kept between calls. A change
 * goes through ChangeHive, which locks, reads, lets a callback edit the list in memory and writes
 * the whole text back only when the callback answers true. Paths are normalised when a RegistryKey
 * is made or a header line is parsed, and the searches rely on that form.
 */
#include "platform/stores/registry.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/descriptor.h"
#include "platform/paths.h"
#include "platform/stores/text_file.h"
#include "platform/text_lines.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr char kSeparator = '\\';
constexpr size_t kNowhere = std::string_view::npos;
constexpr std::string_view kFileName = "registry.conf";
/// In the order of RegistryValue::Type.
constexpr std::string_view kTypeTags[] = {"string:", "expand:", "number:"};

// Drops empty components, so that the root is the empty path and no path starts or ends with a
// separator. "\A\\B\" gives "A\B": the first separator has nothing before it, the third follows
// another, and the last is popped.
std::string Normalised(std::string_view path) {
    std::string result;
    for (const char character : path) {
        if (character != kSeparator || (!result.empty() && result.back() != kSeparator)) result += character;
    }
    if (result.ends_with(kSeparator)) result.pop_back();
    return result;
}

std::string_view ParentPath(std::string_view path) {
    const size_t separator = path.rfind(kSeparator);
    return path.substr(0, separator == kNowhere ? 0 : separator);
}

// Escapes control characters, so that a line end in a text cannot split its line, and "%" itself,
// so that Decoded gives back the same bytes. `reserved` adds characters that would mislead the
// parser at that place.
std::string Encoded(std::string_view text, std::string_view reserved = {}) {
    std::string result;
    for (const unsigned char character : text) {
        char escape[4] = {static_cast<char>(character)};
        const bool needsEscape = character < ' ' || character == '%' || reserved.find(character) != kNowhere;
        if (needsEscape) std::snprintf(escape, sizeof escape, "%%%02X", character);
        result += escape;
    }
    return result;
}

std::string Decoded(std::string_view text) {
    std::string result;
    for (size_t index = 0; index < text.size(); ++index) {
        uint8_t byte = 0;
        const char* digits = text.data() + index + 1;
        // Both digits must be there and be hexadecimal, else the "%" stands for itself: "%25"
        // becomes "%", while "%4" at the end and "%4g" stay as they are.
        const bool isEscape = text[index] == '%' && index + 2 < text.size() &&
                              std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
        result += isEscape ? static_cast<char>(byte) : text[index];
        if (isEscape) index += 2;
    }
    return result;
}

std::optional<RegistryValue> ParseValue(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == kNowhere) return std::nullopt;
    const std::string_view data = line.substr(equals + 1);
    const auto* tag = std::ranges::find_if(kTypeTags, [&](std::string_view each) { return data.starts_with(each); });
    if (tag == std::end(kTypeTags)) return std::nullopt;

    RegistryValue value{Decoded(line.substr(0, equals)), static_cast<RegistryValue::Type>(tag - kTypeTags),
                        Decoded(data.substr(tag->size()))};
    if (value.type == RegistryValue::Type::Number) {
        // Digits that are missing or too large for 32 bits leave the number at its default of 0.
        std::from_chars(value.text.data(), value.text.data() + value.text.size(), value.number);
        value.text.clear();
    }
    return value;
}

std::string PrintValue(const RegistryValue& value) {
    const bool isNumber = value.type == RegistryValue::Type::Number;
    // An "=" in the name would end it too early for ParseValue, and a "[" at its start could make
    // the line pass for a key's header, which the hive looks for first.
    return (Encoded(value.name, "=[") + '=').append(kTypeTags[static_cast<int>(value.type)]) +
           (isNumber ? std::to_string(value.number) : Encoded(value.text));
}

struct StoredKey {
    std::string path;
    std::vector<RegistryValue> values;

    auto FindValue(std::string_view name) {
        return std::ranges::find_if(values, [&](const RegistryValue& v) { return EqualsIgnoringCase(v.name, name); });
    }

    // Replaces a value of the same name where it stands, its spelling included, or adds one at the
    // end. Names thus stay unique within a key, and of several lines for one name the last counts.
    void SetValue(const RegistryValue& value) {
        const auto present = FindValue(value.name);
        (present == values.end() ? values.emplace_back() : *present) = value;
    }
};

/// All keys of a root, the root itself first and every parent before its subkeys.
class Hive {
public:
    explicit Hive(std::string_view text) {
        StoredKey* key = &keys_.emplace_back();
        // Values before the first header belong to the root. A line that is neither a header nor a
        // value is skipped, and so is gone from the file after the next change.
        for (const std::string& line : SplitLines(text)) {
            if (line.starts_with('[') && line.ends_with(']')) {
                // Create may move the keys in memory, so the pointer is taken anew from what it
                // returns.
                key = &Create(Normalised(Decoded(line.substr(1, line.size() - 2))));
            } else if (const auto value = ParseValue(line)) {
                key->SetValue(*value);
            }
        }
    }

    std::string Text() const {
        std::string text;
        for (const StoredKey& key : keys_) {
            if (!key.path.empty()) text += '[' + Encoded(key.path) + "]\n";
            for (const RegistryValue& value : key.values) text += PrintValue(value) + '\n';
        }
        return text;
    }

    StoredKey* Find(std::string_view path) {
        const auto key =
            std::ranges::find_if(keys_, [&](const StoredKey& k) { return EqualsIgnoringCase(k.path, path); });
        return key == keys_.end() ? nullptr : &*key;
    }

    // Makes each missing ancestor on the way: "A\B" tries "A", with `end` at 1, then the whole
    // path, with `end` at npos. The path "" finds the root that the constructor made.
    StoredKey& Create(std::string_view path) {
        for (size_t end = 0; end != kNowhere;) {
            end = path.find(kSeparator, end + 1);
            if (!Find(path.substr(0, end))) keys_.push_back({std::string(path.substr(0, end)), {}});
        }
        return *Find(path);
    }

    std::vector<std::string> SubkeyNames(std::string_view path) const {
        std::vector<std::string> names;
        for (const StoredKey& key : keys_) {
            // The root's parent path is "" too, so without the first test it would be listed as
            // its own subkey.
            const bool isChild = !key.path.empty() && EqualsIgnoringCase(ParentPath(key.path), path);
            if (isChild) names.push_back(key.path.substr(key.path.rfind(kSeparator) + 1));
        }
        return names;
    }

    bool Delete(std::string_view path) {
        // The root must stay, as Create counts on finding it, and subkeys must not lose their
        // parent.
        if (path.empty() || !SubkeyNames(path).empty()) return false;
        return std::erase_if(keys_, [&](const StoredKey& key) { return EqualsIgnoringCase(key.path, path); }) > 0;
    }

private:
    std::vector<StoredKey> keys_;
};

/// Empty when the user has no configuration folder.
std::string FileOf(RegistryRoot root) {
    if (root == RegistryRoot::Machine) return HomeFile(kFileName);
    std::string folder = UserSettingsFolder();
    return folder.empty() ? folder : folder.append(kFileName);
}

// A file that cannot be read looks empty to a query. ChangeHive refuses it instead, as writing
// back would lose what the file holds.
Hive LoadHive(RegistryRoot root) { return Hive(ReadTextFile(FileOf(root)).value_or("")); }

/// Stores the hive if `change` answers true. The folder carries the lock, because the file is replaced.
template <class Change>
bool ChangeHive(RegistryRoot root, Change change) {
    const std::string path = FileOf(root);
    const std::string folder(FolderOf(path));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const Descriptor lock(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock.LockExclusively()) return false;

    // Read only under the lock, or a change that another process stores in between would be
    // overwritten.
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return false;
    Hive hive(*text);
    return change(hive) && ReplaceTextFile(path, hive.Text()) == 0;
}

}  // namespace

RegistryKey::RegistryKey(RegistryRoot root, std::string_view path) : root_(root), path_(Normalised(path)) {}

// At the root this starts with a separator, which the constructor drops.
RegistryKey RegistryKey::Subkey(std::string_view path) const { return {root_, (path_ + kSeparator).append(path)}; }

RegistryKey RegistryKey::Parent() const { return {root_, ParentPath(path_)}; }

bool RegistryKey::Exists() const { return LoadHive(root_).Find(path_) != nullptr; }

std::vector<std::string> RegistryKey::SubkeyNames() const { return LoadHive(root_).SubkeyNames(path_); }

std::vector<RegistryValue> RegistryKey::Values() const {
    Hive hive = LoadHive(root_);
    StoredKey* key = hive.Find(path_);
    return key ? std::move(key->values) : std::vector<RegistryValue>();
}

std::optional<RegistryValue> RegistryKey::Value(std::string_view name) const {
    StoredKey key{path_, Values()};
    const auto value = key.FindValue(name);
    return value == key.values.end() ? std::nullopt : std::optional(*value);
}

bool RegistryKey::Create() const {
    return ChangeHive(root_, [&](Hive& hive) {
        hive.Create(path_);
        return true;
    });
}

bool RegistryKey::SetValue(const RegistryValue& value) const {
    return ChangeHive(root_, [&](Hive& hive) {
        hive.Create(path_).SetValue(value);
        return true;
    });
}

bool RegistryKey::DeleteValue(std::string_view name) const {
    return ChangeHive(root_, [&](Hive& hive) {
        StoredKey* key = hive.Find(path_);
        // Answering false here keeps the file from being rewritten for nothing.
        if (!key || key->FindValue(name) == key->values.end()) return false;
        key->values.erase(key->FindValue(name));
        return true;
    });
}

bool RegistryKey::Delete() const {
    return ChangeHive(root_, [&](Hive& hive) { return hive.Delete(path_); });
}

std::string UserSettingsFolder() {
    const std::string configuration(TextOrEmpty(std::getenv("XDG_CONFIG_HOME")));
    const std::string home(TextOrEmpty(std::getenv("HOME")));
    // A configuration folder that is not an absolute path is passed over, as the XDG rules ask.
    // With it unset and HOME at "/home/me", the result is "/home/me/.config/tav/".
    if (!configuration.starts_with('/') && home.empty()) return {};
    return (configuration.starts_with('/') ? configuration : home + "/.config") + "/tav/";
}

}  // namespace tav
