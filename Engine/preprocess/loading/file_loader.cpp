/*
 * Loads one page of an image file in two stages. ReadPage opens the file, has the header checked
 * against the page limits and passes the lines to a CDownLoadImg; Load then has the download
 * finished and adds the origin and PDF information to the recognition image. request_ gathers what
 * the finishing must know, so it has to be complete before Stop. A read error late in the page is
 * kept in readResult_ and returned after the finishing, so that a cut-off page is still delivered.
 */
#include "preprocess/loading/file_loader.h"

#include <tav/imagefile.h>
#include <tav/kernel.h>

#include <string>

#include "image/raster/bit_lines.h"
#include "imagefile/base/page_limit.h"
#include "platform/fault_guard.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "preprocess/loading/download.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/loading/pdf_page.h"

namespace tav {
namespace {

constexpr int kPercentAfterHeader = 5;
// With the 5 percent for the header, the lines stay just below 30, the start of the download's
// default range.
constexpr int kPercentForLines = 25;
constexpr int kPercentPerReport = 5;
constexpr int kLineSlack = 4;

class FileLoader {
public:
    FileLoader(const char* path, int page, DWORD flags, LoadProgress progress)
        : path_(path), page_(page), request_{.loadFlags = flags, .progress = progress} {}

    tagTAVERR Load(LoadedPages& pages) {
        if (const tagTAVERR error = ReadPage()) return error;
        // Owns the information to which request_ holds a plain pointer, so it must outlive the
        // call of Stop.
        PdfInfoPtr pdfInfo;
        // A failure here does not end the load: the page is still finished, and the error is
        // returned at the end.
        const tagTAVERR pdfResult = fileType_ == IMF_TYPE_PDF ? NotePdfInfo(pdfInfo) : TAV_OK;
        request_.isXif = fileType_ == IMF_TYPE_XIF;
        if (const tagTAVERR error = download_.Stop(request_, pages)) return error;
        request_.progress.Report(100);

        CImage& recognition = *pages[0].recognition;
        SaveDebugCopy(recognition, img_load_savebinaryimage.text(), DebugName(), FF_TIFG4);
        SetOrigin(recognition, path_, page_);
        // Ownership passes to the image, after the last use of the pointer in request_.
        recognition.SetPdfInfo(pdfInfo.release());
        // The read error goes before the PDF error. In both cases `pages` stays filled.
        return readResult_ != TAV_OK ? readResult_ : pdfResult;
    }

private:
    struct FileCloser {
        void operator()(HIMF file) const { ImfEnd(file); }
    };

    // A false answer from the progress callback means that the client cancels, and is turned into
    // an error that ends the load.
    tagTAVERR Report(int percent) const {
        return request_.progress.Report(percent) ? TAV_OK : TavSetError(TAV_ERR_CANCELLED, 0, nullptr);
    }

    tagTAVERR ReadPage() {
        HIMF file = nullptr;
        if (const tagTAVERR error = ImfStart(path_, IMF_READ, &file, IMF_TYPE_DETECT)) return error;
        const std::unique_ptr<tagIMFSTRUCT, FileCloser> openFile(file);
        if (const tagTAVERR error = Report(0)) return error;

        // The reader asks before it decodes or stores anything of the page.
        LoadError refusal;
        tagIMAGE header;
        {
            // The callback runs inside ImfLoadHeader and leaves its verdict in `refusal`. That one
            // is recorded in place of the reader's error, because it also holds the offending
            // value, which PageRefusal is not given here.
            const ScopedPageLimit limit([&](SIZE size, SIZE dpi, int bitsPerPixel, PageResolution) {
                refusal = CheckPageLimits(size, dpi, bitsPerPixel);
                return PageRefusal{refusal.code};
            });
            if (const tagTAVERR error = ImfLoadHeader(file, page_, &header)) return refusal ? refusal.Record() : error;
        }
        ImfGetFileType(file, &fileType_);
        if (fileType_ == IMF_TYPE_GIF) request_.loadFlags |= IMG_LOAD_FULL_VIEW;
        if (const tagTAVERR error = Report(kPercentAfterHeader)) return error;

        int attributes = 0;
        if (const tagTAVERR error = StartDownload(file, header, attributes)) return error;
        const bool isPlanar = attributes & (IMF_ATTRIB_LINE_PLANES | IMF_ATTRIB_PAGE_PLANES);
        return ReadLines(file, header, header.size.cy * (isPlanar ? 3 : 1));
    }

    tagTAVERR StartDownload(HIMF file, const tagIMAGE& header, int& attributes) {
        int hasPalette = false;
        const bool mayHavePalette = header.bitsPerPixel == 4 || header.bitsPerPixel == 8;
        if (const tagTAVERR error = mayHavePalette ? ImfIsPalette(file, &hasPalette) : TAV_OK) return error;
        // A local buffer will do, since Start makes its own copy of the entries.
        BYTE palette[CImage::kPaletteBytes] = {};
        if (const tagTAVERR error = hasPalette ? ImfGetPalette(file, palette) : TAV_OK) return error;
        if (const tagTAVERR error = ImfGetImageAttrib(file, &attributes)) return error;
        return download_.Start(header.size, header.dpi, header.bitsPerPixel, hasPalette ? palette : nullptr,
                               attributes);
    }

    tagTAVERR ReadLines(HIMF file, const tagIMAGE& header, int lineCount) {
        // The reader may state a longer line than the pixels need. With 1000 bytes of pixels and a
        // stated size of 1004, the buffer gets 1008.
        std::vector<BYTE> line(std::max(BytesForBits(header.size.cx * header.bitsPerPixel), header.lineSize) +
                               kLineSlack);
        int reported = kPercentAfterHeader;
        for (int index = 0; index < lineCount; ++index) {
            readResult_ = ImfLoadLine(file, line.data());
            if (readResult_ != TAV_OK) return index < kSmallestPageSide ? readResult_ : TAV_OK;
            if (download_.LoadLine(line.data()) != TAV_OK) return TAV_ERR_MEMORY;

            const int percent = kPercentAfterHeader + index * kPercentForLines / lineCount;
            if (percent < reported + kPercentPerReport) continue;
            reported = percent;
            if (const tagTAVERR error = Report(percent)) return error;
        }
        return TAV_OK;
    }

    tagTAVERR NotePdfInfo(PdfInfoPtr& info) {
        const tagTAVERR result = LoadPdfInfo(path_, page_, info);
        request_.pdfInfo = info.get();
        request_.isTaggedPdf = HasLetters(info.get());
        if (request_.isTaggedPdf) {
            Trace("ImfGetPdfInfo: tagged PDF\n");
            // A tagged page is kept whole: without this flag the finishing is not asked to split
            // it as a book.
            request_.loadFlags &= ~IMG_LOAD_BOOK;
        }
        return result;
    }

    std::string DebugName() const {
        const std::string_view name = NameOf(path_);
        // For a file "letter.v2.pdf" and page 0 this gives "letter.v2_p1.tif". A name without a
        // dot is kept whole, since rfind then gives npos.
        return std::string(name.substr(0, name.rfind('.'))) + "_p" + std::to_string(page_ + 1) + ".tif";
    }

    // Borrowed from the caller, which is enough because the loader lives no longer than the call
    // of LoadFilePages.
    const char* path_;
    int page_;
    FinishRequest request_;
    int fileType_ = IMF_TYPE_UNKNOWN;
    tagTAVERR readResult_ = TAV_OK;
    CDownLoadImg download_;
};

}  // namespace

tagTAVERR LoadFilePages(const char* path, int page, DWORD flags, LoadProgress progress, LoadedPages& pages) {
    const auto load = [&] { return FileLoader(path, page, flags, progress).Load(pages); };
    // Running out of memory is handled inside the guard and comes back as an ordinary result. The
    // second function is for a fault, after which `pages` may be half filled and is emptied.
    return Guarded([&] { return CatchOutOfMemory(load); },
                   [&] {
                       pages = {};
                       return ImgSetErrorReturn(TAV_ERR_GENERAL);
                   });
}

}  // namespace tav
