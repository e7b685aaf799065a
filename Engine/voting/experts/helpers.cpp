/*
 * Small searches in plain arrays, and a mean height of a line's objects that leaves out the
 * extremes.
 */
#include <span>
#include <tav/vote_helpers.hpp>

namespace {

constexpr UINT kMostForPlainMean = 5;

}  // namespace

bool IsElement(const UINT* values, UINT count, UINT key) {
    return std::find(values, values + count, key) != values + count;
}

bool IsElement(const WCHAR* const* words, UINT count, const WCHAR* word, UINT length) {
    return std::find(words, words + count, std::u16string_view(word, length)) != words + count;
}

UINT averageHeighinLine(UINT& lowest, UINT& highest, const CVoteObj* objects, UINT count) {
    lowest = UINT32_MAX;
    highest = 0;
    for (const CVoteObj& object : std::span(objects, count)) {
        lowest = std::min<UINT>(lowest, object.height);
        highest = std::max<UINT>(highest, object.height);
    }
    // With more than five objects, an eighth of the spread is cut at both ends: heights from 10 to
    // 26 give a margin of 2, and only 12 to 24 count.
    const UINT margin = count > kMostForPlainMean ? (highest - lowest) / 8 : 0;
    uint64_t sum = 0;
    UINT counted = 0;
    for (const CVoteObj& object : std::span(objects, count)) {
        if (object.height < lowest + margin || object.height > highest - margin) continue;
        sum += object.height;
        ++counted;
    }
    // Nothing is counted for an empty line, nor when six or more objects have only the two heights
    // 10 and 26.
    return counted ? static_cast<UINT>(sum / counted) : 0;
}
