#include "imagefile/modules/max_format.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "imagefile/codecs/pixel_lines.h"

namespace tav {
namespace {

/// 0 for an unknown type.
int DepthOf(int colorType) {
    switch (colorType) {
        case MAXAPI_COLOR_BILEVEL:
            return 1;
        case MAXAPI_COLOR_GRAY:
            return 8;
        case MAXAPI_COLOR_REDUCED:
        case MAXAPI_COLOR_FULL:
            return 24;
        default:
            return 0;
    }
}

/// 0 for a depth that cannot be written.
int ColorTypeFor(int depth, const std::optional<RgbPalette>& palette) {
    if (depth == 24 || (depth == 8 && palette && !PaletteIsGray(*palette))) return MAXAPI_COLOR_FULL;
    if (depth == 4 || depth == 8) return MAXAPI_COLOR_GRAY;
    return depth == 1 ? MAXAPI_COLOR_BILEVEL : 0;
}

int QualityOf(IMF_FORMAT format) { return format == FF_MAX_Q80 ? 80 : format == FF_MAX_Q60 ? 60 : 0; }

}  // namespace

CMaxReader::CMaxReader(const char* path) : CImfReader(IMF_TYPE_MAX), max_(path ? path : "") {}

tagTAVERR CMaxReader::GetPageCount(int& count) { return max_.CountPages(count); }

tagTAVERR CMaxReader::ReadPageHeader(int page, tagIMAGE& header) {
    MAXAPI_PAGE_INFO info;
    if (const tagTAVERR result = max_.OpenPage(page, info)) return result;
    const int depth = DepthOf(info.colorType);
    if (depth == 0) return TAV_ERR_IMF_UNSUPPORTED;

    pageFormat_ = FF_MAX_Q0;
    photometric_ = depth == 1 ? Photometric::ZeroIsWhite : Photometric::ZeroIsBlack;
    if (const tagTAVERR result = SetGeometry(info.width, info.height, depth, {info.dpi, info.dpi}, header))
        return result;
    header.lineSize = bytesPerLine_ = static_cast<int>(WordAlignedLineBytes(width_, depth));
    row_.assign(bytesPerLine_, 0);
    return TAV_OK;
}

tagTAVERR CMaxReader::ReadLine(uint8_t* line) {
    if (const tagTAVERR result = max_.ReadLine(row_.data(), bytesPerLine_))
        return IsSingleFileEngine() ? TAV_ERR_IMF_CODEC : result;
    std::copy_n(row_.data(), lineBytes_, line);
    return TAV_OK;
}

tagTAVERR CMaxWriter::WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) {
    MAXAPI_PAGE_INFO info{};
    info.width = width_;
    info.height = height_;
    info.dpi = static_cast<int32_t>((int64_t{header.dpi.cx} + header.dpi.cy) / 2);
    info.colorType = ColorTypeFor(bitsPerPixel_, palette_);
    writtenDepth_ = DepthOf(info.colorType);
    if (!max_.IsReady() || writtenDepth_ == 0) return TAV_ERR_IMF_UNSUPPORTED;
    row_.assign(WordAlignedLineBytes(width_ + 1, writtenDepth_), 0);  // nibbles are widened in pairs

    // The module opens the file by its path, and wants to create one that has no pages yet. Without append a file
    // with pages is replaced by one with this page alone.
    if (const tagTAVERR result = file_.Close()) return result;
    std::error_code error;
    const bool hasPages = std::filesystem::file_size(max_.Path(), error) > 0 && !error;
    if (append && hasPages) return max_.AppendPage(info, QualityOf(format), pageNumber_);
    pageNumber_ = 0;
    return StartFile(info, QualityOf(format));
}

tagTAVERR CMaxWriter::StartFile(const MAXAPI_PAGE_INFO& info, int quality) {
    max_.Release();  // of a page that was given up, before its draft goes
    draft_.emplace(max_.Path());
    if (const int refusal = draft_->Refusal()) return FileDraft::FailureOf(refusal, TAV_ERR_IMF_CREATE);
    draft_->FreeName();
    if (const tagTAVERR result = max_.CreateWithPage(draft_->Path(), info, quality)) return result;
    return draft_->Adopt() == 0 ? TAV_OK : TAV_ERR_IMF_CREATE;
}

/// Puts a file that the module has closed in the old one's place.
tagTAVERR CMaxWriter::FinishFile() {
    if (!draft_) return TAV_OK;
    if (const int cause = draft_->Adopt()) return FileDraft::FailureOf(cause, TAV_ERR_IMF_CLOSE);
    if (const int cause = draft_->WriteOut()) return FileDraft::FailureOf(cause, TAV_ERR_IMF_WRITE);
    if (const int cause = draft_->TakePlace()) return FileDraft::FailureOf(cause, TAV_ERR_IMF_CREATE);
    draft_.reset();
    return TAV_OK;
}

void CMaxWriter::ConvertLine(std::span<const uint8_t> line) {
    if (bitsPerPixel_ == 4) return WidenNibbles(line, row_.data());
    if (bitsPerPixel_ == 8 && writtenDepth_ == 24) {
        IndexesToColors(line, *palette_, row_.data());
        return SwapRedAndBlue(row_);
    }
    std::ranges::copy(line, row_.begin());
    if (bitsPerPixel_ == 8 && palette_) IndexesToLevels(row_, *palette_);
}

tagTAVERR CMaxWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    for (; count > 0; --count, lines += header.lineSize) {
        ConvertLine({lines, static_cast<size_t>(lineBytes_)});
        if (const tagTAVERR result = max_.WriteLine(row_.data(), writtenDepth_ * width_)) return result;
    }
    return TAV_OK;
}

tagTAVERR CMaxWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) {
    // The module writes the file as it closes it; the system's error of its last write tells a full medium.
    errno = 0;
    if (const tagTAVERR result = max_.Release()) return FileDraft::FailureOf(errno, result);
    return FinishFile();
}

}  // namespace tav
