// The first look at the reduced page: each blob of ink is classified once, and all that is not text is taken out.
//
// Noise is erased. Rule lines, frames, ruled tables and pictures are erased too, and become base regions. Letters of
// large print become line seeds. What is left in the bitmap is for the text passes.
#pragma once

#include "layout/decomposition/decomp.h"
#include "layout/pagescan/grid_scales.h"
#include "layout/pagescan/outline_edges.h"
#include "layout/pagescan/tracing.h"

namespace tav {

class BlobScan {
public:
    BlobScan(CDecomp& decomp, ReducedBitmap& ink);

    /// Afterwards all regions are base regions.
    void ScanBlobs();

private:
    struct Blob {
        POINT start;  ///< its first pixel
        RECT box;
        RECT pageRect;
        int width;
        int height;
        int64_t area;  ///< holes included
        int64_t boxArea;

        bool FillsBox() const { return boxArea - area < boxArea / 15; }
    };

    struct Holes {
        int largeCount = 0;  ///< of those that could be a cell of a table
        int64_t area = 0;
        int64_t boxArea = 0;
        int64_t largest = 0;
    };

    /// What is measured of a large blob that is no simple frame.
    struct Content {
        Holes holes;
        int64_t inkInHoles = 0;
        int64_t otherInkInBox = 0;  ///< in the holes, and around the blob
    };

    // blob_scan.cpp
    void ScanRow(int y);
    Blob TraceNewBlob(POINT start);
    void ClassifyBlob(Blob blob);
    bool IsInBorderStrip(const RECT& box) const;
    void NoteSpeck(const RECT& box);
    bool EndsTextLine(const RECT& speck) const;
    void ClearLoneSpeck();
    int FindOverlappingGraphics(const Blob& blob) const;
    void AbsorbIntoGraphics(const Blob& blob, int graphics);
    bool IsLineLikeBlob(const Blob& blob) const;
    bool IsSliver(const Blob& blob) const;
    bool IsThinOutline(const Blob& blob) const;
    bool IsLarge(const Blob& blob) const;
    bool IsIsolatedLetter(const Blob& blob) const;
    void BlankNoteRegions();

    // large_blobs.cpp. The outline of the blob is marked in work_ on entry, and work_ is blank again on return.
    void ClassifyLargeBlob(const Blob& blob, int overlappedGraphics);
    bool FrameByHole(const Blob& blob);
    bool FrameBorder(const Blob& blob);
    Content MeasureContent(const Blob& blob);
    Holes HoleStats(const Blob& blob);
    bool TableOrFrame(const Blob& blob, const Holes& holes);
    void AddRuledTable(const Blob& blob);
    bool ContourFrame(const Blob& blob, const Content& content, const OutlineEdges& edges);
    void GraphicsDecision(const Blob& blob, const Content& content, const OutlineEdges& edges);
    int AddGraphics(const Blob& blob, RegionType type);
    void EraseButKeepHoles(const Blob& blob);
    void ClearWholeBox(const Blob& blob);

    CDecomp& decomp_;
    const GridScales scales_;
    ReducedBitmap& ink_;
    ReducedBitmap classified_;  ///< the outlines of the blobs that have been met
    ReducedBitmap work_;        ///< the outlines of the blob at hand
    int leftmost_;
    bool foundGraphics_ = false;
    RECT lastSpeck_{};
    bool lastSpeckIsLone_ = false;
};

}  // namespace tav
