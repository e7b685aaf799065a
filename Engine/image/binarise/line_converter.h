// The converter behind StartConv(), LineConv() and StopConv(): source lines in, a finished page out.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "image/binarise/adaptive_cutter.h"
#include "image/binarise/conversion_plan.h"
#include "image/binarise/output_page.h"

namespace tav {

/// Failures are recorded as the image error code. After one, the converter answers every call with that code.
class LineConverter {
public:
    using ThresholdObserver = std::function<void(std::span<const BYTE> thresholds)>;

    tagTAVERR Start(const ConversionRequest& request);
    tagTAVERR Convert(const BYTE* line);
    /// Hands the page to `target`, which may be null.
    tagTAVERR Finish(CImage* target);

    /// Shows the adaptive thresholds of each line, from the top, when it has been cut.
    void ObserveThresholds(ThresholdObserver observer) { observer_ = std::move(observer); }

private:
    // The steps answer false with the image error code set.
    template <class Step>
    tagTAVERR Run(Step step);

    bool SetUp(const ConversionRequest& request);
    bool SetUpAdaptiveCutter();
    void SetUpProgress();
    const BYTE* PreConvert(const BYTE* line);
    bool PassOn(const BYTE* line);
    const BYTE* CutAtThreshold(const BYTE* line);
    bool ReportProgress(int percent);
    bool FinishPage();
    bool ConvertWholePage();

    ConversionRequest request_;
    ConversionPlan plan_;
    tagTAVERR failure_ = TAV_OK;

    std::vector<BYTE> palette_;
    ByteTable preConversionTable_{};
    std::vector<BYTE> preConverted_;
    std::vector<BYTE> bits_;
    std::optional<LineEnlarger> enlarger_;
    std::optional<AdaptiveCutter> cutter_;
    OutputPage output_;
    ThresholdObserver observer_;

    int64_t linesPassed_ = 0;
    int64_t linesExpected_ = 1;
    int64_t progressInterval_ = 1;
};

/// Runs a whole image through the line converter. Unlike ImgConvert2BW() it takes the conversions No and Gray too.
tagTAVERR ConvertImage2BW(CImage& source, tagIMG_CONVERSION conversion, WORD brightness, WORD threshold,
                          tagIMG_RESENH enhancement, CImage& output, int fallback = kMidGray,
                          const cinf3* colorCells = nullptr, bool progress = false);

}  // namespace tav
