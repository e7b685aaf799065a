/*
 * Reads what a PDF page carries besides its pixels, and uses its text rectangles to restore faint
 * outlines after binarisation. AddPdfContours() builds two 1-bit masks at the size of the
 * recognition image: the edges found in the gray image, and the zones around ink and text that
 * must stay as they are. It then sets the pixels that are in the first mask and not in the second.
 */
#include "preprocess/loading/pdf_page.h"

#include <tav/pdf.h>

#include <cstdlib>
#include <tav/despeckle.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/operations/operation_support.h"
#include "preprocess/raster/runs.h"

namespace tav {
namespace {

constexpr int kDilations = 3;
constexpr int kTextMargin = 30;

// The span does not own the rectangles. It is empty if the call leaves the count at zero.
std::span<const RECT> TextRects(PDFINFO* info) {
    RECT* rects = nullptr;
    int count = 0;
    ImfGetRectsFromPdfInfo(info, &rects, &count);
    return {rects, static_cast<std::size_t>(count)};
}

tagTAVERR Widen(CImage& mask) {
    for (int i = 0; i < kDilations; ++i)
        if (const tagTAVERR error = ImgDilatation8(mask.Handle())) return error;
    return TAV_OK;
}

tagTAVERR MarkEdges(CImage& gray, CImage& mask) {
    if (!mask.Create(gray.Size(), gray.Resolution(), 1)) return GetImgErrorCode();
    const LockedBitmap source(gray), target(mask);
    if (!source || !target) return GetImgErrorCode();
    const int difference = img_load_PDFcontourdiff;
    // The last row and the last column are left out, because each pixel is compared with its
    // neighbours to the right and below.
    for (int y = 0; y + 1 < gray.Height(); ++y) {
        const BYTE *row = source.Row(y), *below = source.Row(y + 1);
        for (int x = 0; x + 1 < gray.Width(); ++x) {
            const auto stepsTo = [&](BYTE next) {
                return std::abs(row[x] - next) > difference && next != below[x + 1];
            };
            if (stepsTo(row[x + 1]) || stepsTo(below[x])) SetBit(target.Row(y), x);
        }
    }
    return TAV_OK;
}

tagTAVERR MakeEdgeMask(CImage& gray, SIZE size, CImage& mask) {
    CImage edges;
    if (const tagTAVERR error = MarkEdges(gray, edges)) return error;
    if (const tagTAVERR error = Widen(edges)) return error;
    // The recognition image may have been enlarged, so the edges are stretched to its size; the
    // bytes of the masks can then be combined one to one.
    return ResultOf(mask.GetImageArea(&edges, nullptr, &size, IMG_STRETCH_DELETE));
}

tagTAVERR MakeProtectionMask(CImage& recognition, PDFINFO* info, SIZE pageSize, CImage& mask) {
    if (!mask.GetImageArea(&recognition, nullptr, nullptr, IMG_STRETCH_DELETE)) return GetImgErrorCode();
    if (const tagTAVERR error = ImgDilatation4(mask.Handle())) return error;
    // Both axes use the ratio of the widths. With a page 1000 wide and a mask 2000 wide, a left
    // edge of 150 becomes 300, and the margin, counted in mask pixels, moves it to 270.
    const auto scale = [&](int value) { return static_cast<int>(int64_t{value} * mask.Width() / pageSize.cx); };
    for (const RECT& text : TextRects(info)) {
        const RECT scaled = {scale(text.left), scale(text.top), scale(text.right), scale(text.bottom)};
        const RECT area = Intersection(Inflated(scaled, kTextMargin, kTextMargin), mask.Bounds());
        if (!IsEmpty(area)) mask.SetRect(&area);
    }
    return Widen(mask);
}

}  // namespace

void PdfInfoDeleter::operator()(PDFINFO* info) const { ImfFreePdfInfo(info); }

tagTAVERR LoadPdfInfo(const char* path, int page, PdfInfoPtr& info) {
    PDFINFO* block = nullptr;
    const tagTAVERR result = ImfGetPdfInfo(path, page, &block);
    // Done even after an error, so that a block handed over with it is freed.
    info.reset(block);
    return result;
}

bool HasLetters(PDFINFO* info) {
    int count = 0;
    // Without a buffer, the call is used just to get the length of the text.
    if (info) ImfGetTextFromPdfInfo(info, nullptr, &count);
    return count > 0;
}

tagTAVERR AddPdfContours(CImage& gray, CImage& recognition, PDFINFO* info, SIZE pageSize) {
    CImage edgeMask, protectionMask;
    if (const tagTAVERR error = MakeEdgeMask(gray, recognition.Size(), edgeMask)) return error;
    if (const tagTAVERR error = MakeProtectionMask(recognition, info, pageSize, protectionMask)) return error;

    const LockedBitmap page(recognition), edges(edgeMask), protection(protectionMask);
    if (!page || !edges || !protection) return GetImgErrorCode();
    for (int y = 0; y < page.Height(); ++y) {
        BYTE* const row = page.Row(y);
        const BYTE *edge = edges.Row(y), *isProtected = protection.Row(y);
        // Works on eight pixels at a time. Edge bits 1100 under protection bits 0100 add 1000;
        // bits already set in the page are never cleared.
        for (int i = 0, bytes = BytesForBits(page.Width()); i < bytes; ++i) row[i] |= edge[i] & ~isProtected[i];
    }
    return TAV_OK;
}

}  // namespace tav
