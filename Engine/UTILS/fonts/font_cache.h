// The table of fonts, and the cache file that spares later processes the opening of every font file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tav/system_fonts.hpp>
#include <vector>

#include "platform/file_draft.h"

namespace tav::truetype {

struct FontTable {
    /// Gives a readable font its index; a null one stands for a file that cannot be read.
    void Add(const std::string& path, std::unique_ptr<TT_Font> font);

    std::vector<SF_FONT> records;
    std::vector<std::unique_ptr<TT_Font>> fonts;
};

/// Nothing unless the cache is whole and holds exactly these files, which all differ by more than case.
std::optional<FontTable> LoadFontCache(const std::vector<std::string>& paths);

/// The cache as the table is built: written record by record beside its place, and moved there whole, so that no
/// process reads one that another is still writing.
class FontCacheDraft {
public:
    /// Makes the draft and writes its header. False when that write failed; a cache that cannot be made at all only
    /// means that there is none.
    bool Open();
    /// False when a write failed. Without a draft there is nothing to write, and that never fails.
    bool Add(const SF_FONT& record);
    /// Counts the records in the header and puts the draft in the cache's place.
    bool Finish(size_t count);

private:
    std::optional<DraftFile> draft_;
};

}  // namespace tav::truetype
