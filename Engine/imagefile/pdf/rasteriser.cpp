#include "imagefile/pdf/rasteriser.h"

#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/imagefile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <tav/pdf_raster_module.hpp>

#include "imagefile/base/page_limit.h"
#include "imagefile/base/settings.h"
#include "imagefile/pdf/text_module.h"
#include "platform/fault_guard.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/process_data.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"

BYTE pdf_load_grey = false;

namespace tav {
namespace {

constexpr int kLongestMessage = 511;
constexpr size_t kRectGrowth = 1000;
constexpr int kGrayDepth = 8;
constexpr int kColourDepth = 24;

struct RasterModule {
    Module module;
    decltype(P4_DLL_Init)* init = nullptr;
    decltype(P4_DLL_Do)* run = nullptr;
    decltype(P4_DLL_Passarg)* passArgument = nullptr;
};

RasterModule& Rasteriser() {
    static RasterModule& rasteriser = *new RasterModule;
    return rasteriser;
}

int ChooseDepth(int proposed) { return pdf_load_grey ? std::min(proposed, kGrayDepth) : proposed; }

/// What a run of the rasteriser is for: the page's size alone, its header, or its pixels too.
enum class SinkPurpose { Measure, Describe, Draw };

/// The size of a page in pixels and the resolution at which it would be drawn.
struct PageMeasure {
    SIZE size;
    int dpi;
};

/// Looks for text in the object map, then feeds the image to a line converter.
class PageSink final : public P4ImageSink {
public:
    explicit PageSink(SinkPurpose purpose) : purpose_(purpose) {}
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;
    ~PageSink() {
        if (converter_) StopConverter();
    }

    /// Before the object map, and again before the pixels, which are rendered whole at once.
    int Begin(int32_t /*reserved*/) override {
        if (resolutionDivisor == 0) return false;
        const auto dpi = static_cast<int32_t>(int64_t{resolutionNumerator} / resolutionDivisor);
        const auto side = [](uint32_t pixels) { return static_cast<int32_t>(std::min<uint32_t>(pixels, INT32_MAX)); };
        const SIZE size{side(width), side(height)};
        // The map, a line of 32 bits for every line of the page, comes before the depth is chosen.
        const auto depth = static_cast<WORD>(inObjectMap_ ? kColourDepth : bitsPerSample * samplesPerPixel);
        if (purpose_ == SinkPurpose::Measure) {
            measured_ = {size, dpi};
            return false;
        }
        refusal_ = SizeLimitRefusal(width, height);
        if (refusal_.code == TAV_OK && purpose_ == SinkPurpose::Draw) {
            refusal_ = CheckPageLimit(size, {dpi, dpi}, depth, PageResolution::Drawn);
        }
        // The object map of a page that no image could hold would cost as much time as drawing it.
        if (refusal_.code == TAV_OK) refusal_ = BitmapLimitRefusal(width, height, ChooseDepth(depth));
        if (refusal_.code == TAV_OK) refusal_ = DrawnSideRefusal(width, height, dpi);
        if (refusal_.code != TAV_OK) return false;
        if (inObjectMap_) return true;
        if (purpose_ == SinkPurpose::Draw) return StartConverter(size, dpi, depth);
        Describe(size, dpi, depth);
        return false;
    }

    int Line(const void* data) override {
        if (!inObjectMap_) return converter_ && ImgLineConv(converter_, static_cast<const BYTE*>(data)) == TAV_OK;
        const auto isText = [](uint32_t value) { return (value & kTextBit) != 0; };
        imageOnly_ = imageOnly_ && std::ranges::none_of(std::span(static_cast<const uint32_t*>(data), width), isText);
        return true;
    }

    int End() override {
        if (!inObjectMap_ && !(converter_ && StopConverter())) return false;
        inObjectMap_ = false;
        return true;
    }

    /// Why the page was refused at its beginning: its size, or the loader's limit.
    const PageRefusal& Refusal() const { return refusal_; }
    bool IsImageOnly() const { return imageOnly_; }
    /// The size and resolution of a page whose run was only to measure it, once the run has begun.
    const std::optional<PageMeasure>& Measured() const { return measured_; }
    std::unique_ptr<CImage> TakeImage() { return std::move(image_); }

private:
    void Describe(SIZE size, int dpi, WORD depth) {
        const auto lineSize = static_cast<int32_t>(CImage::CalcLineSize(size, depth));
        image_ = std::make_unique<CImage>();
        if (!image_->Attach(tagIMAGE{nullptr, size, lineSize, {dpi, dpi}, depth})) image_.reset();
    }

    /// The thread's conversion is for whoever reads the page's lines afterwards.
    bool StartConverter(SIZE size, int dpi, WORD depth) {
        IMG_CONVERSION conversion = IMG_CONVERSION_NO;
        TavGetImgConvMode(&conversion);
        TavSetImgConvMode(IMG_CONVERSION_NO);
        const ScopeExit restore([&] { TavSetImgConvMode(conversion); });
        return ImgStartConvP(size.cx, size.cy, depth, dpi, dpi, 0, nullptr, &converter_) == TAV_OK;
    }

    bool StopConverter() {
        HIMG made = nullptr;
        const tagTAVERR result = ImgStopConv(std::exchange(converter_, nullptr), &made);
        image_.reset(made ? CImage::CheckHandle(made) : nullptr);
        return result == TAV_OK;
    }

    SinkPurpose purpose_;
    std::optional<PageMeasure> measured_;
    bool inObjectMap_ = true;
    bool imageOnly_ = true;
    PageRefusal refusal_;
    void* converter_ = nullptr;
    std::unique_ptr<CImage> image_;
};

struct Run {
    PageSink sink;
    std::vector<RECT> textRects{};
    /// The first error that the module reported, which on a page that it drew tells of data that it could not decode.
    std::string firstError{};
    /// The last, which on a page that it did not draw tells why.
    std::string lastError{};
    bool outOfMemory = false;
    uint32_t context = 0;
    /// Past it the module is asked to stop; none without a time-out.
    std::optional<std::chrono::steady_clock::time_point> deadline{};
};

/// The callbacks get no argument that could lead to it. Guarded by the page-header section.
Run* currentRun = nullptr;

void OnMessage(int isError, const char* characters, int length) {
    const std::string text(characters, std::clamp(length, 0, kLongestMessage));
    if (text.find("Out") != text.npos && text.find("memory") != text.npos) currentRun->outOfMemory = true;
    if (isError) {
        Trace("---IMF--- P4ErrorMessage:%s", text.c_str());
        currentRun->lastError = text.substr(0, text.find_last_not_of('\n') + 1);
        if (currentRun->firstError.empty()) currentRun->firstError = currentRun->lastError;
    } else {
        TraceDetail("---IMF--- P4Message:%s", text.c_str());
    }
}

int FindFont(const char* fontName, char* file, int fileSize, int style) {
    int32_t match = 0;
    if (PdfText().getMatchedFontFile(KeptPdf(), fontName, file, fileSize, style, &match) != TAV_OK) return false;
    if (match == PDF_FONT_MATCH_NONE) file[0] = '\0';
    return file[0] != '\0';
}

/// What no 32-bit number holds becomes one that lies outside every page.
int32_t Truncated(double value) { return std::abs(value) < INT32_MAX ? static_cast<int32_t>(value) : INT32_MIN; }

int OnObject(const P4Object* object) {
    if (!(object->glyphCount > 0 && object->kind == 0)) return TAV_OK;
    std::vector<RECT>& rects = currentRun->textRects;
    try {
        if (rects.size() == rects.capacity()) rects.reserve(rects.size() + kRectGrowth);
    } catch (const std::bad_alloc&) {
        return TAV_ERR_IMF_MEMORY;
    }
    rects.push_back({Truncated(object->left), Truncated(object->top), Truncated(std::ceil(object->right)),
                     Truncated(std::ceil(object->bottom))});
    return TAV_OK;
}

P4CallbackTable CallbacksOf(Run& run) {
    return {.context = &run.context,
            .reserved = nullptr,
            .sink = &run.sink,
            .message = OnMessage,
            .progress = [] {},
            .isCancelled = [] { return int{currentRun->deadline && std::chrono::steady_clock::now() > currentRun->deadline}; },
            .chooseDepth = ChooseDepth,
            .findFont = FindFont,
            .object = OnObject,
            .version = P4CallbackTable::kVersion};
}

void PassArguments(const char* path, int page) {
    const auto pass = [](const std::string& argument) { Rasteriser().passArgument(argument.c_str()); };
    const std::string number = std::to_string(int64_t{page} + 1);
    const std::string password = TavGetImfTD()->pdfPassword;
    pass(path);
    pass("/r=" + std::to_string(PDF_RASTER_DPI));
    pass("/rgb");
    pass("/pdf");
    pass("/from=" + number);
    pass("/to=" + number);
    if (!password.empty()) pass("/pass=" + password);
    pass("/objmap=8,1");
}

tagTAVERR DoVesk(Run& run, const char* path, int page) {
    currentRun = &run;
    if (const int timeOut = ProgramTimeOutMs(); timeOut != kNoTimeOut) {
        run.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOut);
    }
    const ScopeExit endRun([] { currentRun = nullptr; });
    const P4CallbackTable callbacks = CallbacksOf(run);
    Rasteriser().init(&callbacks);
    PassArguments(path, page);

    int result = 0;
    if (RunsWithoutFault([&] { result = Rasteriser().run(); })) {
        if (result == 0 && run.sink.Refusal().code == TAV_OK) return TAV_OK;
        Trace("---IMF--- DoVesk error: %x\n", result);
        if (run.sink.Refusal().code != TAV_OK) return run.sink.Refusal().code;
    } else {
        Trace("---IMF--- DoP4 catch, dump_call_stack!\n");
        Trace("---IMF--- DoVesk error catch:\n");
    }
    return run.outOfMemory ? TAV_ERR_IMF_MEMORY : TAV_ERR_IMF_CODEC;
}

}  // namespace

tagTAVERR MeasurePdfPage(const char* path, int page, SIZE& size, SIZE& dpi) {
    Run run{PageSink(SinkPurpose::Measure)};
    DoVesk(run, path, page);
    const auto& measured = run.sink.Measured();
    if (!measured) return run.outOfMemory ? TAV_ERR_IMF_MEMORY : TAV_ERR_IMF_CODEC;
    size = measured->size;
    dpi = {measured->dpi, measured->dpi};
    return TAV_OK;
}

PageRefusal DrawnSideRefusal(int64_t width, int64_t height, int dpi) {
    constexpr int64_t kMost = P4ImageSink::kMostPixelsOnASide;
    if (width <= kMost && height <= kMost) return {};
    return {TAV_ERR_IMG_TOO_LARGE, "the page of " + std::to_string(width) + " x " + std::to_string(height) +
                                       " pixels at the " + std::to_string(dpi) +
                                       " dpi at which it is drawn has more than " + std::to_string(kMost) +
                                       " pixels on a side, which no PDF page is drawn with"};
}

tagTAVERR BindP4Module() {
    RasterModule& rasteriser = Rasteriser();
    if (rasteriser.module.IsLoaded()) return TAV_OK;
    if (rasteriser.module.Load(HomeFile(kRasteriserModuleName)) != TAV_OK) return TAV_ERR_MODULE_LOAD;
    const tagTAVERR result = rasteriser.module.Bind({{"P4_DLL_Init", &rasteriser.init},
                                                     {"P4_DLL_Do", &rasteriser.run},
                                                     {"P4_DLL_Passarg", &rasteriser.passArgument}});
    return result == TAV_OK ? TAV_OK : TAV_ERR_MODULE_LOAD;
}

tagTAVERR CreateVeskHimg(const char* path, int page, bool wantPixels, std::unique_ptr<CImage>& image,
                         PageFindings& findings, std::string& refusal, std::string& damage) {
    image.reset();
    DiscardTextRects();
    Run run{PageSink(wantPixels ? SinkPurpose::Draw : SinkPurpose::Describe)};
    if (const tagTAVERR error = DoVesk(run, path, page)) {
        Trace("---IMF--- CreateVeskHimg error: %x\n", error);
        refusal = run.sink.Refusal().code != TAV_OK ? run.sink.Refusal().cause : run.lastError;
        return error;
    }
    image = run.sink.TakeImage();
    findings = {run.sink.IsImageOnly(), std::move(run.textRects)};
    damage = std::move(run.firstError);
    return TAV_OK;
}

}  // namespace tav
