/*
 * Drives the reading of a page for all formats, which supply ReadPageHeader, ReadLine and, where
 * needed, GetPageCount. StartPage resets the state of the last page and has the format read the
 * header; LoadLine then fetches lines through NextLine and turns them to one colour sense, and
 * LoadBody gathers them into a bitmap. Lines need a page started by a full load, which
 * currentPage_ records. Formats leave their reasons in failureText_, which becomes the text of the
 * recorded error.
 */
#include "imagefile/base/imf_reader.h"

#include <tav/kernel.h>
#include <tav/diagnostics.hpp>

#include <algorithm>

#include "imagefile/base/factories.h"
#include "imagefile/base/line_order.h"
#include "imagefile/base/page_limit.h"
#include "imagefile/base/settings.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

/// On a scale of 0 to 255 · 256.
int WeightedGray(const uint8_t* rgb) { return 77 * rgb[0] + 150 * rgb[1] + 29 * rgb[2]; }
// The weights add up to 256, so white is 255 * 256 = 65280 and a gray of 128 is exactly this
// value, which BilevelSense counts as white.
constexpr int kMiddleGray = 128 * 256;

/// A page of one colour gives lines of that colour.
void PaintUniformLine(std::span<uint8_t> line, int width, Photometric sense) {
    std::ranges::fill(line, sense == Photometric::AllBlack ? 0xFF : 0);
    // Bits after the last pixel are cleared: 10 pixels in 2 bytes leave 6 spare bits, and the last
    // byte keeps 0xC0.
    if (const int spareBits = static_cast<int>(line.size()) * 8 - width; spareBits > 0 && !line.empty()) {
        line.back() &= static_cast<uint8_t>(0xFF << spareBits);
    }
}

/// The index of the lightest of the first `colours` entries.
int LightestEntry(const RgbPalette& palette, int colours) {
    int lightest = 0;
    for (int index = 1; index < colours; ++index) {
        if (WeightedGray(&palette[3 * index]) > WeightedGray(&palette[3 * lightest])) lightest = index;
    }
    return lightest;
}

}  // namespace

Photometric BilevelSense(const RgbPalette& palette, size_t entries) {
    const int first = WeightedGray(&palette[0]);
    // A single entry is compared with itself and so falls through to the one-colour answers. Black
    // followed by white, 0 against 65280, gives ZeroIsBlack.
    const int second = entries >= 2 ? WeightedGray(&palette[3]) : first;
    if (first != second) return first < second ? Photometric::ZeroIsBlack : Photometric::ZeroIsWhite;
    return first >= kMiddleGray ? Photometric::AllWhite : Photometric::AllBlack;
}

tagTAVERR CImfReader::GetPageCount(int& count) {
    count = 1;
    return TAV_OK;
}

tagTAVERR CImfReader::PageCount(int& count) {
    // The count is kept after the first success. A broken chain with some pages counted is kept
    // too, with its text copied because StartPage clears failureText_; other errors are not kept,
    // so the next call counts again.
    if (!pageCount_) {
        int counted = 0;
        if (const tagTAVERR error = GetPageCount(counted); error == TAV_ERR_IMF_PAGE_CHAIN && counted > 0) {
            chainBreak_ = failureText_;
        } else if (error) {
            return failureText_.empty() ? error : RecordFailure(error, 0, failureText_.c_str());
        }
        pageCount_ = counted;
    }
    count = *pageCount_;
    return chainBreak_ ? RecordFailure(TAV_ERR_IMF_PAGE_CHAIN, 0, chainBreak_->c_str()) : TAV_OK;
}

tagTAVERR CImfReader::PageCountFor(int page, int& count) {
    const tagTAVERR result = PageCount(count);
    // With 3 pages before the break, page 2 is answered normally and page 3 gets the chain error.
    // A page beyond an unbroken count is not refused here.
    if (result != TAV_ERR_IMF_PAGE_CHAIN || page < 0 || page >= count) return result;
    // The break lies after the page, and is no part of its answer.
    TavSetError(TAV_OK, 0, "");
    return TAV_OK;
}

tagTAVERR CImfReader::SetGeometry(int64_t width, int64_t height, int bitsPerPixel, SIZE dpi, tagIMAGE& header) {
    if (width <= 0 || height <= 0) return TAV_ERR_IMF_FORMAT;
    // The loader's limits apply only when the page is to be loaded, so GetPageInfo can still
    // describe a page that exceeds them. The bitmap limit below holds in both cases and comes
    // before the sides are narrowed to int.
    if (fullLoad_) {
        if (const tagTAVERR refusal = CheckLoadLimits(width, height, bitsPerPixel, dpi)) return refusal;
    }
    if (PageRefusal refusal = BitmapLimitRefusal(width, height, bitsPerPixel); refusal.code != TAV_OK) {
        return Refuse(refusal.code, std::move(refusal.cause));
    }

    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    bitsPerPixel_ = bitsPerPixel;
    lineBytes_ = static_cast<int>(PackedLineBytes(width, bitsPerPixel));
    // Two-colour lines are padded to 16 bits and deeper ones to 32: 33 pixels of 1 bit take 5
    // bytes and become 6, while 5 pixels of 24 bits take 15 and become 16.
    bytesPerLine_ = bitsPerPixel == 1 ? (width_ + 15) / 16 * 2 : (lineBytes_ + 3) / 4 * 4;
    header = {nullptr, {width_, height_}, bytesPerLine_, dpi, static_cast<WORD>(bitsPerPixel)};
    return TAV_OK;
}

tagTAVERR CImfReader::CheckLoadLimits(int64_t width, int64_t height, int bitsPerPixel, SIZE dpi) {
    // A page that is refused whatever its size says so first.
    if (wholePageLoad_) {
        if (const tagTAVERR refusal = RefusePage()) return refusal;
    }
    PageRefusal refusal = wholePageLoad_ && !IsSingleFileEngine() ? SizeLimitRefusal(width, height) : PageRefusal{};
    // PDF pages are drawn at a resolution that the reader chooses.
    const PageResolution resolution = fileType_ == IMF_TYPE_PDF ? PageResolution::Drawn : PageResolution::Stated;
    if (refusal.code == TAV_OK) {
        // A plain cast could turn a huge side into a small one, 4294967306 into 10, and let it
        // pass the limit.
        const auto clamped = [](int64_t side) { return static_cast<LONG>(std::min<int64_t>(side, INT32_MAX)); };
        refusal = CheckPageLimit({clamped(width), clamped(height)}, dpi, bitsPerPixel, resolution);
        // The loader's limit sees sides of 32 bits, and would name a larger one by the largest of those.
        if (refusal.code != TAV_OK && (width > INT32_MAX || height > INT32_MAX))
            refusal.cause = SideLimitCause(width, height);
    }
    return refusal.code == TAV_OK ? TAV_OK : Refuse(refusal.code, std::move(refusal.cause));
}

tagTAVERR CImfReader::StartPage(int page, tagIMAGE& header) {
    header = {};
    // The page is forgotten before its header is read, so after a failed start LoadLine,
    // SeekToLine and LoadBody refuse to work.
    currentPage_.reset();
    palette_.reset();
    layout_ = 0;
    failureText_.clear();
    lineCounter_ = 0;
    tooShort_ = lineDamaged_ = false;
    cutShortCause_.clear();
    photometric_ = Photometric::ZeroIsWhite;
    input_.Start(BufferedInput::Mode::Continuous);
    // A reader that works through a module may have closed the file.
    if (file_.IsOpen() && !file_.Seek(0)) return TAV_ERR_IMF_READ;
    if (const tagTAVERR error = ReadPageHeader(page, header)) return error;
    // A page started only for its description skipped the load limits, and so does not become
    // loadable.
    if (fullLoad_) currentPage_ = page;
    return TAV_OK;
}

// This drops the page being loaded, so its lines can be read again only after another LoadHeader.
// The flag is restored on the early return as well.
tagTAVERR CImfReader::GetPageInfo(const char* path, int page, IMG_INFO& info, IMF_FORMAT& format) {
    fullLoad_ = false;
    const ScopeExit restore([this] { fullLoad_ = true; });
    SetCurrentPath(path);
    tagIMAGE header;
    // A page that is refused says why, as it does when it is loaded.
    if (const tagTAVERR error = StartPage(page, header)) {
        return failureText_.empty() ? error : RecordFailure(error, 0, failureText_.c_str());
    }
    info = {header.size, header.dpi, header.lineSize, header.bitsPerPixel};
    format = pageFormat_;
    return TAV_OK;
}

tagTAVERR CImfReader::LoadHeader(int page, tagIMAGE& header) {
    header = {};
    if (IsSingleFileEngine()) {
        ImfGlobals().readDescription.Set({});
    } else if (int count; const tagTAVERR error = PageCountFor(page, count)) {
        return error;
    }
    const tagTAVERR result = StartPage(page, header);
    return RecordFailure(result, 0, failureText_.c_str());
}

tagTAVERR CImfReader::DamagedLine(tagTAVERR failure) {
    // Only the object engine marks the line as damaged, which makes LoadLine deliver it as white
    // paper together with the error.
    lineDamaged_ = !IsSingleFileEngine();
    // The first damage is the answer: the lines after it may be damaged only for its sake.
    if (failureText_.empty()) {
        // The counter does not yet include the failing line. It counts stored lines, so with three
        // planes per row a counter of 30 is told as 10 lines.
        failureText_ = "the data end early or are damaged after " + std::to_string(lineCounter_ / LinesPerRow()) +
                       " of the page's " + std::to_string(height_) + " lines";
    }
    return failure;
}

void CImfReader::NoteDataBytes(int64_t available, int64_t fewestForPage) {
    // This only takes note: LoadBody refuses such a page outright, while LoadLine still delivers
    // the lines that are there.
    tooShort_ = available < fewestForPage;
    cutShortCause_ = tooShort_ ? CutShortCause(available, fewestForPage) : std::string();
}

std::string CImfReader::CutShortCause(int64_t available, int64_t fewestForPage) const {
    return "the file is cut short: the " + std::to_string(width_) + " x " + std::to_string(height_) +
           " pixels of the page take at least " + std::to_string(fewestForPage) +
           " bytes in its coding, and the file has " + std::to_string(std::max<int64_t>(available, 0)) + " for them";
}

tagTAVERR CImfReader::NextLine(uint8_t* line) {
    lineDamaged_ = false;
    const tagTAVERR result = ReadLine(line);
    // Failed lines count too; otherwise SeekToLine, which reads on over damaged lines, would not
    // come to an end.
    ++lineCounter_;
    if (result != TAV_OK) std::fill_n(line, LineLength(), 0);
    return result;
}

tagTAVERR CImfReader::LoadLine(uint8_t* line) {
    if (!currentPage_) return RecordFailure(TAV_ERR_IMF_READ);
    if (!IsSingleFileEngine() && IsLzwRefused(pageFormat_)) return RecordFailure(TAV_ERR_IMF_UNSUPPORTED);
    const tagTAVERR result = NextLine(line);
    RecordFailure(result, 0, failureText_.c_str());
    // The object engine stops here with a line of zeros. The single-file engine goes on, so its
    // zeros still pass through the colour sense below.
    if (result != TAV_OK && !lineDamaged_ && !IsSingleFileEngine()) return result;
    const std::span<uint8_t> delivered(line, LineLength());
    if (lineDamaged_) {
        PaintPaper(delivered);
    } else if (IsOneColour(photometric_)) {
        // Two-colour lines are delivered with 0 as white and deeper ones with 0 as black, so
        // opposite senses are inverted. StartPage presets ZeroIsWhite, which means that a deeper
        // page is inverted unless its format sets another sense.
        PaintUniformLine(delivered, width_, photometric_);
    } else if (photometric_ == (bitsPerPixel_ == 1 ? Photometric::ZeroIsBlack : Photometric::ZeroIsWhite)) {
        InvertBytes(delivered);
    }
    return result;
}

/// White, as the converter takes the line: 0 in two-colour pages, the lightest colour of a palette, else all ones.
void CImfReader::PaintPaper(std::span<uint8_t> line) const {
    // Where a row comes as several lines, each holds one sample per pixel: 24 bits over 3 lines
    // are 8 bits each.
    const int sampleBits = bitsPerPixel_ / LinesPerRow();
    if (sampleBits == 1 || !palette_ || sampleBits > 8) {
        std::ranges::fill(line, sampleBits == 1 ? 0 : 0xFF);
        return;
    }
    // Four bits search 16 entries; if entry 7 is the lightest, the bytes become 0x77.
    const auto lightest = static_cast<uint8_t>(LightestEntry(*palette_, 1 << sampleBits));
    // A byte of a four-bit page holds two pixels.
    std::ranges::fill(line, sampleBits == 4 ? lightest << 4 | lightest : lightest);
}

/// The formats whose page can be read again from its first line; the others decode through a module or a stream
/// that cannot go back.
bool CImfReader::CanSeekBack() const {
    constexpr IMF_FILETYPE kRestartable[] = {IMF_TYPE_TIFF, IMF_TYPE_PCX,  IMF_TYPE_DCX, IMF_TYPE_SIMPLE,
                                             IMF_TYPE_BMP,  IMF_TYPE_JPEG, IMF_TYPE_PDA};
    return std::ranges::find(kRestartable, fileType_) != std::end(kRestartable);
}

tagTAVERR CImfReader::SeekToLine(int line) {
    if (!currentPage_) return TAV_ERR_IMF_READ;
    if (IsSingleFileEngine() && !CanSeekBack()) return TAV_ERR_IMF_UNSUPPORTED;
    // Positions count stored lines, not rows, and the one just after the last line is allowed.
    if (line < 0 || line > height_ * LinesPerRow()) return TAV_ERR_ARGUMENT;
    if (line < lineCounter_) {
        if (!CanSeekBack()) return TAV_ERR_IMF_UNSUPPORTED;
        // Reading the header again is what resets buffers, strips and decoders alike.
        tagIMAGE header;
        // The page number is passed by value, so it survives StartPage clearing currentPage_. If
        // the restart fails, no page is current any more.
        if (const tagTAVERR error = StartPage(*currentPage_, header)) return error;
    }
    std::vector<uint8_t> discarded(bytesPerLine_ + kLineSlack);
    tagTAVERR damage = TAV_OK;
    while (lineCounter_ < line) {
        const tagTAVERR result = NextLine(discarded.data());
        if (result != TAV_OK && !lineDamaged_) return result;
        // The first damage is kept while reading goes on, so the wanted line is reached even when
        // an error is returned; an error that is not damage stops at once.
        if (damage == TAV_OK) damage = result;
    }
    return damage;
}

tagTAVERR CImfReader::LoadBody(uint8_t*& body) {
    body = nullptr;
    if (!currentPage_) return TAV_ERR_IMF_READ;
    if (tooShort_) return Refuse(TAV_ERR_IMF_READ, cutShortCause_);
    // Once a line has been read, the body can be loaded only for the types that CanSeekBack lists;
    // the others fail here with TAV_ERR_IMF_UNSUPPORTED.
    if (lineCounter_ > 0) {
        if (const tagTAVERR error = SeekToLine(0)) return error;
    }
    DiagPtr<uint8_t[]> pixels = AllocateArray<uint8_t>(static_cast<size_t>(height_) * bytesPerLine_);
    if (!pixels) return TAV_ERR_IMF_MEMORY;

    const LineOrder order(layout_, height_);
    std::vector<uint8_t> line(bytesPerLine_ + kLineSlack);
    for (int index = 0; index < order.LineCount(); ++index) {
        // Even a damaged line that was painted white ends the load, and the bitmap is freed with
        // its owner.
        if (const tagTAVERR error = LoadLine(line.data())) return error;
        // Two-colour bitmaps are stored from the top row down and deeper ones from the bottom up:
        // of 100 rows, the page's row 0 goes to row 99.
        const int row = bitsPerPixel_ == 1 ? order.Row(index) : height_ - 1 - order.Row(index);
        uint8_t* target = pixels.get() + static_cast<size_t>(row) * bytesPerLine_;
        if (LinesPerRow() == 1) {
            std::copy_n(line.data(), lineBytes_, target);
        } else {
            // Each line carries one colour of the row, put at every third byte, so a row is
            // complete only after all its planes.
            for (int x = 0, plane = order.Plane(index); x < width_; ++x) target[3 * x + plane] = line[x];
        }
    }
    // From here the caller owns the pixels; on every earlier return body is null.
    body = pixels.release();
    return TAV_OK;
}

}  // namespace tav
