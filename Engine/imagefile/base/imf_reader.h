// The base of all image-file readers. A format gives the page count, a page's header and its next line; this class
// makes everything else of them.
#pragma once

#include <tav/imagefile.h>

#include <string>

#include "imagefile/base/buffered_input.h"
#include "imagefile/base/imf_file.h"

namespace tav {

/// What a sample of zero means in the file. A two-colour page whose palette holds one colour is of that colour
/// throughout, whatever its samples.
enum class Photometric { ZeroIsWhite, ZeroIsBlack, Colour, AllWhite, AllBlack };
constexpr bool IsOneColour(Photometric sense) {
    return sense == Photometric::AllWhite || sense == Photometric::AllBlack;
}

/// The sense of a two-colour page whose palette has `entries` entries. Of two colours the darker is black; a single
/// colour, or two alike, is white paper when it is light and black when it is dark.
Photometric BilevelSense(const RgbPalette& palette, size_t entries);

class CImfReader : public CImfFile {
public:
    static constexpr int kDefaultDpi = 300;

    /// Asks the format once. When the chain of a file's pages breaks after a page, TAV_ERR_IMF_PAGE_CHAIN with the pages before the break.
    tagTAVERR PageCount(int& count);
    /// PageCount for the reading of `page`: a page before a break in the chain may be read.
    tagTAVERR PageCountFor(int page, int& count);
    /// Whether the pages that PageCount gives are those before a break in their chain.
    bool ChainBreaks() const { return chainBreak_.has_value(); }
    /// The geometry of a page, without preparing its pixels. `path` may be null.
    virtual tagTAVERR GetPageInfo(const char* path, int page, IMG_INFO& info, IMF_FORMAT& format);

    /// Prepares the reading of a page's lines.
    tagTAVERR LoadHeader(int page, tagIMAGE& header);
    /// The next line, with 1 for black in bilevel pages and 0 for black in gray ones.
    tagTAVERR LoadLine(uint8_t* line);
    tagTAVERR SeekToLine(int line);
    /// All pixels in a buffer of the diagnostics allocator: 1-bit pages top-down, deeper ones bottom-up. A page whose
    /// data are too short for its lines is refused with TAV_ERR_IMF_READ before the buffer is made, as by LoadPage.
    tagTAVERR LoadBody(uint8_t*& body);

    /// A page whose data are too short for its lines to be whole is refused with TAV_ERR_IMF_READ before anything is
    /// made of it. When the data fail on the way, the failure comes with an image: in the object engine one of the
    /// whole page, where the damaged lines of the lenient formats are blank, and in the single-file engine one of the
    /// lines before the failure.
    tagTAVERR LoadPage(int page, HIMG& image);
    tagTAVERR LoadPageRect(int page, HIMG& image, const RECT& rect);

    /// Why the current page failed, where the reader knows more than its code says: a compression or a layout that is
    /// not read, a limit that the page passes, or the text of a codec. Empty otherwise.
    const char* FailureText() const { return failureText_.c_str(); }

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
    /// TAV_ERR_IMF_FORMAT for an empty page and TAV_ERR_IMF_MEMORY for one that no bitmap could hold. Unless only the
    /// page's geometry is asked for, a page larger than the loader takes (`page_limit.h`), or than `size_limit_x` and
    /// `size_limit_y` allow a whole page in the object engine, is refused with the limit's answer: a format calls it
    /// before it decodes or stores anything of the size that the header claims.
    tagTAVERR SetGeometry(int64_t width, int64_t height, int bitsPerPixel, SIZE dpi, tagIMAGE& header);

    /// Three when a row comes as a line for each colour.
    int LinesPerRow() const { return layout_ & (IMF_ATTRIB_LINE_PLANES | IMF_ATTRIB_PAGE_PLANES) ? 3 : 1; }
    int LineLength() const { return lineBytes_ / LinesPerRow(); }

    /// What ReadLine returns for damaged data: `failure`, with a white line. The object engine may read on past such
    /// a line, the single-file engine stops. Unless the format has told what is wrong, the failure text says after
    /// how many lines of the page the damage came.
    tagTAVERR DamagedLine(tagTAVERR failure);

    /// Called by ReadPageHeader with the bytes that the page's data can have at most in the file, and the fewest in
    /// which its coding can hold all of its lines (codecs/least_coded_bytes.h). A page whose data are shorter cannot
    /// be whole, and is not loaded.
    void NoteDataBytes(int64_t available, int64_t fewestForPage);
    /// Why a page whose data are shorter than its coding needs is refused, in words for a user.
    std::string CutShortCause(int64_t available, int64_t fewestForPage) const;

    BufferedInput input_{file_};
    Photometric photometric_ = Photometric::ZeroIsWhite;
    /// False while GetPageInfo runs: a format need not make the pixels.
    bool fullLoad_ = true;
    /// Gives `failure`, with `cause` as the failure text of the page.
    tagTAVERR Refuse(tagTAVERR failure, std::string cause) {
        failureText_ = std::move(cause);
        return failure;
    }

    std::string failureText_;

private:
    /// Spare bytes after a line buffer, for modules that deliver whole words.
    static constexpr size_t kLineSlack = 4;

    tagTAVERR StartPage(int page, tagIMAGE& header);
    /// What keeps a page from being loaded whole: LZW turned off. It is told, as the size limits are, by SetGeometry
    /// before the format decodes anything, and before those limits; a format sets `pageFormat_` before it calls that.
    tagTAVERR RefusePage();
    tagTAVERR CheckLoadLimits(int64_t width, int64_t height, int bitsPerPixel, SIZE dpi);
    tagTAVERR NextLine(uint8_t* line);
    bool CanSeekBack() const;
    void PaintPaper(std::span<uint8_t> line) const;
    tagTAVERR ConvertArea(const tagIMAGE& header, const RECT& area, HIMG& image);

    std::optional<int> pageCount_;
    std::optional<std::string> chainBreak_;  ///< Why the chain of the pages breaks after them.
    std::optional<int> currentPage_;         ///< Empty until a header has been read.
    bool tooShort_ = false;                  ///< See NoteDataBytes.
    std::string cutShortCause_;              ///< The failure text of such a page.
    bool lineDamaged_ = false;               ///< The last line was damaged, and the page may be read on.
    bool wholePageLoad_ = false;             ///< LoadPage is reading the header.
};

}  // namespace tav
