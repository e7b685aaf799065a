// What a page of a PDF file brings along besides its pixels.
#pragma once

#include <tav/types.h>

#include <memory>

class CImage;
struct PDFINFO;

namespace tav {

struct PdfInfoDeleter {
    void operator()(PDFINFO* info) const;
};
using PdfInfoPtr = std::unique_ptr<PDFINFO, PdfInfoDeleter>;

/// Leaves `info` null for any other file, and when PDF pages are loaded as images only.
tagTAVERR LoadPdfInfo(const char* path, int page, PdfInfoPtr& info);

/// Whether the page has a text layer. Null has none.
bool HasLetters(PDFINFO* info);

/// Draws into `recognition` the faint outlines of `gray` that binarisation has lost, such as those of tinted table
/// cells, wherever they are clear of ink and of text. `pageSize` is that of the page that the text rectangles refer to.
tagTAVERR AddPdfContours(CImage& gray, CImage& recognition, PDFINFO* info, SIZE pageSize);

}  // namespace tav
