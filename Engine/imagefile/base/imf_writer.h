// The base of all image-file writers. A format writes a page's header, its lines and its end; this class applies
// the rules for appending, takes the lines from an image, and cleans up after a failure.
#pragma once

#include <tav/imagefile.h>

#include "imagefile/base/imf_file.h"

namespace tav {

class ImageRows;

class CImfWriter : public CImfFile {
public:
    /// `value` is the photometric tag that a TIFF writer gives a 1-bit page; normally 0.
    tagTAVERR SaveHeader(const tagIMAGE& header, bool append, IMF_FORMAT format, int value);
    tagTAVERR SaveLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format);
    tagTAVERR SaveEnd(const tagIMAGE& header, IMF_FORMAT format);
    /// Gives up the page that was begun and takes what was written of it off the file.
    void AbandonPage();

    /// Writes an image, or a rectangle of it, as a page.
    tagTAVERR SavePage(IMF_FORMAT format, HIMG image, const RECT* rect, bool append);

    /// The palette of the next pages: 768 bytes, or null.
    void SetPalette(const uint8_t* triples);
    /// The position in the file of the page written last.
    int PageNumber() const { return pageNumber_; }

protected:
    /// Called with `width_`, `height_`, `bitsPerPixel_`, `lineBytes_`, `pageFormat_` and `palette_` set. The header
    /// carries pixels (top-down; red, green, blue) only when SavePage writes a 24-bit page as GIF.
    virtual tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) = 0;
    /// The lines lie the header's bytes per line apart.
    virtual tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) = 0;
    virtual tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) = 0;
    /// Writes a page whose rows all lie in `header.bits`, bottom-up and padded with zeros. Only BMP has this.
    virtual tagTAVERR WriteBitmap(const tagIMAGE& header);

    /// Line `index` from the top, for the formats that take 1-bit lines top-down and deeper lines bottom-up.
    static const uint8_t* LineFromTop(const tagIMAGE& header, const uint8_t* lines, int count, int index);
    /// Writes at the file's position; TAV_ERR_IMF_WRITE when the write comes short.
    tagTAVERR Write(const void* data, size_t count);
    /// A CodecWriteFn whose context is a FileHandle.
    static int WriteCallback(void* file, const uint8_t* data, int count);

    bool IsPageOpen() const { return pageStart_.has_value(); }

    int pageNumber_ = 0;
    int headerValue_ = 0;  ///< The `value` of SaveHeader.

private:
    tagTAVERR StartPage(const tagIMAGE& header, bool append, IMF_FORMAT format);
    tagTAVERR FinishStep(tagTAVERR result);
    tagTAVERR SaveBitmap(ImageRows& rows, tagIMAGE header, bool append, IMF_FORMAT format);
    tagTAVERR SaveRows(ImageRows& rows, tagIMAGE header, bool append, IMF_FORMAT format);

    std::optional<int64_t> pageStart_;  ///< The length of the file before the page that is being written.
};

}  // namespace tav
