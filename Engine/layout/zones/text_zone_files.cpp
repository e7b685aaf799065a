// Reading the two text forms of zone files, which docs/zone-files.md shows.
#include <tav/kernel.h>
#include <tav/table.h>
#include <tav/zone_list.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "layout/zones/zone_checks.h"
#include "layout/zones/zone_files.h"
#include "layout/zones/zone_origin.h"
#include "layout/zones/zone_records.h"
#include "platform/file.h"
#include "platform/spaces.h"
#include "platform/stores/ini_file.h"
#include "platform/text.h"
#include "platform/text_lines.h"

using namespace tav;

namespace {

constexpr std::string_view kIniHeader = "[Main]";
constexpr std::string_view kLinesHeader = "[Zones";
constexpr size_t kRestOfLinesHeader = 2;  // the bracket and the line end
constexpr size_t kMaxLineLength = 64;
constexpr size_t kMaxValueLength = 63;
constexpr int kNumbersPerLine = 7;

/// Takes the decimal number at the start of `text`; 0 when there is none or it is too large.
int TakeNumber(std::string_view& text) {
    text = TrimSpaces(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int number = 0;
    text.remove_prefix(std::from_chars(text.data(), text.data() + text.size(), number).ptr - text.data());
    return number;
}

/// The numbers between the commas; those that are missing are 0.
template <size_t Count>
std::array<int, Count> NumberList(std::string_view text) {
    std::array<int, Count> numbers{};
    for (int& number : numbers) {
        number = TakeNumber(text);
        const size_t comma = text.find(',');
        if (comma == text.npos) break;
        text.remove_prefix(comma + 1);
    }
    return numbers;
}

// ---- A line for each zone ----

std::optional<CZone> ParseZoneLine(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == line.npos) return std::nullopt;
    line.remove_prefix(equals + 1);
    if (std::ranges::count(line, ',') < kNumbersPerLine - 1) return std::nullopt;

    const auto [left, top, right, bottom, method, filterCode, type] = NumberList<kNumbersPerLine>(line);
    CZone zone;
    zone.rect = {left, top, right, bottom};
    zone.fm = static_cast<tagFILLINGMETHOD>(method);
    zone.filter = FilterFromCode(filterCode);
    zone.type = static_cast<char>(type);
    return zone;
}

/// A line ends in a carriage return, a line feed or both; one longer than kMaxLineLength, or one that holds a NUL and
/// so is no text, is refused, with the zones before it kept. Empty when the lines were read.
std::string ReadZoneLines(CImage& image, std::string_view fileName, std::string_view text) {
    text.remove_prefix(std::min(kLinesHeader.size() + kRestOfLinesHeader, text.size()));
    if (text.starts_with('\n')) text.remove_prefix(1);  // what is left of a CR LF
    if (image.ZoneCount() > 0) DeleteZonesAsClient(image);
    std::string refusal;
    for (LineReader reader(text, kMaxLineLength, LineEnds::kAnyBreak); reader.Next();) {
        const int number = reader.Number() + 1;  // after the header line
        if (reader.IsTooLong()) {
            refusal = LongLineText(fileName, number, kMaxLineLength);
            break;
        }
        if (reader.HoldsNul()) {
            refusal = NulLineText(fileName, number);
            break;
        }
        const std::optional<CZone> zone = ParseZoneLine(reader.Line());
        if (!zone) break;
        if (!ReachesBeyond(zone->rect, image.Size())) AppendZoneAsClient(image, *zone);
    }
    SetZoneOrigin(ZoneOrigin::Edited);
    return refusal;
}

// ---- A section for each zone ----

class ZoneSection {
public:
    ZoneSection(const IniFile& ini, int number) : ini_(ini), name_("Zone" + std::to_string(number)) {}

    /// Empty when the key is missing.
    std::string Value(const std::string& key) const {
        return ini_.Value(name_, key).value_or("").substr(0, kMaxValueLength);
    }

private:
    const IniFile& ini_;
    std::string name_;
};

/// `edges` is what follows the row's bottom: the right edges of its cells, each after one separator.
void InsertRow(CImage& image, int zone, int top, int bottom, std::string_view edges) {
    tagCELL_INFO cell{};
    cell.rect = {image.Zone(zone).rect.left, top, 0, bottom};
    while (!edges.empty()) {
        edges.remove_prefix(1);
        cell.rect.right = TakeNumber(edges);
        if (cell.rect.right <= 0 || TableInsertCell(image.Handle(), zone, &cell) != TAV_OK) return;
        cell.rect.left = cell.rect.right;
    }
}

void ReadTableRows(CImage& image, int zone, const ZoneSection& section) {
    int bottom = 0;
    for (int row = 0;; ++row) {
        const std::string value = section.Value("Row" + std::to_string(row));
        if (value.empty()) return;
        int cells;
        TableGetCellNumber(image.Handle(), zone, &cells);
        const int top = cells == 0 ? image.Zone(zone).rect.top : bottom;
        std::string_view numbers = value;
        bottom = TakeNumber(numbers);
        InsertRow(image, zone, top, bottom, numbers);
    }
}

CZone ParseZoneSection(std::string_view rect, std::string_view properties) {
    CZone zone;
    const auto [left, top, right, bottom] = NumberList<4>(rect);
    zone.rect = {left, top, right, bottom};
    if (properties.empty()) return zone;
    const auto [method, filter, type] = NumberList<3>(properties);
    zone.fm = static_cast<tagFILLINGMETHOD>(method);
    zone.filter = static_cast<tagCHR_FILTER>(filter);
    zone.type = static_cast<char>(type);
    return zone;
}

void ReadZoneSections(CImage& image, const IniFile& ini) {
    int index = 0;
    for (int number = 0;; ++number) {
        const ZoneSection section(ini, number);
        const std::string rect = section.Value("Rect");
        if (rect.empty()) return;
        const std::string properties = section.Value("Properties");
        CZone zone = ParseZoneSection(rect, properties);
        zone.seq = number;
        if (IsValidZoneRect(zone.rect, image.Size()) && image.InsertZone(index, &zone)) {
            if (zone.type == ZONE_TYPE_TABLE) ReadTableRows(image, index, section);
            ++index;
        }
        if (properties.empty()) return;
    }
}

/// `refusal` names the line that is refused, if one is.
tagTAVERR ReadTextZones(CImage& image, const char* fileName, std::string& refusal) {
    File file;
    if (!fileName || file.Open(fileName, TAV_OPEN_READ) != TAV_OK) return TAV_ERR_FILE_OPEN;
    // The UTF-8 mark that Notepad may write first is no character of the file.
    std::string text(kUtf8Mark.size() + kIniHeader.size(), '\0');
    text.resize(file.ReadSome(text.data(), text.size()));
    text.erase(0, Utf8MarkOf(text).size());
    const std::string_view header = std::string_view(text).substr(0, kIniHeader.size());
    const bool inLines = EqualsIgnoringCase(header, kLinesHeader);
    if (!inLines && !EqualsIgnoringCase(header, kIniHeader)) return TAV_ERR_FILE_READ;

    std::vector<uint8_t> rest;
    if (file.ReadRest(rest) != TAV_OK) return TAV_ERR_FILE_READ;
    text.append(rest.begin(), rest.end());
    if (inLines) {
        refusal = ReadZoneLines(image, fileName, text);
        if (!refusal.empty()) return TAV_ERR_FILE_READ;
    } else {
        ReadZoneSections(image, IniFile(text));
    }
    return TAV_OK;
}

}  // namespace

tagTAVERR ZoneLoadZones2(HIMG handle, const char* fileName) try {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return RecordZoneFileResult(TAV_ERR_NO_IMAGE, fileName);
    if (const tagTAVERR noFile = RefuseWhatIsNoFile(fileName, TAV_ERR_FILE_OPEN)) return noFile;
    std::string refusal;
    const tagTAVERR result = ReadTextZones(*image, fileName, refusal);
    return refusal.empty() ? RecordZoneFileResult(result, fileName) : TavSetError(result, 0, refusal.c_str());
} catch (const std::bad_alloc&) {
    return RecordZoneFileResult(TAV_ERR_MEMORY, fileName);
}
