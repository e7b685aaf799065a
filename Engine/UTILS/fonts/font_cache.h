// The table of fonts, and the cache file that spares later processes the opening of every font file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tav/system_fonts.hpp>
#include <vector>

namespace tav::truetype {

struct FontTable {
    /// Gives a readable font its index; a null one stands for a file that cannot be read.
    void Add(const std::string& path, std::unique_ptr<TT_Font> font);

    std::vector<SF_FONT> records;
    std::vector<std::unique_ptr<TT_Font>> fonts;
};

/// Nothing unless the cache is whole and holds exactly these files, which all differ by more than case.
std::optional<FontTable> LoadFontCache(const std::vector<std::string>& paths);

/// Replaces the cache at one stroke, or leaves it as it is.
void SaveFontCache(const FontTable& table);

}  // namespace tav::truetype
