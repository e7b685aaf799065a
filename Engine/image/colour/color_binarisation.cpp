/*
 * Turns a gray page into a black-and-white one by giving each cell of a grid its own threshold,
 * found from the colours under it. AnalysePage fills the cell records, spreads their ranges over
 * the grid in two sweeps and then withdraws trust from the border. BinariseByColors has the
 * undecided cells resolved, or falls back to one global level, and hands the records to the
 * conversion. ColorBinarization gives out the finished image, Gray4 the records of the whole page
 * and GetColors4 the record of one rectangle.
 */
#include <tav/pdf.h>

#include <tav/binarise.hpp>
#include <tav/color_binarise.hpp>
#include <tav/diagnostics.hpp>
#include <tav/histograms.hpp>
#include <tav/thresholds.hpp>

#include "image/binarise/image_errors.h"
#include "image/binarise/level_search.h"
#include "image/colour/cell_grid.h"
#include "image/colour/cell_record.h"
#include "image/colour/cell_statistics.h"
#include "image/raster/bit_lines.h"
#include "platform/rect.h"

namespace tav {
namespace {

/// Makes ColorBinarization() hand out a gray picture of its thresholds.
INT_THRESHOLD img_bin_showthresholds("img_bin_showthresholds", 0);

/// In that picture, the side of the triangle in a cell's corner that has the threshold for its shade.
constexpr int kSwatchSize = 9;

// The grid is a view of the memory that `records` owns, so its cells may be read only while that
// memory lives. Its size and `across` stay usable after the records are released.
struct CellArray {
    DiagPtr<cinf3[]> records;
    CellGrid grid;
};

// One bit per pixel, in rows padded to 16 bits: a page 100 pixels wide takes 14 bytes a row. The
// vector starts out zeroed, so pixels outside the boxes count as no text.
std::vector<BYTE> PdfTextMask(const CImage& gray, PDFINFO* pdfInfo) {
    RECT* rects = nullptr;
    int count = 0;
    ImfGetRectsFromPdfInfo(pdfInfo, &rects, &count);
    const std::size_t stride = TextMaskStride(gray.Width());
    std::vector<BYTE> mask(stride * gray.Height());
    for (const RECT& rect : std::span(rects, count)) {
        // A box that reaches over the edge is left out whole, not clipped, since its bits would
        // lie outside their row or the mask.
        if (Contains(gray.Bounds(), rect))
            SetBitRect(mask.data(), stride, rect.left, rect.top, Width(rect), Height(rect));
    }
    return mask;
}

/// The margins of a scan show the scanner's lid and shadows, so cells there are not believed.
void DistrustBorderCells(const CellGrid& grid) {
    const RECT inner = Inflated(RectOf(grid.pageSize), -cinf3::kSize, -cinf3::kSize);
    for (std::size_t index = 0; index < grid.cells.size(); ++index) {
        // Cells of few colours keep their decision even in the margin.
        if (!grid.cells[index].fewColors && !Contains(inner, grid.RectOf(index))) LeaveUndecided(grid.cells[index]);
    }
}

// The grid in `result` is filled in only when this returns TAV_OK.
tagTAVERR AnalysePage(CImage* color, CImage& gray, PDFINFO* pdfInfo, CellArray& result) {
    if (gray.BitsPerPixel() != 8) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    // The page keeps a bare pointer into this vector, so the vector has to outlive it. A PDF page
    // without text boxes still gets a mask, all zeros, while a null pointer means that nothing is
    // known about text.
    const std::vector<BYTE> textMask = pdfInfo ? PdfTextMask(gray, pdfInfo) : std::vector<BYTE>();
    const ColorPage page(color, gray, pdfInfo ? textMask.data() : nullptr, gray.GetPreprocFlags(PREPROC_PDF_PAGE));
    if (!page) return GetImgErrorCode();

    const int across = PiecesOf(gray.Width(), cinf3::kSize);
    // The cast comes before the product, so that the count is not worked out in int.
    const std::size_t count = static_cast<std::size_t>(across) * PiecesOf(gray.Height(), cinf3::kSize);
    result.records = AllocateArray<cinf3>(count);
    if (!result.records) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    const CellGrid& grid = result.grid = {{result.records.get(), count}, across, gray.Size()};

    for (std::size_t index = 0; index < count; ++index) AnalyseCell(page, grid.RectOf(index), grid.cells[index]);
    PropagateRanges(grid, Sweep::Backwards);
    PropagateRanges(grid, Sweep::Forwards);
    // This comes after both sweeps, so border cells have already taken part in them with what
    // AnalyseCell found.
    DistrustBorderCells(grid);
    return TAV_OK;
}

/// A decided cell is shown cut, and a doubtful one cut in every other pixel.
void DrawThreshold(const LockedBitmap& picture, const RECT& rect, const cinf3& cell) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            BYTE& pixel = picture.Row(y)[x];
            // Counted from the cell's top left corner, so the swatch takes nine pixels of the
            // first row, eight of the second and so on. An odd sum picks every other pixel in a
            // checkerboard. Cells neither decided nor doubtful keep their gray.
            const int diagonal = y - rect.top + x - rect.left;
            if (diagonal < kSwatchSize) {
                pixel = cell.threshold;
            } else if ((cell.state & cinf3::kDecided) || ((cell.state & cinf3::kDoubtful) && diagonal % 2 == 1)) {
                // A pixel equal to the threshold turns white: at 128, 127 becomes 0 and 128
                // becomes 255.
                pixel = pixel >= cell.threshold ? 255 : 0;
            }
        }
    }
}

tagTAVERR DrawThresholds(CImage& gray, const CellGrid& grid, CImage& output) {
    if (!output.GetImageArea(&gray, nullptr, nullptr, IMG_STRETCH_DELETE)) return GetImgErrorCode();
    const LockedBitmap picture(output);
    if (!picture) return GetImgErrorCode();
    for (std::size_t i = 0; i < grid.cells.size(); ++i) DrawThreshold(picture, grid.RectOf(i), grid.cells[i]);
    return TAV_OK;
}

tagTAVERR BinariseByColors(CImage* color, CImage& gray, PDFINFO* pdfInfo, std::unique_ptr<CImage>& output) {
    CellArray cells;
    if (const tagTAVERR error = AnalysePage(color, gray, pdfInfo, cells)) return error;
    // When this fails, the global level replaces the threshold of every cell, the decided ones
    // included.
    if (!ResolveUndecidedCells(cells.grid, gray)) {
        WORD globalLevel = 0;
        if (!ImageCutGlobal(nullptr, &gray, &globalLevel, nullptr)) return GetImgErrorCode();
        for (cinf3& cell : cells.grid.cells) cell.threshold = static_cast<BYTE>(globalLevel);
    }

    output.reset(ImageNew(1));
    if (!output) return GetImgErrorCode();
    if (img_bin_showthresholds) return DrawThresholds(gray, cells.grid, *output);
    return ImgConvert2BW(&gray, IMG_CONVERSION_AUTO, kEvenBrightness, 0, IMG_RESENH_NO, output.get(),
                         cells.records.get(), 0);
}

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR ColorBinarization(CImage* color, CImage* gray, CImage** output, PDFINFO* pdfInfo) {
    std::unique_ptr<CImage> image;
    // After an error `image` may already hold a bitmap; it is destroyed here and the caller gets
    // null.
    const tagTAVERR result = CatchOutOfMemory([&] { return BinariseByColors(color, *gray, pdfInfo, image); });
    *output = result == TAV_OK ? image.release() : nullptr;
    return result;
}

// The caller takes over the records. Undecided cells are handed out as they are, because
// ResolveUndecidedCells is not run here.
int Gray4(CImage* color, CImage* gray, cinf3** cells, int* rows, int* cellsPerRow, PDFINFO* pdfInfo) {
    *cells = nullptr;
    CellArray array;
    if (CatchOutOfMemory([&] { return AnalysePage(color, *gray, pdfInfo, array); }) != TAV_OK) return 0;
    *cells = array.records.release();
    *cellsPerRow = array.grid.across;
    *rows = static_cast<int>(array.grid.cells.size() / array.grid.across);
    return 1;
}

// Neither the sweeps nor the border rule apply to a single rectangle. The mask must cover the
// whole gray page in the layout of PdfTextMask, as it is looked up by page coordinates.
int GetColors4(CImage* color, CImage* gray, const RECT* rect, cinf3* cell, const BYTE* textMask, int rendered) {
    if (gray->BitsPerPixel() != 8) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    if (!gray->RectValidate(rect)) return 0;
    return TAV_OK == CatchOutOfMemory([&] {
               const ColorPage page(color, *gray, textMask, rendered);
               if (!page) return GetImgErrorCode();
               AnalyseCell(page, *rect, *cell);
               return TAV_OK;
           });
}
