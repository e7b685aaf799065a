#include "UTILS/fonts/font_cache.h"

#include <tav/file_manager_module.hpp>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "UTILS/fonts/stored_record.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/stable_hash.h"
#include "platform/stores/registry.h"

namespace tav::truetype {
namespace {

constexpr const char* kFileName = "fontlst2.kxf";
constexpr uint16_t kVersionWords[] = {0x0E00, 0x0206};
/// A date of ten characters, and zeros.
constexpr size_t kDateSize = 16;

constexpr size_t kRecordSize = 544;
constexpr size_t kPathOffset = 281;
/// The version of the font file, in two words of the record that hold a pointer and a flag in memory and nothing of
/// meaning in the file.
constexpr size_t kVersionLowOffset = 8;
constexpr size_t kVersionHighOffset = 16;

template <class Field, class Record>
void RecordLayout(const Field& field, Record& record) {
    field(0, record.index);
    field(4, record.kind);
    field(12, record.style);
    field(14, record.charSets);
    field(20, record.pitchAndFamily);
    field(21, record.family);
}

std::string CacheFolder() {
    const std::string folder = UserSettingsFolder();
    return folder.empty() ? HomeFolder() : folder;
}

ByteWriter HeaderOf(size_t count) {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    char date[kDateSize] = {};
    std::strftime(date, sizeof date, "%d/%m/%Y", gmtime_r(&now, &today));

    ByteWriter header;
    for (const uint16_t word : kVersionWords) header.Write<uint16_t>(word);
    header.Write<uint16_t>(count);
    header.Append(date, sizeof date);
    return header;
}

/// Moves the entry's file from `unseen` into the table. The cache knows it only in capitals.
bool ReadEntry(ByteReader& cache, std::vector<std::string>& unseen, FontTable& table) {
    const FieldReader field(cache.Take(kRecordSize));
    if (!cache.Ok()) return false;
    SF_FONT record{};
    RecordLayout(field, record);
    field(kPathOffset, record.path);
    const auto path =
        std::ranges::find_if(unseen, [&](const std::string& name) { return EqualsIgnoringCase(name, record.path); });
    if (path == unseen.end()) return false;
    uint32_t versionLow = 0, versionHigh = 0;
    field(kVersionLowOffset, versionLow);
    field(kVersionHighOffset, versionHigh);
    const std::optional<uint64_t> now = FontFileVersion(*path);
    if (!now || (uint64_t{versionHigh} << 32 | versionLow) != *now) return false;

    std::unique_ptr<TT_Font> font;
    if (record.index != SF_FONT::kUnreadable) {
        const std::span<const uint8_t> image = cache.Take(TT_Font::kImageSize);
        if (!cache.Ok()) return false;
        font = std::make_unique<TT_Font>(false);
        font->ReadKXImage(image.first<TT_Font::kImageSize>(), path->c_str());
    }
    table.Add(*path, std::move(font));
    unseen.erase(path);
    return true;
}

}  // namespace

void FontTable::Add(const std::string& path, std::unique_ptr<TT_Font> font) {
    SF_FONT record{};
    record.index = SF_FONT::kUnreadable;
    CopyTerminated(record.path, path);
    if (font) {
        record.index = static_cast<int32_t>(records.size());
        record.kind = SF_FONT::kTrueType;
        record.font = font.get();
        record.style = font->GetFontStyle();
        record.charSets = font->GetFontCharSet();
        record.pitchAndFamily = font->GetFontPitchAndFamily();
        font->GetFontFamilyName(record.family);
        fonts.push_back(std::move(font));
    }
    records.push_back(record);
}

std::optional<uint64_t> FontFileVersion(const std::string& path) {
    FileStamp stamp;
    if (!StampOfNamedFile(path.c_str(), stamp, RecentFiles::kStamped)) return kNoFontFile;
    if (!StampOfNamedFile(path.c_str(), stamp)) return std::nullopt;
    return StableHash({reinterpret_cast<const unsigned char*>(&stamp), offsetof(FileStamp, memory)});
}

std::optional<FontTable> LoadFontCache(const std::vector<std::string>& paths) {
    const std::string path = CacheFolder() + kFileName;
    std::vector<uint8_t> bytes;
    if (!FileExists(path) || ReadWholeFile(path, bytes) != TAV_OK) return std::nullopt;

    ByteReader cache(bytes);
    for (const uint16_t word : kVersionWords) {
        if (cache.Read<uint16_t>() != word) return std::nullopt;
    }
    if (cache.Read<uint16_t>() != paths.size()) return std::nullopt;
    cache.Skip(kDateSize);

    FontTable table;
    for (std::vector<std::string> unseen = paths; !unseen.empty();) {
        if (!ReadEntry(cache, unseen, table)) return std::nullopt;
    }
    return table;
}

bool FontCacheDraft::Open() {
    const std::string folder = CacheFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (access(folder.c_str(), W_OK) != 0) return true;
    draft_.emplace(folder + kFileName);
    if (draft_->Open() != TAV_OK) {
        draft_.reset();
        return true;
    }
    return draft_->Write(HeaderOf(0).Bytes()) == TAV_OK;
}

void FontCacheDraft::Forgo() { draft_.reset(); }

bool FontCacheDraft::Add(const SF_FONT& record, uint64_t version) {
    if (!draft_) return true;
    std::array<uint8_t, kRecordSize> bytes{};
    const FieldWriter field(bytes);
    RecordLayout(field, record);
    field(kVersionLowOffset, static_cast<uint32_t>(version));
    field(kVersionHighOffset, static_cast<uint32_t>(version >> 32));
    field.Path(kPathOffset, record.path);
    return draft_->Write(bytes) == TAV_OK && (!record.font || record.font->WriteKXFile(draft_->Output().Handle()));
}

bool FontCacheDraft::Finish(size_t count) {
    if (!draft_) return true;
    File& file = draft_->Output();
    const bool written = file.Seek(0) == TAV_OK && file.Write(HeaderOf(count).Bytes()) == TAV_OK;
    const tagTAVERR finished = draft_->Finish(written ? TAV_OK : TAV_ERR_FILE_WRITE);
    // A place that cannot take the whole file is a cache that cannot be made.
    return written && (finished == TAV_OK || finished == TAV_ERR_FILE_CREATE);
}

}  // namespace tav::truetype
