/*
 * Collects proposed replacements and applies them to a copy of the page's letters. Positions refer
 * to the untouched page, and Apply goes through the list in the order of proposal, shifting later
 * entries when an earlier one changes the letter count. One change that cannot be placed makes the
 * whole result empty.
 */
#include "recognition/postcheck/changes.h"

#include <algorithm>

namespace tav::postcheck {
namespace {

/// These are decoded or matched rather than read, so the usual confusions do not apply.
bool IsLeftAlone(tagFILLINGMETHOD method) {
    return method == FM_BARCODE || method == FM_OMR || method == FM_BARCODE_2D || method == FM_MATRIX_FONT_1 ||
           method == FM_MATRIX_FONT_2;
}

void Splice(std::vector<tagLETTER>& letters, int position, int length, const std::vector<tagLETTER>& replacement) {
    if (std::ssize(replacement) == length) {
        std::ranges::copy(replacement, letters.begin() + position);
        return;
    }
    const auto gap = letters.erase(letters.begin() + position, letters.begin() + position + length);
    letters.insert(gap, replacement.begin(), replacement.end());
}

}  // namespace

// When several letters are replaced, the last new one still has the layout of the first old one,
// not of the last.
void CPostChangeList::Replace(int position, int length, std::u16string_view codes) {
    std::vector<tagLETTER> letters(codes.size(), page_[position]);
    for (size_t index = 0; index < codes.size(); ++index) {
        letters[index].code = codes[index];
        if (index + 1 < codes.size()) letters[index].layout = 0;
    }
    changes_.push_back({position, length, std::move(letters)});
}

std::optional<std::vector<tagLETTER>> CPostChangeList::Apply() const {
    std::vector<tagLETTER> letters(page_.letters.begin(), page_.letters.end());
    if (changes_.empty()) return letters;

    std::vector<int> shifts(changes_.size());
    for (size_t index = 0; index < changes_.size(); ++index) {
        const CPostChange& change = changes_[index];
        const int end = change.position + change.length;
        const tagFILLINGMETHOD method = FillingMethod(page_[change.position]);
        if (method != FillingMethod(page_[end - 1])) return std::nullopt;
        // A skipped change must not touch the shifts, since its letters keep their number.
        if (IsLeftAlone(method)) continue;

        const int position = change.position + shifts[index];
        if (position < 0 || position + change.length > std::ssize(letters)) return std::nullopt;
        Splice(letters, position, change.length, change.letters);

        const int growth = static_cast<int>(change.letters.size()) - change.length;
        // When two letters at 10 become one, growth is -1: a later change at 20 lands at 19, and
        // one at 5 stays.
        for (size_t later = index + 1; growth != 0 && later < changes_.size(); ++later) {
            if (changes_[later].position >= end) shifts[later] += growth;
        }
    }
    // The early return for an empty list also keeps an empty page away from back().
    letters.back().layout |= TAV_LETTER_LINE_END;
    return letters;
}

}  // namespace tav::postcheck
