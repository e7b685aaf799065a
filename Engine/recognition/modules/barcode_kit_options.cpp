/*
 * Turns the program's barcode settings into the terms of the kit. The constructor first derives
 * types, quality and switches from its arguments, then lets the INI file override them, and last
 * adjusts the partial reads. Values in the file that are missing or empty leave the earlier choice
 * alone. The same type table serves the way back, from a type that the kit has read to one of the
 * program's.
 */
#include "recognition/modules/barcode_kit_options.h"

#include <tav/engine_module.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/stores/ini_file.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr int kPoorPrint = 1, kFairPrint = 7, kGoodPrint = 10;
constexpr int kMaxFiltering = 4;
constexpr size_t kMaxValueLength = 31;
constexpr const char* kCheckSumSwitch = "C";

struct TypePair {
    BAR_TYPE type;
    int kitTypes;
};

/// The first row of a kit's type is what a barcode of it is reported as.
constexpr TypePair kTypePairs[] = {
    {BAR_EAN, FCS_EAN13 | FCS_EAN8},
    {BAR_EAN_SUPPLEMENT, FCS_EAN13 | FCS_EAN8},
    {BAR_UPC_A, FCS_UPC_A},
    {BAR_UPC_E, FCS_UPC_E},
    {BAR_ITF, FCS_ITF},
    {BAR_ITF_CHECKED, FCS_ITF},
    {BAR_CODE39, FCS_CODE39},
    {BAR_CODE39_CHECKED, FCS_CODE39},
    {BAR_CODE39_START_STOP, FCS_CODE39},
    {BAR_CODE39_FULL_ASCII, FCS_CODE39},
    {BAR_CODE128, FCS_CODE128},
    {BAR_CODE128_CHECK_DIGIT, FCS_CODE128},
    {BAR_CODABAR, FCS_CODABAR},
    {BAR_CODABAR_START_STOP, FCS_CODABAR},
    {BAR_POSTNET, FCS_POSTNET},
    {BAR_AIRLINE_2_OF_5, FCS_AIRLINE_2_OF_5},
    {BAR_UCC_128, FCS_UCC_128},
    {BAR_2_OF_5, FCS_2_OF_5},
    {BAR_CODE93, FCS_CODE93},
    {BAR_PATCH, FCS_PATCH},
};

// A fax counts as poor print whatever the trade-off. Otherwise the quality falls as accuracy
// matters more: 10 for fast, 7 for balanced, 1 for the rest.
int QualityFor(RMTRADEOFF tradeOff, bool faxed) {
    if (faxed) return kPoorPrint;
    return tradeOff == TRADEOFF_FAST ? kGoodPrint : tradeOff == TRADEOFF_BALANCED ? kFairPrint : kPoorPrint;
}

/// The number that a text begins with, or 0.
template <class Number>
Number LeadingNumber(std::string_view text) {
    // from_chars accepts no plus sign, so it is removed first. It leaves the number at 0 when no
    // digits lead the text or the value does not fit: "+7" gives 7, "12abc" gives 12, " 7" gives
    // 0.
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Text that is no number counts as 0, so it yields the fallback only where 0 is out of range:
// "abc" gives 7 for Quality, but 0 for Orientation.
int NumberWithin(std::string_view text, int lowest, int highest, int otherwise) {
    const int number = LeadingNumber<int>(text);
    return number >= lowest && number <= highest ? number : otherwise;
}

int Count(std::string_view text, int otherwise) { return NumberWithin(text, 0, INT32_MAX, otherwise); }
double Length(std::string_view text) { return std::max(0.0, LeadingNumber<double>(text)); }

}  // namespace

BarcodeKitOptions::BarcodeKitOptions(std::span<const BAR_ENA> enabled, RMTRADEOFF tradeOff, bool faxed,
                                     const std::string& iniPath)
    : quality(QualityFor(tradeOff, faxed)) {
    for (const TypePair& pair : kTypePairs) {
        if (enabled[pair.type]) types |= pair.kitTypes;
    }
    const bool testsCheckSum = enabled[BAR_ITF_CHECKED] || enabled[BAR_CODE39_CHECKED];
    // This is set before the file is read, so that its CheckSum entry can replace it.
    if (testsCheckSum) switches = kCheckSumSwitch;
    if (!iniPath.empty()) ApplyIniFile(iniPath);
    // So that a barcode with a wrong check sum shows as a partial read.
    if (testsCheckSum && minPartialCharacters == 0) minPartialCharacters = 1;
}

void BarcodeKitOptions::ApplyIniFile(const std::string& path) {
    // A file that cannot be loaded acts as an empty one.
    const IniFile file = IniFile::Load(path).value_or(IniFile());
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        const std::optional<std::string> text = file.Value("Parameters", key);
        if (!text || text->empty()) return std::nullopt;
        return text->substr(0, kMaxValueLength);
    };
    if (const auto text = value("CheckSum")) switches = EqualsIgnoringCase(*text, "YES") ? kCheckSumSwitch : "";
    if (const auto text = value("Quality")) quality = NumberWithin(*text, kPoorPrint, kGoodPrint, kFairPrint);
    if (const auto text = value("SpecSizeWidth")) width = Length(*text);
    if (const auto text = value("SpecSizeHeight")) height = Length(*text);
    if (const auto text = value("Orientation")) orientation = NumberWithin(*text, 0, kAnyOrientation, kAnyOrientation);
    // This appends, so it must follow CheckSum, which replaces the whole text. CheckSum=YES with
    // Filtering=2 gives "CF=2".
    if (const auto text = value("Filtering"))
        switches += "F=" + std::to_string(NumberWithin(*text, 0, kMaxFiltering, 0));
    if (const auto text = value("SearchOrder")) {
        std::array<int, 3>& order = searchOrder.emplace();
        // The three numbers start at 0 and keep that where the text ends early: "3,1" gives 3, 1,
        // 0. Nine digits at most keep each within an int.
        std::sscanf(text->c_str(), "%9d,%9d,%9d", &order[0], &order[1], &order[2]);
    }
    if (const auto text = value("MaxBarsToRead")) maxBarcodes = Count(*text, kMaxBarcodes);
    if (const auto text = value("MinNumberOfCharsPerBar")) minCharacters = Count(*text, kMinCharacters);
    if (const auto text = value("MinNumberOfCharsPartial")) minPartialCharacters = Count(*text, 0);
    if (const auto text = value("FixSymbolLength")) fixedLength = LeadingNumber<int>(*text) == 1;
}

BAR_TYPE BarTypeOfKit(int kitType) {
    if (kitType == FCS_2D) return BAR_2D;
    // The match is on the whole value. A lone FCS_EAN13 therefore misses the first row, which
    // holds two bits, and becomes BAR_EAN through the fallback.
    const auto pair = std::ranges::find(kTypePairs, kitType, &TypePair::kitTypes);
    return pair == std::end(kTypePairs) ? BAR_EAN : pair->type;
}

}  // namespace tav
