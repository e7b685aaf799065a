// The base of all image-file readers. A format gives the page count, a page's header and its next line; this class
// makes everything else of them.
#pragma once

#include <tav/imagefile.h>

#include "imagefile/base/buffered_input.h"
#include "imagefile/base/imf_file.h"

namespace tav {

/// What a sample of zero means in the file.
enum class Photometric { ZeroIsWhite, ZeroIsBlack, Colour };

/// The sense of a two-colour page: the darker of the first two palette entries is black.
Photometric BilevelSense(const RgbPalette& palette);

class CImfReader : public CImfFile {
public:
    static constexpr int kDefaultDpi = 300;

    /// Asks the format once.
    tagTAVERR PageCount(int& count);
    /// The geometry of a page, without preparing its pixels. `path` may be null.
    virtual tagTAVERR GetPageInfo(const char* path, int page, IMG_INFO& info, IMF_FORMAT& format);

    /// Prepares the reading of a page's lines.
    tagTAVERR LoadHeader(int page, tagIMAGE& header);
    /// The next line, with 1 for black in bilevel pages and 0 for black in gray ones.
    tagTAVERR LoadLine(uint8_t* line);
    tagTAVERR SeekToLine(int line);
    /// All pixels in a buffer of the diagnostics allocator: 1-bit pages top-down, deeper ones bottom-up.
    tagTAVERR LoadBody(uint8_t*& body);

    /// When a line cannot be read, these return the failure together with the image of the lines before it.
    tagTAVERR LoadPage(int page, HIMG& image);
    tagTAVERR LoadPageRect(int page, HIMG& image, const RECT& rect);

    /// What the format has to say about the failure of the current page; mostly nothing.
    const char* FailureText() const { return failureText_; }

protected:
    explicit CImfReader(IMF_FILETYPE type) { fileType_ = type; }

    /// One page, unless the format knows better.
    virtual tagTAVERR GetPageCount(int& count);
    /// Called with the file at its start and the page fields at their defaults. It reads through `file_`, calls
    /// SetGeometry, and sets `pageFormat_`, `photometric_` and, where they apply, `layout_` and `palette_`.
    virtual tagTAVERR ReadPageHeader(int page, tagIMAGE& header) = 0;
    /// Gives the next LineLength() bytes in the file's own sense of black. Pixel data are best read through `input_`.
    /// After a failure the base clears the line.
    virtual tagTAVERR ReadLine(uint8_t* line) = 0;
    /// Called when a whole-page load is over, also after a failure.
    virtual void EndPageLoad() {}

    /// Sets the size fields and fills the header. Lines are padded to 2 bytes at 1 bit, else to 4. Gives
    /// TAV_ERR_IMF_FORMAT for an empty page and TAV_ERR_IMF_MEMORY for one that no bitmap could hold.
    tagTAVERR SetGeometry(int64_t width, int64_t height, int bitsPerPixel, SIZE dpi, tagIMAGE& header);

    /// Three when a row comes as a line for each colour.
    int LinesPerRow() const { return layout_ & (IMF_ATTRIB_LINE_PLANES | IMF_ATTRIB_PAGE_PLANES) ? 3 : 1; }
    int LineLength() const { return lineBytes_ / LinesPerRow(); }

    /// What ReadLine returns for damaged data in the lenient formats: the object engine goes on with a zero line,
    /// the single-file engine gives `failure`.
    tagTAVERR DamagedLine(uint8_t* line, tagTAVERR failure) const;

    BufferedInput input_{file_};
    Photometric photometric_ = Photometric::ZeroIsWhite;
    /// False while GetPageInfo runs: a format need not make the pixels.
    bool fullLoad_ = true;
    const char* failureText_ = "";  ///< A static text.

private:
    /// Spare bytes after a line buffer, for modules that deliver whole words.
    static constexpr size_t kLineSlack = 4;

    tagTAVERR StartPage(int page, tagIMAGE& header);
    tagTAVERR NextLine(uint8_t* line);
    bool CanSeekBack() const;
    tagTAVERR ConvertArea(const tagIMAGE& header, const RECT& area, HIMG& image);

    std::optional<int> pageCount_;
    std::optional<int> currentPage_;  ///< Empty until a header has been read.
};

}  // namespace tav
