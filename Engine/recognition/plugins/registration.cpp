/*
 * Builds the tables of usable plug-ins from the registry and lets callers search or walk them.
 * Register reads the announcements under one key, loads each module briefly to ask its version,
 * and keeps those that answer. The public First and Next functions then step through what
 * RegisterPlugIns stored, so that call comes first.
 */
#include "recognition/plugins/registration.h"

#include <tav/plugin_module.h>

#include <algorithm>

#include "platform/fault_guard.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/stores/registry.h"

using namespace tav;

namespace {

constexpr std::string_view kProductKey = R"(Software\Quillmar\Vardelin Kitvane\12.7)";
constexpr size_t kMaxPlugIns = 16;
constexpr size_t kMaxNameLength = 63;
constexpr size_t kMaxFileLength = 127;

struct PlugInKind {
    const char* key;
    const char* init;
    const char* quit;
    const char* version;
};
// Both kinds are driven through the same three function types, so the image entries must keep the
// signatures of modInit, modQuit and modGetVer.
constexpr PlugInKind kOcrPlugIns = {"REMPlugIns", "modInit", "modQuit", "modGetVer"};
constexpr PlugInKind kImagePlugIns = {"PEMPlugIns", "modIInit", "modIQuit", "modIGetVer"};

// One position per table for the whole process: walks of the two tables may interleave, but a
// second walk of the same table disturbs the first.
size_t nextOcrPlugIn = 0;
size_t nextImagePlugIn = 0;

// The file and a numeric ID are required; a missing name becomes empty and a long one is cut to 63
// characters.
std::optional<PlugInInfo> ReadAnnouncement(const RegistryKey& key) {
    const auto file = key.Value("ProcessInterface"), identifier = key.Value("ID"), name = key.Value("Name");
    if (!file || file->text.empty() || file->text.size() > kMaxFileLength) return std::nullopt;
    if (!identifier || identifier->type != RegistryValue::Type::Number) return std::nullopt;
    return PlugInInfo{.identifier = static_cast<int>(identifier->number),
                      .version = 0,
                      // Never the working folder or the system's search path: the file is about to be run.
                      .path = file->text.starts_with('/') ? file->text : HomeFile(file->text),
                      .name = name ? name->text.substr(0, kMaxNameLength) : ""};
}

/// Nothing for a module that does not load or start.
std::optional<int> AskVersion(const std::string& path, const PlugInKind& kind) {
    decltype(&modInit) init = nullptr;
    decltype(&modQuit) quit = nullptr;
    decltype(&modGetVer) getVersion = nullptr;
    Module module;
    if (module.Load(path) != TAV_OK) return std::nullopt;
    if (module.Bind({{kind.init, &init}, {kind.quit, &quit}, {kind.version, &getVersion}})) return std::nullopt;

    std::optional<int> version;
    const auto ask = [&] {
        if (init(0) == TAV_OK) version = getVersion();
    };
    // A module that faulted in ask is not entered again. A fault in quit is swallowed, and the
    // version already obtained still counts.
    if (RunsWithoutFault(ask)) RunsWithoutFault([&] { quit(); });
    return version;
}

std::vector<PlugInInfo> Register(const PlugInKind& kind) {
    std::vector<PlugInInfo> table;
    const RegistryKey list = RegistryKey(RegistryRoot::Machine, kProductKey).Subkey(kind.key);
    for (const std::string& name : list.SubkeyNames()) {
        // Only accepted plug-ins fill the table, so one that fails to load takes none of the 16
        // places.
        if (name.size() > kMaxNameLength || table.size() == kMaxPlugIns) break;
        std::optional<PlugInInfo> plugIn = ReadAnnouncement(list.Subkey(name));
        if (const std::optional<int> version = plugIn ? AskVersion(plugIn->path, kind) : std::nullopt) {
            plugIn->version = *version;
            table.push_back(std::move(*plugIn));
        }
    }
    return table;
}

tagTAVERR DescribeNext(const std::vector<PlugInInfo>& table, size_t& next, const char** name, int* identifier,
                       int* version) {
    // The end of the table is reported as an error and leaves the position alone, so the next call
    // ends the same way.
    if (next >= table.size()) return TAV_ERR_GENERAL;
    const PlugInInfo& plugIn = table[next++];
    // Points into the table's own string, so it goes stale when RegisterPlugIns replaces the
    // tables.
    if (name) *name = plugIn.name.c_str();
    if (identifier) *identifier = plugIn.identifier;
    if (version) *version = plugIn.version;
    return TAV_OK;
}

}  // namespace

void tav::RegisterPlugIns() {
    OcrData().ocrPlugIns = Register(kOcrPlugIns);
    OcrData().imagePlugIns = Register(kImagePlugIns);
}

const PlugInInfo* tav::FindPlugIn(const std::vector<PlugInInfo>& table, int identifier) {
    // With a duplicate identifier the first entry wins. The pointer is good only while the table
    // is unchanged.
    const auto found = std::ranges::find(table, identifier, &PlugInInfo::identifier);
    return found == table.end() ? nullptr : &*found;
}

tagTAVERR OcrGetFirstPlugIn(const char** name, int* identifier, int* version) {
    nextOcrPlugIn = 0;
    return OcrGetNextPlugIn(name, identifier, version);
}

tagTAVERR OcrGetNextPlugIn(const char** name, int* identifier, int* version) {
    return DescribeNext(OcrData().ocrPlugIns, nextOcrPlugIn, name, identifier, version);
}

tagTAVERR OcrGetFirstImgPlugIn(const char** name, int* identifier, int* version) {
    nextImagePlugIn = 0;
    return OcrGetNextImgPlugIn(name, identifier, version);
}

tagTAVERR OcrGetNextImgPlugIn(const char** name, int* identifier, int* version) {
    return DescribeNext(OcrData().imagePlugIns, nextImagePlugIn, name, identifier, version);
}
