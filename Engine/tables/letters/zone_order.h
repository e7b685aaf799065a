// Letters that are grouped by ascending zone index.
#pragma once

#include <tav/letter.hpp>

#include <algorithm>
#include <span>

namespace tav {

constexpr POINT CenterOf(const tagLETTER& letter) {
    return {letter.left + letter.width / 2, letter.top + letter.height / 2};
}

/// Letters of one zone keep their order.
void SortLettersByZoneIndex(std::span<tagLETTER> letters);

/// The run of letters that belongs to the zones from `first` to `last`.
inline std::span<tagLETTER> LettersOfZones(std::span<tagLETTER> letters, int first, int last) {
    const auto begin = std::ranges::find_if(letters, [&](const tagLETTER& letter) { return letter.zone >= first; });
    return {begin, std::find_if(begin, letters.end(),
                                [&](const tagLETTER& letter) { return letter.zone < first || letter.zone > last; })};
}

}  // namespace tav
