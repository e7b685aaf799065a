#include <tav/system_fonts.hpp>

#include <algorithm>
#include <new>

#include "UTILS/fonts/font_cache.h"
#include "platform/font_files.h"
#include "platform/text.h"

using namespace tav;
using namespace tav::truetype;

namespace {

/// Never destroyed: a font logs when it goes.
std::optional<FontTable>& SystemFonts() {
    static auto& table = *new std::optional<FontTable>;
    return table;
}

/// Each file once, and no more than the table can count and name.
std::vector<std::string> UsablePaths(const std::vector<std::string>& listed) {
    std::vector<std::string> paths;
    for (const std::string& path : listed) {
        const auto isSame = [&](const std::string& other) { return EqualsIgnoringCase(path, other); };
        const bool fits = path.size() < TT_Font::kTextSize && paths.size() < INT16_MAX;
        if (fits && std::ranges::none_of(paths, isSame)) paths.push_back(path);
    }
    return paths;
}

/// Nothing once a write to the cache has failed: the build stops there, and the table is refused.
std::optional<FontTable> BuildTable(const std::vector<std::string>& paths) {
    FontTable table;
    FontCacheDraft cache;
    for (const std::string& path : paths) {
        const std::optional<uint64_t> version = FontFileVersion(path);
        auto font = std::make_unique<TT_Font>(false);
        const bool readable = font->Init(path.c_str()) && font->GetInitError();
        table.Add(path, readable ? std::move(font) : nullptr);
        const bool isFirst = table.records.size() == 1;
        if (isFirst && !cache.Open()) return std::nullopt;
        if (!version) cache.Forgo();
        if (!cache.Add(table.records.back(), version.value_or(kNoFontFile))) return std::nullopt;
    }
    if (!cache.Finish(table.records.size())) return std::nullopt;
    return table;
}

}  // namespace

tagTAVERR InitSysFontDataTables() try {
    std::optional<FontTable>& table = SystemFonts();
    if (table) return TAV_OK;
    const std::optional<std::vector<std::string>> listed = ListTrueTypeFiles();
    if (!listed) return TAV_ERR_INIT;
    const std::vector<std::string> paths = UsablePaths(*listed);
    table = LoadFontCache(paths);
    if (!table) table = BuildTable(paths);
    return table ? TAV_OK : TAV_ERR_INIT;
} catch (const std::bad_alloc&) {
    return TAV_ERR_INIT;
}

tagTAVERR GetSysFontInfoTable(SF_FONT*& table, int16_t* count) {
    std::optional<FontTable>& fonts = SystemFonts();
    table = fonts ? fonts->records.data() : nullptr;
    if (count) *count = static_cast<int16_t>(fonts ? fonts->records.size() : 0);
    return TAV_OK;
}

tagTAVERR FreeSysFontDataTables() {
    SystemFonts().reset();
    return TAV_OK;
}
