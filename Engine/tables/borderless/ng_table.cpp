// The entries of the search for borderless tables, and the order of its steps.
#include "tables/borderless/ng_table.h"

#include <new>
#include <tav/diagnostics.hpp>
#include <tav/image.hpp>
#include <tav/table.hpp>
#include <tav/table_finding.hpp>
#include <tav/thresholds.hpp>

#include "platform/stop.h"

namespace tav::borderless {
namespace {

INT_THRESHOLD img_table_tablezone("img_table_tablezone", 0, "Reserved for a display of the borderless-table search");

}  // namespace

// A negative `zoneIndex` leaves the scope at its default, the whole page, and no zone of the image
// is read.
CNGTable::CNGTable(const CImage& image, int zoneIndex, std::span<const tagLETTER> pageLetters, PageRules pageRules)
    : letters(pageLetters),
      dpi(image.Resolution()),
      pageSize(image.Size()),
      zone(zoneIndex),
      rules(std::move(pageRules)) {
    if (zone >= 0) scope = image.Zone(zone).flags & ZONE_FLAG_WHOLE_TABLE ? Scope::WholeZone : Scope::Zone;
}

// The order matters: the neighbour searches behind both joining steps stop scanning by position,
// so they need the blocks sorted by top. Without any text blocks the search ends well before
// obstacles are added.
tagTAVERR CNGTable::Run(CImage& image) {
    BuildWords();
    FindTextMargins();
    LinkWordsVertically();
    BuildBlocks();
    if (blocks.empty()) return TAV_OK;

    AddZoneObstacles(image);
    SortBlocks();
    CountBlockLines();
    JoinPhrases();
    JoinColumns();
    AnalyseAlignment(blocks);
    RejectRunningText();
    return CreateTables(image);
}

// Pairs are first taken from the rows below a common block, then from the gaps between side
// neighbours. Joining replaces blocks in the list, so the neighbours are searched only after the
// first join.
void CNGTable::JoinPhrases() {
    LinkBlocksVertically();
    PairSingleLineBlocks();
    JoinHorizontal();

    FindSideNeighbours(RulesSeparate::Yes);
    PairByGap();
    JoinHorizontal();
    AbsorbOverlaps();
}

void CNGTable::JoinColumns() {
    // Both kinds of links are searched anew on each call, because the joins before it have changed
    // the list and old links may lead to blocks no longer in it.
    const auto joinAlignedBlocks = [&] {
        FindSideNeighbours(RulesSeparate::No);
        LinkBlocksVertically();
        ChainColumns();
        JoinVertical();
    };
    LinkBlocksVertically();
    PairStackedBlocks();
    JoinVertical();
    AnalyseAlignment(blocks);
    joinAlignedBlocks();

    // A figure that fell into pieces interrupts its column; once it is mended, the column goes on.
    LinkBlocksVertically();
    PairSpanningBlocks();
    // Only the blocks just made are analysed again: each starts as a copy of its first piece and
    // would otherwise keep that piece's alignment.
    AnalyseAlignment(JoinHorizontal());
    joinAlignedBlocks();
}

// The copy lives in a deque, whose growth at the end leaves the addresses of earlier blocks valid;
// the list and all links hold plain pointers. It is taken before `replacement` is set, so it does
// not refer to itself.
NGBLOCK& CNGTable::StartJoinedBlock(NGBLOCK& first) {
    ThrowIfStopped();
    first.replacement = &pool_.emplace_back(first);
    return *first.replacement;
}

void CNGTable::ReplaceJoinedBlocks() {
    // Dropping comes first. A first piece that is both absorbed and replaced has its joined block
    // in the list already, and would bring it in a second time.
    std::erase_if(blocks, [](const NGBLOCK* block) { return block->absorbed; });
    for (NGBLOCK*& block : blocks) {
        if (block->replacement) block = block->replacement;
    }
}

}  // namespace tav::borderless

using tav::borderless::CNGTable;

tagTAVERR DecompFindNonGriddedTables(CImage* image, int zone, const tagLETTER* letters, int letterCount,
                                     const tagTAVLINE* horizontal, int horizontalCount, const tagTAVLINE* vertical,
                                     int verticalCount) try {
    // A null pointer is accepted with a count of zero, and a negative count is refused.
    const auto isList = [](const void* items, int count) { return count == 0 || (count > 0 && items); };
    if (!image || zone >= image->ZoneCount() || !isList(letters, letterCount) || !isList(horizontal, horizontalCount) ||
        !isList(vertical, verticalCount)) {
        return TAV_ERR_ARGUMENT;
    }
    if (letterCount == 0) return TAV_OK;

    const CTable::RowLineStage stage;
    CNGTable search(*image, zone, {letters, letters + letterCount},
                    {{horizontal, horizontal + horizontalCount}, {vertical, vertical + verticalCount}});
    return search.Run(*image);
} catch (const std::bad_alloc&) {
    // Only exhausted memory becomes a result code here; other exceptions pass on to the caller.
    return TAV_ERR_MEMORY;
}

tagTAVERR DecompCreateWordRects(const tagLETTER* letters, int letterCount, SIZE dpi, RECT*& rects, int& rectCount) try {
    // Both outputs are reset before the arguments are checked, so a refused call leaves an empty
    // result too.
    rects = nullptr;
    rectCount = 0;
    if (letterCount < 0 || (letterCount > 0 && !letters)) return TAV_ERR_ARGUMENT;
    CNGTable search({letters, letters + letterCount}, dpi);
    search.BuildWords();
    if (search.words.empty()) return TAV_OK;

    // Ownership of the array goes to the caller. The rectangles follow the order of the letters,
    // and `rectCount` ends at the number of words.
    rects = tav::AllocateArray<RECT>(search.words.size()).release();
    if (!rects) return TAV_ERR_MEMORY;
    for (const tav::borderless::NGWORD& word : search.words) rects[rectCount++] = word.rect;
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}
