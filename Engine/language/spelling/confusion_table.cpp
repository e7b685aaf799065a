/*
 * Reads a file of confusion pairs into a map and looks replacements up by source text and
 * recognition module. Load decodes the file and passes each line to ReadLine, which either
 * switches the current module or adds a pair to it. The order of lines therefore matters: a pair
 * belongs to the last section named above it.
 */
#include "language/spelling/confusion_table.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/text_lines.h"

namespace tav {
namespace {

/// Of a line without its end. A longer one is passed over: it is a comment, or holds more than a pair.
constexpr size_t kLongestLine = 59;
constexpr size_t kLongestSide = 2;  ///< of a pair
constexpr WCHAR kByteOrderMark = 0xFEFF;
constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r\u0085\u00A0\u2028\u2029\u3000";

/// By recognition module.
constexpr std::string_view kSectionNames[] = {"RM_AUTO", "RM_ANYFONT_MTX", "RM_ANYFONT_ZAN", "RM_DOT",
                                              "RM_BAR",  "RM_OMR",         "RM_HNR",         "RM_RER",
                                              "RM_BRA",  "RM_MAT",         "RM_BAR2D"};

std::u16string_view AfterWhiteSpace(std::u16string_view text) {
    // For text that is all white space the search gives npos, which the minimum turns into an
    // empty result instead of an exception.
    return text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

bool NamesSection(std::u16string_view line, std::string_view name) {
    return std::ranges::equal(
        line, name, [](WCHAR given, char wanted) { return given == wanted || given == ToAsciiLower(wanted); });
}

}  // namespace

tagTAVERR ConfusionTable::Load(const std::string& path) {
    entries_.clear();
    File file;
    std::vector<uint8_t> bytes;
    if (!FileExists(path) || file.Open(path, TAV_OPEN_READ) != TAV_OK) return TAV_ERR_SPELL_OPEN;
    // At least one whole character is needed, because the mark is read from the front of the text
    // below.
    if (file.ReadRest(bytes) != TAV_OK || bytes.size() < sizeof(WCHAR)) return TAV_ERR_SPELL_READ;
    std::u16string text;
    // An odd last byte is dropped: 7 bytes give three characters.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += LoadLittle<WCHAR>(&bytes[i]);
    if (text.front() != kByteOrderMark) return TAV_ERR_SPELL_CONTENT;

    // Pairs above the first section name belong to RM_AUTO.
    int module = RM_AUTO;
    for (BasicLineReader<char16_t> lines(std::u16string_view(text).substr(1), kLongestLine); lines.Next();) {
        if (lines.IsTooLong()) continue;
        const std::u16string_view line = lines.Line();
        ReadLine(AfterWhiteSpace(line.substr(0, line.find(u'\r'))), module);
    }
    return TAV_OK;
}

void ConfusionTable::ReadLine(std::u16string_view line, int& module) {
    const std::u16string_view token = line.substr(0, line.find_first_of(kWhiteSpace));
    // No source is longer than two characters, so a longer first word can only name a section or
    // start a comment. An unknown name leaves the module as it was.
    if (token.size() > kLongestSide) {
        const auto name =
            std::ranges::find_if(kSectionNames, [&](auto candidate) { return NamesSection(line, candidate); });
        // The position in kSectionNames is the module number, so its order must not change.
        if (name != std::end(kSectionNames)) module = static_cast<int>(name - kSectionNames);
        return;
    }
    const std::u16string_view replacement = AfterWhiteSpace(line.substr(token.size())).substr(0, kLongestSide);
    // Lines with the same source add up in the order of the file: "rn m" stores "m" under "rn". A
    // blank line or a source without replacement adds nothing.
    if (!replacement.empty()) entries_[{std::u16string(token), module}].emplace_back(replacement);
}

std::span<const std::u16string> ConfusionTable::ReplacementsOf(const std::u16string& source, int module) const {
    // The module must match exactly; there is no fallback to the pairs of RM_AUTO. The span
    // returned points into the map and does not outlast the next Load.
    const auto entry = entries_.find({source, module});
    return entry == entries_.end() ? std::span<const std::u16string>() : entry->second;
}

}  // namespace tav
