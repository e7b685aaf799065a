/*
 * Files the lines of each engine's reading under their zone and exact box, so that lines read
 * alike can be looked up by place. A box that differs by one pixel counts as another place and
 * gathers no agreement.
 */
#include "reader/hints.h"

#include <tav/letter.hpp>
#include <utility>

namespace tav::engine {
namespace {

bool AgreesWithoutDoubt(const tagLETTER& a, const tagLETTER& b) {
    const bool isDoubted = (a.doubt | b.doubt) & TAV_DOUBT_SUSPECT_WORD || IsRejected(a);
    return !isDoubted && a.code == b.code && HasSpaceBefore(a) == HasSpaceBefore(b);
}

}  // namespace

void Hints::Add(std::span<const tagLETTER> reading) {
    std::vector<tagLETTER> line;
    Box box;
    for (const tagLETTER& letter : reading) {
        line.push_back(letter);
        box.Include(tav::Box(letter));
        // A line is filed at the letter that ends it; letters after the last such letter are not
        // kept.
        if (!EndsLine(letter)) continue;
        readingsOfLines_[PlaceOf(letter.zone, box)].push_back(std::exchange(line, {}));
        box = {};
    }
}

std::span<const tagLETTER> Hints::AgreedLine(int zone, const Box& box) const {
    const auto found = readingsOfLines_.find(PlaceOf(zone, box));
    // The span returned below points into the stored reading, so it must not outlive this object.
    if (found == readingsOfLines_.end() || found->second.size() < 2) return {};
    const std::vector<tagLETTER>& first = found->second.front();
    const auto agrees = [&](const auto& other) { return std::ranges::equal(first, other, AgreesWithoutDoubt); };
    if (!std::ranges::all_of(found->second, agrees)) return {};
    return first;
}

}  // namespace tav::engine
