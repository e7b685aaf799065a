// The ruled-table stage of the page decomposition. Each region that is large enough gets a cell grid from its rule
// lines and from the white space between its words, and keeps it if that makes a table.
#include "layout/decomposition/table_stage.h"

#include <new>
#include <numeric>

#include "layout/regions/sorting.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "tables/ruled/column_gaps.h"
#include "tables/ruled/region_table.h"
#include "tables/ruled/regrouping.h"
#include "tables/ruled/rule_family.h"
#include "tables/ruled/rule_grid.h"
#include "tables/ruled/white_columns.h"
#include "tables/ruled/white_rows.h"

namespace tav {
namespace {

constexpr int kMostCycles = 8;
// Counts the marked rules of both directions together.
constexpr int kFewestInnerRules = 4;
constexpr int kFewestRuledCells = 3;
/// So many horizontal rules make a table without vertical ones.
constexpr int kManyRowRules = 6;
/// By so many pixels a word may stick out of its region.
constexpr int kWordOverhang = 10;

// Taken anew before each cycle, so what is restored in the end is the state before the last pass.
void SaveRegionTypes(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) region.savedType = region.type;
}

void RestoreRegionTypes(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) {
        // A region that is still typed as a table but has no grid gets its saved type back, or
        // becomes a text piece if that type was a table too. Regions with a grid are left alone.
        if (region.type != RegionType::Table || region.table) continue;
        region.type = region.savedType == RegionType::Table ? RegionType::TextPiece : region.savedType;
    }
}

/// Whether all cells begin at the table's edge: one column, or one row.
bool IsUndivided(const CTable& table, const GridAxis& axis) {
    return std::ranges::all_of(table.Cells(), [&](const tagCELL_INFO& cell) { return axis.Start(cell) == 0; });
}

class TableStage {
public:
    TableStage(CDecomp& decomp, bool zoneMode, bool keep) : decomp_(decomp), zoneMode_(zoneMode), keep_(keep) {
        // Emptying the order makes its size differ from the number of boxes, which leads
        // MarkBoxesInRect() to rebuild it on its next use. The callback holds `this`, so the stage
        // cannot be copied and the destructor has to remove it.
        decomp_.rebuildGridWork = [this] { boxOrder_.clear(); };
    }
    TableStage(const TableStage&) = delete;
    TableStage& operator=(const TableStage&) = delete;
    ~TableStage() { decomp_.rebuildGridWork = nullptr; }

    // The try block spans the whole function, so running out of memory here is reported as an
    // error code and does not leave as an exception.
    tagTAVERR PrepareGridWork() try {
        OrderBoxesAnew();
        return TAV_OK;
    } catch (const std::bad_alloc&) {
        return TAV_ERR_IMG_WORK_AREA;
    }

    /// `again` asks for another pass, over regions that have been regrouped.
    tagTAVERR TablePass(bool& again) {
        again = false;
        // The region count is read again on every turn, since a split changes the list while it is
        // being walked.
        for (int i = 0; i < decomp_.regionCount;) {
            ThrowIfStopped();
            bool split = false;
            if (const tagTAVERR error = ExamineRegion(i, split)) return error;
            if (!split) ++i;  // otherwise the next region has moved up to this index
        }
        // In zone mode the regions are not regrouped, and `again` stays false, so there is a
        // single pass.
        if (zoneMode_) return TAV_OK;
        const tagTAVERR result = RegroupTableRegions(decomp_, again);
        // Grids that were built before the regrouping no longer fit the regions, so another pass
        // has to start without them.
        if (again)
            for (DECOMPREGION& region : decomp_.Regions()) region.table.reset();
        return result;
    }

private:
    // ---- Which regions are tried ----

    /// Whether the region is known to be a table, and needs no evidence from its words.
    bool IsStrong(const DECOMPREGION& region) const { return keep_ || region.IsTestedTable(); }

    // At 300 dpi this asks for 300 by 150 pixels at least, and for a region no more than about six
    // times as high as it is wide.
    bool HasTableSize(const RECT& rect) const {
        return Width(rect) >= decomp_.dpi.cx && Height(rect) >= decomp_.dpi.cy / 2 && Width(rect) >= Height(rect) / 6;
    }

    bool TouchesBoxedRegion(const RECT& rect) const {
        return std::ranges::any_of(decomp_.Regions(), [&](const DECOMPREGION& other) {
            return other.boxed == 1 && Overlaps(other.rect, rect);
        });
    }

    bool HasTallLine(const DECOMPREGION& region) const {
        return std::ranges::any_of(decomp_.LinesOf(region),
                                   [&](const DECOMPLINE& line) { return Height(line.rect) > decomp_.dpi.cy / 2; });
    }

    // A region tested as a table is let through whatever its size, but boxed regions, and those
    // that overlap one, are refused in any case. The search for tall lines is spared for strong
    // regions.
    bool IsCandidate(const DECOMPREGION& region) const {
        if (region.boxed == 1 || !(region.IsTestedTable() || HasTableSize(region.rect))) return false;
        return !TouchesBoxedRegion(region.rect) && (IsStrong(region) || !HasTallLine(region));
    }

    // Tries rules first, then white space, and drops a grid that turns out too poor. `split` tells
    // TablePass() to stay at the same index. SplitTableRegion() comes last because it may change
    // the region list that `region` refers into.
    tagTAVERR ExamineRegion(int index, bool& split) {
        DECOMPREGION& region = decomp_.regions[index];
        if (!IsCandidate(region)) return TAV_OK;
        // Kept because the steps below can change the type, and a grid that is dropped as too poor
        // has to give the old one back.
        const RegionType type = region.type;
        const bool isTable = type == RegionType::Table;
        if (region.lineCount < 2 && !region.IsGraphics() && !(isTable && zoneMode_)) {
            if (isTable) region.type = RegionType::TextPiece;
            return TAV_OK;
        }
        if (const tagTAVERR error = isTable ? MakeRegionTable(region) : MakeRuledTable(region)) return error;

        const bool wasRuled = region.table != nullptr;
        std::vector<int> textColumnPositions;
        if (const tagTAVERR error = WhiteSpaceGrid(region, textColumnPositions)) return error;
        // A grid that came from white space alone has not been cut along rules yet. The marks may
        // still belong to another rectangle, so the rules are snapped to this region first. Here
        // even a single rule may add to the grid.
        if (!wasRuled && region.table) {
            SnapRuleLines(decomp_, region.rect);
            BuildGridFromRuleLines(decomp_, region, *region.table);
        }
        if (region.table && IsTooPoor(region)) {
            region.table.reset();
            region.type = type;
        }

        if (textColumnPositions.empty() || region.IsGraphics() || region.IsTestedTable() || zoneMode_) return TAV_OK;
        return SplitTableRegion(decomp_, index, textColumnPositions, split);
    }

    // A single column is always too poor, while a single row is accepted for a strong region. With
    // `keep_` nothing is dropped.
    bool IsTooPoor(const DECOMPREGION& region) const {
        return !keep_ &&
               (IsUndivided(*region.table, kAxisX) || (!IsStrong(region) && IsUndivided(*region.table, kAxisY)));
    }

    // ---- Grids from rule lines ----

    /// For a region that is typed as a table already.
    tagTAVERR MakeRegionTable(DECOMPREGION& region) {
        TablePtr table = NewRegionTable(decomp_, region);
        if (!table) return TAV_ERR_MEMORY;
        // When no rule lies inside, the grid stays as it was created, and WhiteSpaceGrid() can
        // still cut it.
        if (SnapRuleLines(decomp_, region.rect) > 0) BuildGridFromRuleLines(decomp_, region, *table);
        region.table = std::move(table);
        return TAV_OK;
    }

    /// For text or graphics, which becomes a table only when it is ruled like one.
    tagTAVERR MakeRuledTable(DECOMPREGION& region) {
        // IsRuledLikeTable() also snaps and marks the rules that the grid is then built from, so
        // it has to come before BuildGridFromRuleLines().
        if (region.type == RegionType::LargeGraphics || region.IsRuleOrFrame() || !IsRuledLikeTable(region.rect))
            return TAV_OK;
        TablePtr table = NewRegionTable(decomp_, region);
        if (!table) return TAV_ERR_MEMORY;
        // Up to this point the region is unchanged, so giving up simply discards the new grid. A
        // drawing, for which 0 comes back, fails here too.
        if (BuildGridFromRuleLines(decomp_, region, *table) < kFewestRuledCells) return TAV_OK;
        region.type = RegionType::Table;
        region.table = std::move(table);
        return TAV_OK;
    }

    bool IsRuledLikeTable(const RECT& rect) {
        if (Height(rect) < decomp_.dpi.cy || Width(rect) < decomp_.dpi.cx || Width(rect) < Height(rect) / 5)
            return false;
        if (SnapRuleLines(decomp_, rect) < kFewestInnerRules) return false;
        // A rule is long when it is marked and measures at least half the side of the rectangle
        // that it runs along.
        const auto countLong = [](const std::vector<DECOMPRULE>& rules, int span) {
            return std::ranges::count_if(
                rules, [&](const DECOMPRULE& rule) { return IsMarked(rule) && rule.length >= span / 2; });
        };
        const int horizontal = countLong(decomp_.horizontalRules, Width(rect));
        const int vertical = countLong(decomp_.verticalRules, Height(rect));
        // Two vertical rules need three horizontal ones beside them, so 2 and 2 fail. Three
        // vertical rules pass even without a long horizontal one.
        return horizontal >= kManyRowRules || (vertical >= 2 && std::max(horizontal, vertical) > 2);
    }

    // ---- Grids from white space ----

    tagTAVERR WhiteSpaceGrid(DECOMPREGION& region, std::vector<int>& textColumnPositions) {
        const std::vector<RECT> words = MarkBoxesInRect(region.rect);
        if (words.empty()) return TAV_OK;
        GapFindings findings = ColumnGaps(decomp_, region, words);
        // Handed over before the region can be turned down, so ExamineRegion() can still split
        // plain text at these positions.
        textColumnPositions = std::move(findings.textColumnPositions);
        if (!findings.isTable && !IsStrong(region)) {
            if (region.type != RegionType::Table) return TAV_OK;
            region.type = RegionType::TextPiece;
            region.table.reset();
            return TAV_OK;
        }
        if (!region.table) {
            region.table = NewRegionTable(decomp_, region);
            if (!region.table) return TAV_ERR_MEMORY;
            region.type = RegionType::Table;
        }

        // The order matters: rows are cut first, MatchColumnLines() then leaves the cells in
        // column order, and Sort() has to bring them back to reading order before
        // ColumnsFromGaps() walks them.
        if (const tagTAVERR error = RowsFromBoxes(decomp_, region, words)) return error;
        const bool linesSuffice = MatchColumnLines(decomp_, region, findings.gaps);
        region.table->Sort();
        const tagTAVERR result = linesSuffice ? TAV_OK : ColumnsFromGaps(decomp_, region, findings.gaps);
        region.table->EndSelection();
        return result;
    }

    /// Gives the marked words by their tops, whichever region owns them.
    std::vector<RECT> MarkBoxesInRect(const RECT& rect) {
        if (boxOrder_.size() != decomp_.boxes.size()) OrderBoxesAnew();
        // Boxes may have moved without a change in their number, so the order is checked on each
        // use and sorted again only when it is broken.
        if (!std::ranges::is_sorted(boxOrder_, {}, [this](int box) { return TopOf(box); })) SortBoxOrder();
        const RECT area = Inflated(rect, kWordOverhang, kWordOverhang);
        std::vector<RECT> words;
        for (const int index : boxOrder_) {
            DECOMPBOX& box = decomp_.boxes[index];
            // The flags of every box on the page are overwritten, so afterwards only the words of
            // this rectangle are marked.
            box.flags = Contains(area, box.rect) ? unsigned{kBoxInTable} : 0;
            if (box.flags) words.push_back(box.rect);
        }
        return words;
    }

    int TopOf(int box) const { return decomp_.boxes[box].rect.top; }

    void SortBoxOrder() {
        QSortByKey(boxOrder_, [this](int box) { return TopOf(box); });
    }

    void OrderBoxesAnew() {
        boxOrder_.resize(decomp_.boxes.size());
        std::iota(boxOrder_.begin(), boxOrder_.end(), 0);
        SortBoxOrder();
    }

    CDecomp& decomp_;
    const bool zoneMode_;
    const bool keep_;
    std::vector<int> boxOrder_;  ///< the indexes of all word boxes of the page, by their tops
};

}  // namespace

tagTAVERR GriddedTables(CDecomp& decomp, bool zoneMode, bool assumeTable) {
    const CTable::RowLineStage rowLines(true);
    // Tied to the scope, so that row line mode is switched off on every way out, including the
    // early return and an exception.
    const ScopeExit endRowLines([] { CTable::SetRowLineMode(false); });
    TableStage stage(decomp, zoneMode, assumeTable);

    tagTAVERR result = TAV_OK;
    bool again = true;
    // Ends when no regrouping asks for another pass, on an error, or after eight cycles at the
    // latest.
    for (int cycle = 0; cycle < kMostCycles && again && result == TAV_OK; ++cycle) {
        SaveRegionTypes(decomp);
        if (const tagTAVERR error = stage.PrepareGridWork()) return error;
        result = stage.TablePass(again);
        decomp.Progress();
    }
    RestoreRegionTypes(decomp);
    // Comes after the last cycle, because regrouping drops the grids and would take the frame
    // borders with them.
    SetTableFrameBorders(decomp);
    return result;
}

}  // namespace tav
