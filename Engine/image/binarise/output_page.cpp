/*
 * Passes converted lines on to a new image, through its line writer or, for an interlaced page,
 * straight into its locked rows in pass order. Open must succeed before the first Write; Close
 * lets go of the lock or writer.
 */
#include "image/binarise/output_page.h"

#include <tav/image_settings.h>

#include <algorithm>

#include "image/raster/bit_lines.h"
#include "image/raster/depth_lines.h"

namespace tav {
namespace {

struct InterlacePass {
    int firstRow;
    int step;
};
constexpr InterlacePass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

}  // namespace

bool OutputPage::Open(const ConversionPlan& plan) {
    image_.reset(ImageNew(0));
    if (!image_) return false;
    if (plan.interlaced) return image_->Create(plan.size, plan.dpi, plan.OutputDepth()) && interlaced_.emplace(*image_);
    writer_ = image_->StartWrite(plan.size, plan.dpi, plan.OutputDepth(), 0, plan.writerLayout, plan.writerMakesGray,
                                 kRedWeight, kGreenWeight, kBlueWeight);
    return writer_ != nullptr;
}

bool OutputPage::Write(const BYTE* line) {
    isEmpty_ = false;
    return interlaced_ ? WriteInterlaced(line) : image_->LineWrite(writer_, line) != 0;
}

// With three rows the lines go to rows 0, 2 and 1, as the second pass has no row; a fourth line
// runs out of passes and fails.
bool OutputPage::WriteInterlaced(const BYTE* line) {
    // In a low image whole passes have no row.
    while (row_ >= image_->Height()) {
        if (pass_ + 1 == std::size(kPasses)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
        row_ = kPasses[++pass_].firstRow;
    }
    std::copy_n(line, BytesForBits(int64_t{image_->Width()} * image_->BitsPerPixel()), interlaced_->Row(row_));
    row_ += kPasses[pass_].step;
    return true;
}

void OutputPage::Close() {
    interlaced_.reset();
    // Clearing the pointer keeps the destructor's Close from stopping the writer twice.
    if (writer_) image_->StopWrite(std::exchange(writer_, nullptr));
}

}  // namespace tav
