// FreeAreas: the rectangles of a page in which a table may lie. Each avoids all obstacles, holds at least three
// candidate blocks and cuts through none. They overlap each other.
#pragma once

#include <optional>

#include "tables/borderless/ng_table.h"

namespace tav::borderless {

class FreeAreas {
public:
    /// The page around its obstacles.
    FreeAreas(const CNGTable& page, std::span<const RECT> obstacles);

    /// The most promising area that is left.
    std::optional<RECT> Best() const;
    /// Gives up the best area.
    void Discard();
    /// Takes a table that was found in the best area out of all areas.
    void Exclude(const RECT& table);

private:
    struct FreeArea {
        RECT rect;
        bool removed = false;
        int64_t score = 0;  ///< the higher, the sooner it is tried
    };

    void CutFreeAreas(int depth, size_t from, const RECT& obstacle);
    void AddPiecesAround(int depth, const RECT& area, const RECT& obstacle);
    void AddPiece(int depth, const RECT& piece);
    bool MakeRoom();
    bool IsNewArea(const RECT& piece) const;
    void SortFreeAreas();
    std::optional<int64_t> MeanRuleLength(const RECT& area) const;
    int64_t Slenderness(const RECT& area) const;

    const CNGTable& page_;
    const int minSide_;
    std::vector<FreeArea> areas_;
    size_t room_;      ///< for so many areas, the removed ones included
    size_t best_ = 0;  ///< those before it have been discarded
    int cutCount_ = 0;
};

}  // namespace tav::borderless
