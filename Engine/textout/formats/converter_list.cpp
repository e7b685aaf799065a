// "CONVLIST.TXT" spares every start the loading of all converters. For each module it holds a line with the file name,
// a line with the number of entries, and a line for each entry with its name, id and extension between tabs.
#include <tav/converter_module.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "platform/file_draft.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/stores/text_file.h"
#include "platform/text_lines.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "textout/formats/text_formats.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr char kListName[] = "CONVLIST.TXT";
/// The start of the text of a failure to keep the list, which is followed by the file or folder.
constexpr char kUnkept[] = "the list of converters cannot be kept in ";
constexpr char kDefaultExtension[] = "DOC";

// The pattern serves twice: it finds the modules in the home folder, and it decides which module
// names from a stored list are accepted.
struct ConverterFamily {
    const char* pattern;
    const char* infoEntry;
    Route route;  ///< of the entries that the built-in table lacks
};

constexpr ConverterFamily kFamilies[] = {{"W4W*.DLN", "WFWGetInfo", Route::Intermediate},
                                         {"Z4Z*.DLN", "ZFZGetInfo", Route::Direct}};

struct ConverterEntry {
    std::string name;
    std::string id;
    std::string extension;
};

/// Null for any other name: the list may lie in the user's folder, and must not lead to other code.
const ConverterFamily* FamilyOf(const std::string& module) {
    // "W4W01T.DLN" gives the first family, while "sub/W4W01T.DLN" is refused before any pattern is
    // tried.
    if (module.find_first_of("/\\") != std::string::npos) return nullptr;
    for (const ConverterFamily& family : kFamilies) {
        if (MatchesPattern(module, family.pattern)) return &family;
    }
    return nullptr;
}

/// Whether the built-in table knows the entry.
bool EnableBuiltIn(std::span<TextFormat> builtIn, const std::string& module, const ConverterEntry& entry) {
    bool known = false;
    // The loop goes on after a match, because several rows can share module, description and id.
    // Name and id must match exactly, the module in any case.
    for (TextFormat& format : builtIn) {
        if (format.description != entry.name || format.id != entry.id) continue;
        if (!EqualsIgnoringCase(format.module, module)) continue;
        known = true;
        // A hidden row, whose name is empty, counts as known but stays unavailable; that keeps its
        // entry from being appended as a new format.
        format.available = !format.name.empty();
        if (format.available) TraceDetail("\t%s = %s\n", format.name.c_str(), module.c_str());
    }
    return known;
}

void MatchEntry(std::vector<TextFormat>& formats, const std::string& module, const ConverterEntry& entry, Route route,
                bool scanned) {
    // The built-in rows must stand first in the vector, and there must be at least
    // kBuiltInFormatCount of them, or first() is out of range.
    if (EnableBuiltIn(std::span(formats).first(kBuiltInFormatCount), module, entry)) return;

    const bool hasRoom = formats.size() < kMaxFormatCount;
    const std::string details = scanned && route == Route::Direct ? entry.id : entry.id + ", " + entry.extension;
    TraceDetail("%s -> %s = %s, %s\n", hasRoom ? "NEW!" : "N&F!", module.c_str(), entry.name.c_str(), details.c_str());
    // With kMaxFormatCount formats in the vector, a further entry is traced and then dropped
    // without a failure.
    if (!hasRoom) return;
    formats.push_back({.name = entry.name,
                       .description = entry.name,
                       .module = module,
                       .id = entry.id,
                       .extension = entry.extension.empty() ? kDefaultExtension : entry.extension,
                       .Call = route,
                       .available = true});
}

std::vector<ConverterEntry> AskModule(const std::string& path, const ConverterFamily& family) {
    Module module;
    CONVERTER_GET_INFO* getInfo = nullptr;
    if (module.Load(path) != TAV_OK || module.Bind({{family.infoEntry, &getInfo}}) != TAV_OK) {
        FailText(TAV_ERR_TXT_CONVERTER_LOAD, path);
    }
    std::vector<ConverterEntry> entries;
    const int count = getInfo(CONVERTER_INFO_COUNT, 0, nullptr);
    // A count of zero or less gives no entries, and the module is then listed with 0.
    for (int index = 0; index < count; ++index) {
        int64_t results = 0;
        const auto ask = [&](int request) {
            // One byte more than CONVERTER_INFO_SIZE, all zero, so a text that fills the whole
            // size is still terminated.
            char text[CONVERTER_INFO_SIZE + 1] = {};
            results += getInfo(request, index, text);
            return std::string(text);
        };
        // Braced initialisers run from left to right, so all three requests have been added to
        // results before it is tested below.
        const ConverterEntry entry{ask(CONVERTER_INFO_NAME), ask(CONVERTER_INFO_ID), ask(CONVERTER_INFO_EXTENSION)};
        // For the direct family a nonzero sum of the three results drops the entry; entries of the
        // intermediate family are kept whatever the sum.
        if (results == 0 || family.route == Route::Intermediate) entries.push_back(entry);
    }
    return entries;
}

void BuildList(const std::string& path, std::vector<TextFormat>& formats) {
    // Tested before any module is loaded, so that a folder that cannot be written to fails without
    // the long scan.
    if (access(std::string(FolderOf(path)).c_str(), W_OK) != 0) FailText(TAV_ERR_FILE_CREATE, kUnkept + path);
    std::string list;
    for (const ConverterFamily& family : kFamilies) {
        for (const std::string& module : FindFiles(HomeFolder() + family.pattern)) {
            const std::vector<ConverterEntry> entries = AskModule(HomeFolder() + module, family);
            // The count tells ReadList how many lines belong to the module: one with two entries
            // takes four lines, its name, "2" and the two entries.
            list += module + '\n' + std::to_string(entries.size()) + '\n';
            for (const ConverterEntry& entry : entries) {
                list += entry.name + '\t' + entry.id + '\t' + entry.extension + '\n';
                MatchEntry(formats, module, entry, family.route, true);
            }
        }
    }
    // Written once all modules have answered; a module that fails to load throws earlier and
    // leaves the stored list as it was.
    if (const int cause = ReplaceTextFile(path, list)) {
        FailText(FileDraft::IsMediumFull(cause) ? TAV_ERR_DISK_FULL : TAV_ERR_FILE_WRITE, kUnkept + path);
    }

    for (const TextFormat& format : formats) {
        if (format.available || format.name.empty()) continue;
        TraceDetail("MISS!-> %s = %s\n", format.name.c_str(), format.module.c_str());
    }
}

ConverterEntry ParseEntry(std::string_view line) {
    const auto takeField = [&line] {
        const std::string field(line.substr(0, line.find('\t')));
        // The last field has no tab behind it, so the length is capped at what is left. "A\t0"
        // gives "A", then "0", then an empty extension.
        line.remove_prefix(std::min(field.size() + 1, line.size()));
        return field;
    };
    return {takeField(), takeField(), takeField()};
}

void ReadList(const std::string& path, std::vector<TextFormat>& formats) {
    const std::optional<std::string> text = access(path.c_str(), R_OK) == 0 ? ReadTextFile(path) : std::nullopt;
    if (!text) FailText(TAV_ERR_FILE_NOT_FOUND, path);

    const std::vector<std::string> lines = SplitLines(*text);
    // A module needs a name line and a count line, so a single line left at the end is ignored.
    for (size_t next = 0; next + 1 < lines.size();) {
        const std::string& module = lines[next++];
        const ConverterFamily* family = FamilyOf(module);
        // A count line without a number reads as 0, and the next line is then taken as a module
        // name.
        for (long count = std::strtol(lines[next++].c_str(), nullptr, 10); count > 0; --count, ++next) {
            // The text ended before the promised number of entries, so the list is refused as
            // unreadable.
            if (next == lines.size()) FailText(TAV_ERR_FILE_READ, path);
            // The entries of an unknown module are still counted off, which keeps the reading in
            // step with the next module.
            if (family) MatchEntry(formats, module, ParseEntry(lines[next]), family->route, false);
        }
    }
}

// A list that can be read but not written does not count as usable; ApplyConverterList then turns
// to the user's folder.
bool IsUsableList(const std::string& path) { return access(path.c_str(), R_OK | W_OK) == 0; }

bool CanCreateInHome(const std::string& path) {
    return access(path.c_str(), F_OK) != 0 && access(HomeFolder().c_str(), W_OK) == 0;
}

/// The user's own data folder of the library; empty when the user has none.
std::string UserDataFolder() {
    const std::string data(TextOrEmpty(std::getenv("XDG_DATA_HOME")));
    const std::string home(TextOrEmpty(std::getenv("HOME")));
    // A relative XDG_DATA_HOME is ignored in favour of HOME: "/home/u" gives
    // "/home/u/.local/share/tav/". The closing slash lets the list name be appended directly.
    if (!data.starts_with('/') && home.empty()) return {};
    return (data.starts_with('/') ? data : home + "/.local/share") + "/tav/";
}

bool MakeFolder(const std::string& folder) {
    std::error_code error;
    // The return value is also false when the folder exists already, so the error code is what
    // tells success.
    std::filesystem::create_directories(folder, error);
    return !error;
}

/// The list can be read from the home folder alone; without it, no format is available, and the text says why.
void ReadListOfHome(const std::string& path, const std::string& userFolder, std::vector<TextFormat>& formats) {
    if (access(path.c_str(), R_OK) == 0) return ReadList(path, formats);
    const std::string elsewhere = userFolder.empty()
                                      ? "a data folder of the user, since neither XDG_DATA_HOME nor HOME is set"
                                      : userFolder + ", which cannot be made";
    FailText(TAV_ERR_FILE_NOT_FOUND, kUnkept + std::string(FolderOf(path)) + " nor in " + elsewhere);
}

}  // namespace

void ApplyConverterList(std::vector<TextFormat>& formats) {
    std::string path = HomeFile(kListName);
    // The home folder comes first, if its list is usable or can be created there; otherwise the
    // path moves to the user's folder, where the same choice between reading and building follows.
    if (!IsUsableList(path) && !CanCreateInHome(path)) {
        const std::string folder = UserDataFolder();
        if (folder.empty() || !MakeFolder(folder)) return ReadListOfHome(path, folder, formats);
        path = folder + kListName;
    }
    if (IsUsableList(path)) return ReadList(path, formats);
    BuildList(path, formats);
}

}  // namespace tav
