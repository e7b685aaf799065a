// What other engines have read on the page. A line on which they agree without a doubt need not be read again.
#pragma once

#include <tav/letter.h>

#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "support/box.h"

namespace tav::engine {

class Hints {
public:
    /// Copies the reading of one engine.
    void Add(std::span<const tagLETTER> reading);

    /// The line of the zone whose letters fill just that box, when two readings or more have it, all alike and without
    /// a suspect word. Otherwise empty.
    std::span<const tagLETTER> AgreedLine(int zone, const Box& box) const;

private:
    using Place = std::tuple<int, int, int, int, int>;
    static Place PlaceOf(int zone, const Box& box) { return {zone, box.top, box.left, box.bottom, box.right}; }

    std::map<Place, std::vector<std::vector<tagLETTER>>> readingsOfLines_;
};

}  // namespace tav::engine
