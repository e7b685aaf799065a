/*
 * Takes a page that the engines have read and settles its letters and zones in three separate
 * steps: merging a PDF text layer, checking by the training tree, and revising the zones. Each
 * step reads the letters attached to the image at that moment, so it works on what the step before
 * has left there. The training check collects its letters in the manager's shared buffer before it
 * attaches them. Modules are loaded for one step and released before it ends.
 */
#include "recognition/run/page_refinement.h"

#include <tav/diagnostics.h>
#include <tav/image_ops.h>
#include <tav/page_tools.h>
#include <tav/pdf_merge.h>
#include <tav/vote.h>
#include <tav/vote_routes.h>

#include <algorithm>
#include <tav/decomposition.hpp>
#include <tav/image.hpp>
#include <tav/letter_order.hpp>
#include <tav/table_finding.hpp>

#include "layout/zones/zone_origin.h"
#include "platform/fault_guard.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"

namespace tav {
namespace {

constexpr int kTablesFaultFlag = 36;

// Owns the array that DecompSearchLines hands out and frees it on each way out of the scope. Pass
// it by reference, since a copy would free the same array again.
struct RuleLines {
    tagTAVLINE* lines = nullptr;
    int count = 0;

    ~RuleLines() { TavDiagFree(lines); }
};

tagTAVERR Consolidate(CImage& image) { return ConsolidatePage(&image, CONSOLIDATE_KEEP_GRAPHICS); }

bool SortByCells(CImage& image) { return SortLettersByCells(&image, /*useCells=*/0, nullptr); }

tagTAVERR FindTables(CImage& image, const RuleLines& horizontal, const RuleLines& vertical) {
    Trace("FindNonGriddedTables...\n");
    const bool done = FindNonGriddedTables(&image, TAV_TABLES_WHOLE_ROWS, horizontal.lines, horizontal.count,
                                           vertical.lines, vertical.count);
    const tagTAVERR result = done ? TAV_OK : TAV_ERR_ZONE;
    Trace("Ok FindNonGriddedTables: %d\n", result);
    return result;
}

/// New table zones have no character set yet.
void InheritCharSets(std::span<CZone> zones) {
    // The first zone has no predecessor, so it borrows from the second before the loop passes
    // masks forward. Masks 0, 4, 0, 0 become 4, 4, 4, 4, because each step reads a neighbour that
    // is already filled.
    if (zones.size() > 1 && zones[0].charSetMask == 0) zones[0].charSetMask = zones[1].charSetMask;
    for (size_t index = 1; index < zones.size(); ++index) {
        if (zones[index].charSetMask == 0) zones[index].charSetMask = zones[index - 1].charSetMask;
    }
}

tagTAVERR FindTablesAndConsolidate(CImage& image, STATISTIC& statistics) {
    // Pairs with the Use in ReviseZones. It is declared before the rule lines so that it runs
    // last, after their arrays have been freed.
    const ScopeExit unuse([] { Modules().decomposition.Unuse(); });
    ChkMarkWordEnds(image.Letters().data(), static_cast<int>(image.Letters().size()));
    RuleLines horizontal, vertical;
    if (DecompSearchLines(&image, nullptr, &horizontal.lines, &horizontal.count, &vertical.lines, &vertical.count)) {
        return TAV_ERR_ZONE;
    }
    tagTAVERR result = FindTables(image, horizontal, vertical);
    if (result == TAV_OK) result = SortByCells(image) ? Consolidate(image) : TAV_ERR_ZONE;
    // Runs before the result is looked at, so a failed search, sort or consolidation gets it too.
    DecompRendRayZones(&image);
    if (result != TAV_OK) return result;

    // Without zones the letters belong nowhere, so they go and the text counts become zero; the
    // time figures stay. The warning makes RefineAndSort return early, and nothing is spelt or
    // written.
    if (image.ZoneCount() == 0) {
        OcrReleaseLetters(image.Handle());
        statistics.characters = statistics.words = statistics.rejected = 0;
        TraceDetail("ConsolidatePage deleted all zones\n");
        return TAV_WARN_NO_TEXT;
    }
    InheritCharSets(image.Zones());
    return TAV_OK;
}

void ReplaceByCheckedLetters(CImage& image, OCore& core) {
    LetterBuffer& checked = OcrData().letters;
    // CoreCheckChar takes the page's letters one by one, and the corrected ones arrive through
    // CollectLetters in this buffer. Leftovers of the passes would mix with them.
    checked.Clear();
    core.api.CoreLoadTree(core.userTree.c_str());
    if (core.api.CoreCheckStart(CollectLetters, 0) == CORE_NOTHING_TO_CHECK) return;
    for (tagLETTER& letter : image.Letters()) core.api.CoreCheckChar(&letter);
    int32_t counters[3] = {};
    core.api.CoreCheckStop(image.Handle(), counters);
    // Zone numbers count from 0: with three zones, one letter that names zone 3 rejects the whole
    // set, and the page keeps the letters it had.
    const auto hasZone = [&](const tagLETTER& letter) { return letter.zone < image.ZoneCount(); };
    if (std::ranges::all_of(checked.Letters(), hasZone)) checked.AttachTo(image);
}

/// The recognised letters stay when the merge fails, or when there are too many letters for it.
tagTAVERR MergeTextLayer(CImage& image, std::span<const tagLETTER> textLayer) {
    const std::span<const tagLETTER> recognised = image.Letters();
    // The limit applies to each set by itself, not to their sum.
    if (std::max(textLayer.size(), recognised.size()) > TAV_VOTE_MAX_LETTERS) return TAV_OK;
    tagLETTER* merged = nullptr;
    WORD count = 0;
    // Both sets of letters are in the page's pixels. The zones of the image that the engines read may be enlarged.
    if (mergePD(image.Handle(), OcrData().checkHandle, image.GetPdfInfo(), textLayer.data(), textLayer.size(),
                recognised.data(), recognised.size(), &merged, &count, nullptr, 0) != TAV_OK) {
        return TAV_OK;
    }
    DumpCucc(DUMP_PDF_MERGED, image.Handle(), merged, count);
    const tagTAVERR result = ImgAttachText(image.Handle(), merged, count);
    SortByCells(image);
    return result;
}

}  // namespace

tagTAVERR MergePdfText(CImage& image) {
    TraceDetail("PDF merge...");
    tagLETTER* letters = nullptr;
    int count = 0;
    // A page without PDF data or without a readable text layer is no failure; its letters stay as
    // they are.
    const bool hasTextLayer =
        image.GetPdfInfo() && ImfGetTextFromPdfInfo(image.GetPdfInfo(), &letters, &count) == TAV_OK;
    const tagTAVERR result = hasTextLayer ? MergeTextLayer(image, {letters, letters + count}) : TAV_OK;
    TraceDetail("Ok \n");
    return result;
}

void CheckAgainstTrainingTree(CImage& image) {
    OCore& core = Modules().core;
    // Use comes last in this chain, so an early return leaves nothing to release. A Core that
    // cannot be loaded just skips the check.
    if (image.Letters().empty() || !core.HasStarted() || core.Use() != TAV_OK) return;
    if (!core.userTree.empty()) {
        TraceDetail("Train...");
        ReplaceByCheckedLetters(image, core);
        TraceDetail("Ok \n");
    }
    core.Unuse();
}

tagTAVERR ReviseZones(CImage& image, STATISTIC& statistics) {
    TraceDetail("Nongridded Table... ");
    const auto revise = [&] {
        if (GetZoneOrigin() != ZoneOrigin::OutsideEngine) return TAV_OK;
        // Use is tried only when tables are wanted, and FindTablesAndConsolidate releases the
        // module again. When it cannot be loaded, the page is still consolidated.
        const bool looksForTables = !image.Letters().empty() && OcrData().nonGriddedParse == NONGRIDDED_NEW &&
                                    Modules().decomposition.Use() == TAV_OK;
        return looksForTables ? FindTablesAndConsolidate(image, statistics) : Consolidate(image);
    };
    // A fault counts as success here: the flag is set, and the recognition goes on with the zones
    // and letters that the image then holds.
    const tagTAVERR result = Guarded(revise, [] {
        Tav2SetGPFFlag(kTablesFaultFlag);
        return TAV_OK;
    });
    TraceDetail("Ok \n");
    return result;
}

}  // namespace tav
