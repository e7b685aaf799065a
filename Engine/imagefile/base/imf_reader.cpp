#include "imagefile/base/imf_reader.h"

#include <tav/diagnostics.hpp>

#include <algorithm>

#include "imagefile/base/factories.h"
#include "imagefile/base/line_order.h"
#include "imagefile/base/settings.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

/// Far beyond any page. They keep a damaged header from asking for gigabytes of line buffers or hours of lines.
constexpr int64_t kMaxWidth = 1 << 20;
constexpr int64_t kMaxHeight = 1 << 24;
constexpr int64_t kMaxBitmapBytes = INT32_MAX;

int WeightedGray(const uint8_t* rgb) { return 77 * rgb[0] + 150 * rgb[1] + 29 * rgb[2]; }

}  // namespace

Photometric BilevelSense(const RgbPalette& palette) {
    return WeightedGray(&palette[0]) < WeightedGray(&palette[3]) ? Photometric::ZeroIsBlack : Photometric::ZeroIsWhite;
}

tagTAVERR CImfReader::GetPageCount(int& count) {
    count = 1;
    return TAV_OK;
}

tagTAVERR CImfReader::PageCount(int& count) {
    if (!pageCount_) {
        int counted = 0;
        if (const tagTAVERR error = GetPageCount(counted)) return error;
        pageCount_ = counted;
    }
    count = *pageCount_;
    return TAV_OK;
}

tagTAVERR CImfReader::SetGeometry(int64_t width, int64_t height, int bitsPerPixel, SIZE dpi, tagIMAGE& header) {
    if (width <= 0 || height <= 0) return TAV_ERR_IMF_FORMAT;
    if (width > kMaxWidth || height > kMaxHeight) return TAV_ERR_IMF_MEMORY;
    if (WordAlignedLineBytes(width, bitsPerPixel) * height > kMaxBitmapBytes) return TAV_ERR_IMF_MEMORY;

    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    bitsPerPixel_ = bitsPerPixel;
    lineBytes_ = static_cast<int>(PackedLineBytes(width, bitsPerPixel));
    bytesPerLine_ = bitsPerPixel == 1 ? (width_ + 15) / 16 * 2 : (lineBytes_ + 3) / 4 * 4;
    header = {nullptr, {width_, height_}, bytesPerLine_, dpi, static_cast<WORD>(bitsPerPixel)};
    return TAV_OK;
}

tagTAVERR CImfReader::StartPage(int page, tagIMAGE& header) {
    header = {};
    currentPage_.reset();
    palette_.reset();
    layout_ = 0;
    failureText_ = "";
    lineCounter_ = 0;
    photometric_ = Photometric::ZeroIsWhite;
    input_.Start(BufferedInput::Mode::Continuous);
    // A reader that works through a module may have closed the file.
    if (file_.IsOpen() && !file_.Seek(0)) return TAV_ERR_IMF_READ;
    if (const tagTAVERR error = ReadPageHeader(page, header)) return error;
    if (fullLoad_) currentPage_ = page;
    return TAV_OK;
}

tagTAVERR CImfReader::GetPageInfo(const char* path, int page, IMG_INFO& info, IMF_FORMAT& format) {
    fullLoad_ = false;
    const ScopeExit restore([this] { fullLoad_ = true; });
    SetCurrentPath(path);
    tagIMAGE header;
    if (const tagTAVERR error = StartPage(page, header)) return error;
    info = {header.size, header.dpi, header.lineSize, header.bitsPerPixel};
    format = pageFormat_;
    return TAV_OK;
}

tagTAVERR CImfReader::LoadHeader(int page, tagIMAGE& header) {
    header = {};
    if (IsSingleFileEngine()) {
        ImfGlobals().readDescription.Set({});
    } else if (int count; const tagTAVERR error = PageCount(count)) {
        return error;
    }
    const tagTAVERR result = StartPage(page, header);
    return RecordFailure(result, 0, failureText_);
}

tagTAVERR CImfReader::DamagedLine(uint8_t* line, tagTAVERR failure) const {
    std::fill_n(line, LineLength(), 0);
    return IsSingleFileEngine() ? failure : TAV_OK;
}

tagTAVERR CImfReader::NextLine(uint8_t* line) {
    const tagTAVERR result = ReadLine(line);
    ++lineCounter_;
    if (result != TAV_OK) std::fill_n(line, LineLength(), 0);
    return result;
}

tagTAVERR CImfReader::LoadLine(uint8_t* line) {
    if (!currentPage_) return RecordFailure(TAV_ERR_IMF_READ);
    if (!IsSingleFileEngine() && IsLzwRefused(pageFormat_)) return RecordFailure(TAV_ERR_IMF_UNSUPPORTED);
    const tagTAVERR result = NextLine(line);
    RecordFailure(result, 0, failureText_);
    if (result != TAV_OK && !IsSingleFileEngine()) return result;
    if (photometric_ == (bitsPerPixel_ == 1 ? Photometric::ZeroIsBlack : Photometric::ZeroIsWhite)) {
        InvertBytes({line, static_cast<size_t>(LineLength())});
    }
    return result;
}

bool CImfReader::CanSeekBack() const { return fileType_ <= IMF_TYPE_PDA && fileType_ != IMF_TYPE_AWD; }

tagTAVERR CImfReader::SeekToLine(int line) {
    if (!currentPage_) return TAV_ERR_IMF_READ;
    if (IsSingleFileEngine() && !CanSeekBack()) return TAV_ERR_IMF_UNSUPPORTED;
    if (line < 0 || line > height_ * LinesPerRow()) return TAV_ERR_ARGUMENT;
    if (line < lineCounter_) {
        if (!CanSeekBack()) return TAV_ERR_IMF_UNSUPPORTED;
        // Reading the header again is what resets buffers, strips and decoders alike.
        tagIMAGE header;
        if (const tagTAVERR error = StartPage(*currentPage_, header)) return error;
    }
    std::vector<uint8_t> discarded(bytesPerLine_ + kLineSlack);
    while (lineCounter_ < line) {
        if (const tagTAVERR error = NextLine(discarded.data())) return error;
    }
    return TAV_OK;
}

tagTAVERR CImfReader::LoadBody(uint8_t*& body) {
    body = nullptr;
    if (!currentPage_) return TAV_ERR_IMF_READ;
    if (lineCounter_ > 0) {
        if (const tagTAVERR error = SeekToLine(0)) return error;
    }
    DiagPtr<uint8_t[]> pixels = AllocateArray<uint8_t>(static_cast<size_t>(height_) * bytesPerLine_);
    if (!pixels) return TAV_ERR_IMF_MEMORY;

    const LineOrder order(layout_, height_);
    std::vector<uint8_t> line(bytesPerLine_ + kLineSlack);
    for (int index = 0; index < order.LineCount(); ++index) {
        if (const tagTAVERR error = LoadLine(line.data())) return error;
        const int row = bitsPerPixel_ == 1 ? order.Row(index) : height_ - 1 - order.Row(index);
        uint8_t* target = pixels.get() + static_cast<size_t>(row) * bytesPerLine_;
        if (LinesPerRow() == 1) {
            std::copy_n(line.data(), lineBytes_, target);
        } else {
            for (int x = 0, plane = order.Plane(index); x < width_; ++x) target[3 * x + plane] = line[x];
        }
    }
    body = pixels.release();
    return TAV_OK;
}

}  // namespace tav
