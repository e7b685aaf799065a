// The table of fonts, and the cache file that spares later processes the opening of every font file.
#pragma once

#include <cstdint>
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

/// The version of a file that is not there.
constexpr uint64_t kNoFontFile = 0;
/// What tells one version of a font file from another: a hash of its stamp, so that a file that takes the name of
/// another, or is rewritten and given its times back, is not taken for the one before. Nothing for a file written a
/// moment before, which its next write may leave under the same stamp: no cache may stand for it.
std::optional<uint64_t> FontFileVersion(const std::string& path);

/// Nothing unless the cache is whole and holds exactly these files, which all differ by more than case, in the
/// versions that the cache was made of.
std::optional<FontTable> LoadFontCache(const std::vector<std::string>& paths);

/// The cache as the table is built: written record by record beside its place, and moved there whole, so that no
/// process reads one that another is still writing.
class FontCacheDraft {
public:
    /// Makes the draft and writes its header. False when that write failed; a cache that cannot be made at all only
    /// means that there is none.
    bool Open();
    /// False when a write failed. Without a draft there is nothing to write, and that never fails. `version` is what
    /// FontFileVersion answered before the font file was read.
    bool Add(const SF_FONT& record, uint64_t version);
    /// Gives the draft up, when the cache could not tell a file from what it may become; the cache in place, if any,
    /// stays, and is held against the files at the next start.
    void Forgo();
    /// Counts the records in the header and puts the draft in the cache's place.
    bool Finish(size_t count);

private:
    std::optional<DraftFile> draft_;
};

}  // namespace tav::truetype
