/*
 * Turns source lines, handed in one at a time, into a finished page. Start plans the conversion
 * and sets up the stages it needs; each line then goes through PreConvert, the enlarger if there
 * is one, and PassOn, which cuts it to bits or writes it as it is. The enlarger delivers through a
 * callback, so one source line may give several output lines or none. Finish empties the stages in
 * the same order, then works on the whole page. The free functions at the end wrap this as a
 * handle that StartConv creates and StopConv destroys.
 */
#include "image/binarise/line_converter.h"

#include <algorithm>
#include <numeric>

#include "image/binarise/image_errors.h"
#include "image/binarise/tunables.h"
#include "image/raster/bit_lines.h"

namespace tav {
namespace {

constexpr int kAssumedPageInches = 11;
constexpr int64_t kBytesBetweenReports = 1 << 20;
constexpr int kFewestReports = 5;
constexpr int kMostReports = 10;
constexpr int kLevelsPerNibble = 16;

/// The colour is in the last three bytes of each pixel.
template <int kPixelBytes>
void ColorToGray(BYTE* gray, const BYTE* line, int width, bool blueFirst) {
    const int firstWeight = blueFirst ? kBlueWeight : kRedWeight;
    const int lastWeight = blueFirst ? kRedWeight : kBlueWeight;
    line += kPixelBytes - 3;
    for (int x = 0; x < width; ++x, line += kPixelBytes) {
        gray[x] = (firstWeight * line[0] + kGreenWeight * line[1] + lastWeight * line[2]) >> 8;
    }
}

}  // namespace

template <class Step>
tagTAVERR LineConverter::Run(Step step) {
    // A step that answers false must have set the image error code, since ResultOf takes the
    // result from there. The result is kept, so after one failure no later step runs on a
    // half-finished state.
    if (failure_ != TAV_OK) return ImgSetErrorReturn(failure_);
    return failure_ = CatchOutOfMemory([&] { return ResultOf(step()); });
}

tagTAVERR LineConverter::Start(const ConversionRequest& request) {
    return Run([&] { return SetUp(request) && ReportProgress(0); });
}

tagTAVERR LineConverter::Convert(const BYTE* line) {
    return Run([&] {
        const BYTE* working = PreConvert(line);
        return enlarger_ ? enlarger_->Add(working) : PassOn(working);
    });
}

tagTAVERR LineConverter::Finish(CImage* target) {
    const tagTAVERR result = Run([&] { return FinishPage() && (!target || target->Attach(output_.Image())); });
    // The answer of this last callback is ignored; by now any target already has the page.
    if (result == TAV_OK && request_.progress) ImgCallback(100, TAV_PROCESS_LOAD);
    return result;
}

bool LineConverter::SetUp(const ConversionRequest& request) {
    request_ = request;
    if (const tagTAVERR refusal = PlanConversion(request, plan_)) return SetImgErrorCode(refusal);
    if (!output_.Open(plan_)) return false;

    const PreConversion kind = plan_.preConversion;
    if (plan_.keepsPalette) palette_.assign(request.palette, request.palette + CImage::kPaletteBytes);
    if (kind == PreConversion::PaletteToGray || kind == PreConversion::PaletteNibblesToGray) {
        preConversionTable_ = PaletteGrayTable(request.palette);
    } else {
        // The identity table makes LineLookup4 unpack nibbles unchanged, which NibblesToIndices
        // relies on, as does the 4-bit branch of CutAtThreshold.
        std::iota(preConversionTable_.begin(), preConversionTable_.end(), 0);
    }
    request_.palette = nullptr;  // the caller's need not outlive this call

    const std::size_t width = request.size.cx;
    preConverted_.resize(kind == PreConversion::DropFirstByte ? 3 * width : width);
    bits_.resize(BytesForBits(plan_.size.cx));
    if (plan_.enlargement != Enlargement::None) {
        // The callback holds `this`, so a converter must stay at its address once started;
        // StartConv keeps it on the heap.
        enlarger_.emplace(request.size.cx, plan_.enlargement, [this](const BYTE* line) { return PassOn(line); });
    }
    SetUpProgress();
    return plan_.onLines != IMG_CONVERSION_AUTO || SetUpAdaptiveCutter();
}

bool LineConverter::SetUpAdaptiveCutter() {
    const SIZE sourceCells = {PiecesOf(request_.size.cx, cinf3::kSize),
                              PiecesOf(std::max(request_.size.cy, 1), cinf3::kSize)};
    // Colour statistics come in cells of their own fixed size, by which a cell's record is found: with any other
    // size the cells would take the records of others, and beyond the last.
    const AdaptiveCutter::Settings settings = {
        .cellSize = request_.colorCells ? cinf3::kSize : int{img_bin_coarsecellsize},
        .search = {.brightness = std::min<int>(request_.brightness, kMaxBrightness),
                   .splitUpward = (request_.flags & CONV_SPLIT_UPWARD) != 0,
                   .splitDownward = (request_.flags & CONV_SPLIT_DOWNWARD) != 0},
        .fallback = request_.fallback,
        .everyPixel = (request_.flags & CONV_EVERY_PIXEL) != 0,
        .colorCells = {request_.colorCells, sourceCells, plan_.enlargement}};
    // The size may come from a tunable, so it is checked before the cutter is built: it must be a
    // positive multiple of the fine step.
    if (settings.cellSize <= 0 || settings.cellSize % CellRows::kFineStep != 0) {
        return SetImgErrorCode(TAV_ERR_ARGUMENT);
    }
    cutter_.emplace(plan_.size.cx, settings, [this](const BYTE* bits, std::span<const BYTE> thresholds) {
        if (observer_) observer_(thresholds);
        return output_.Write(bits);
    });
    return true;
}

void LineConverter::SetUpProgress() {
    // A page of unknown height is taken to be 11 inches long, which is 3300 lines at 300 dpi.
    linesExpected_ = plan_.size.cy > 0 ? plan_.size.cy : int64_t{kAssumedPageInches} * plan_.dpi.cy;
    if (plan_.IsPlanar()) linesExpected_ *= 3;
    const int64_t lineBytes = int64_t{plan_.workingDepth} * plan_.size.cx / 8 + 1;
    // For 3300 lines of 2550 gray pixels, 1048576 / 2551 gives 411, which lies within 330 .. 660,
    // so 8 reports follow. One-bit lines of that width would give 3287, which is cut to 660 for 5
    // reports.
    const int64_t interval =
        std::clamp(kBytesBetweenReports / lineBytes, linesExpected_ / kMostReports, linesExpected_ / kFewestReports);
    // Fewer than five expected lines give an interval of 0, by which PassOn could not divide.
    progressInterval_ = std::max<int64_t>(interval, 1);
}

const BYTE* LineConverter::PreConvert(const BYTE* line) {
    BYTE* const converted = preConverted_.data();
    const int width = request_.size.cx;
    switch (plan_.preConversion) {
        case PreConversion::None:
            // This is the caller's own line; the other cases return a buffer that the next line
            // overwrites.
            return line;
        case PreConversion::ColorToGray:
            (request_.bitsPerPixel == 32 ? ColorToGray<4> : ColorToGray<3>)(converted, line, width, plan_.blueFirst);
            break;
        case PreConversion::PaletteToGray:
            LineLookup8(converted, line, width, preConversionTable_);
            break;
        case PreConversion::NibblesToGray:
            Line4To8(converted, line, width);
            break;
        case PreConversion::PaletteNibblesToGray:
        case PreConversion::NibblesToIndices:
            LineLookup4(converted, line, width, preConversionTable_);
            break;
        case PreConversion::DropFirstByte:
            for (std::ptrdiff_t x = 0; x < width; ++x) std::copy_n(line + 4 * x + 1, 3, converted + 3 * x);
            break;
    }
    return converted;
}

bool LineConverter::PassOn(const BYTE* line) {
    const bool taken =
        cutter_ ? cutter_->Add(line) : output_.Write(plan_.onLines == IMG_CONVERSION_SET ? CutAtThreshold(line) : line);
    if (!taken) return false;
    if (++linesPassed_ % progressInterval_ != 0) return true;
    return ReportProgress(static_cast<int>(std::min<int64_t>(100, 100 * linesPassed_ / linesExpected_)));
}

const BYTE* LineConverter::CutAtThreshold(const BYTE* line) {
    const int width = plan_.size.cx;
    if (plan_.workingDepth == 4) {
        LineLookup4(preConverted_.data(), line, width, preConversionTable_);
        // Rounding up keeps the cut where it is on the scale of 256: threshold 100 becomes 7, so
        // nibble 6, at 96, gets its bit set and nibble 7, at 112, does not.
        ThresholdLine(bits_.data(), preConverted_, PiecesOf(request_.threshold, kLevelsPerNibble));
    } else {
        ThresholdLine(bits_.data(), std::span(line, width), request_.threshold);
    }
    return bits_.data();
}

bool LineConverter::ReportProgress(int percent) {
    const tagTAVERR answer = request_.progress ? ImgCallback(percent, TAV_PROCESS_LOAD) : TAV_OK;
    return answer == TAV_OK || SetImgErrorCode(answer);
}

bool LineConverter::FinishPage() {
    // The enlarger comes first because its last lines still go into the cutter, and the cutter
    // must be done writing before the page is closed.
    if (enlarger_ && !enlarger_->Finish()) return false;
    if (cutter_ && !cutter_->Finish()) return false;
    output_.Close();
    if (output_.IsEmpty()) return SetImgErrorCode(TAV_ERR_ARGUMENT);

    CImage& page = output_.Image();
    if (plan_.atEnd != IMG_CONVERSION_NO && !ConvertWholePage()) return false;
    // The palette and the flips follow the whole-page conversion because that puts another image
    // in the page's place.
    if (plan_.keepsPalette && !page.SetPalette(palette_.data())) return false;
    if ((request_.flags & CONV_FLIP_VERTICAL) && !page.FlipVertical()) return false;
    return !(request_.flags & CONV_FLIP_HORIZONTAL) || page.FlipHorizontal();
}

bool LineConverter::ConvertWholePage() {
    CImage& page = output_.Image();
    const std::unique_ptr<CImage> converted(page.ImageConstructor(0));
    if (!converted) return SetImgErrorCode(TAV_ERR_MEMORY);
    const tagIMG_RESENH enhancement = plan_.doubleAtEnd ? IMG_RESENH_YES : IMG_RESENH_NO;
    return ImgConvert2BW(&page, plan_.atEnd, request_.brightness, request_.threshold, enhancement, converted.get()) ==
               TAV_OK &&
           page.Attach(*converted);
}

}  // namespace tav

using tav::LineConverter;

tagTAVERR StartConv(SIZE size, WORD bitsPerPixel, SIZE dpi, int flags, tagIMG_CONVERSION conversion, WORD threshold,
                    WORD brightness, tagIMG_RESENH enhancement, const BYTE* palette, int progress, void** converter,
                    const cinf3* colorCells) {
    std::unique_ptr<LineConverter> started(new (std::nothrow) LineConverter);
    if (!started) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    const tagTAVERR result = started->Start({size, bitsPerPixel, dpi, flags, conversion, threshold, brightness,
                                             enhancement, palette, progress != 0, colorCells});
    // The caller owns the converter from here on and must pass it to StopConv. On failure it is
    // destroyed here and *converter is left untouched.
    if (result == TAV_OK) *converter = started.release();
    return result;
}

tagTAVERR StartConv(SIZE size, WORD bitsPerPixel, SIZE dpi, int flags, tagIMG_CONVERSION conversion, WORD threshold,
                    WORD brightness, tagIMG_RESENH enhancement, const BYTE* palette, int progress, void** converter) {
    return StartConv(size, bitsPerPixel, dpi, flags, conversion, threshold, brightness, enhancement, palette, progress,
                     converter, nullptr);
}

tagTAVERR StartConv(SIZE size, WORD bitsPerPixel, SIZE dpi, int flags, tagIMG_CONVERSION conversion, WORD threshold,
                    WORD brightness, tagIMG_RESENH enhancement, void** converter) {
    return StartConv(size, bitsPerPixel, dpi, flags, conversion, threshold, brightness, enhancement, nullptr, 1,
                     converter);
}

tagTAVERR LineConv(void* converter, const BYTE* line) {
    return converter ? static_cast<LineConverter*>(converter)->Convert(line) : TAV_ERR_IMG_HANDLE;
}

tagTAVERR StopConv(void* converter, CImage* target) {
    // The handle is gone after this call whatever Finish answers, so StopConv is also the way to
    // release a converter whose LineConv failed.
    const std::unique_ptr<LineConverter> owned(static_cast<LineConverter*>(converter));
    return owned ? owned->Finish(target) : TAV_ERR_IMG_HANDLE;
}
