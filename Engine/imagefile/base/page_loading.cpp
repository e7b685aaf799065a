// The way from a reader's lines, through the line converter, to an image.
#include <tav/image_ops.h>

#include <tav/binarise.hpp>
#include <tav/image.hpp>

#include "image/raster/bit_lines.h"
#include "imagefile/base/imf_reader.h"
#include "imagefile/base/line_order.h"
#include "imagefile/base/settings.h"
#include "platform/rect.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

// Owns a converter from Start until Finish. If the load returns early, the destructor stops the
// converter and takes no image from it.
class ImageBuilder {
public:
    ImageBuilder() = default;
    ImageBuilder(const ImageBuilder&) = delete;
    ImageBuilder& operator=(const ImageBuilder&) = delete;
    ~ImageBuilder() {
        if (converter_) StopConv(converter_, nullptr);
    }

    tagTAVERR Start(SIZE size, const tagIMAGE& page, int flags, const uint8_t* palette) {
        return ImgStartConvP(size.cx, size.cy, page.bitsPerPixel, page.dpi.cx, page.dpi.cy, flags, palette,
                             &converter_);
    }
    tagTAVERR Add(const uint8_t* line) { return ImgLineConv(converter_, line); }
    // The member is emptied before the call, so the destructor cannot stop the same converter
    // again, even when this fails.
    tagTAVERR Finish(HIMG& image) { return ImgStopConv(std::exchange(converter_, nullptr), &image); }

private:
    void* converter_ = nullptr;
};

}  // namespace

// Reads lines from the page's start, cuts the area's columns out of those whose row lies in the
// area, and feeds them to the converter. The area must be non-empty and inside the page, because
// the loop ends by counting its lines.
tagTAVERR CImfReader::ConvertArea(const tagIMAGE& header, const RECT& area, HIMG& image) {
    // Set up before the first return, so that the format's EndPageLoad also runs for a page
    // refused as too short.
    const ScopeExit endLoad([this] { EndPageLoad(); });
    if (tooShort_) return Refuse(TAV_ERR_IMF_READ, cutShortCause_);

    // A band of an interlaced page does not come in the passes of a page of its own height, so it is sorted first.
    const bool sortRows = (layout_ & IMF_ATTRIB_INTERLACED) && Height(area) < height_;
    int flags = Attributes() & ~IMF_ATTRIB_ASSUMED_DPI;
    if (bitsPerPixel_ != 24) flags &= ~IMF_ATTRIB_BGR;
    // The converter gets these rows in order from the top and must not sort them again.
    if (sortRows) flags &= ~IMF_ATTRIB_INTERLACED;

    ImageBuilder builder;
    if (const tagTAVERR error = builder.Start(SizeOf(area), header, flags, palette_ ? palette_->data() : nullptr)) {
        if (error != TAV_ERR_IMG_DEPTH) return error;
        return Refuse(error, "a page of " + std::to_string(bitsPerPixel_) +
                                 " bits to a pixel is not loaded, only one of 1, 4, 8 or 24 bits");
    }

    // The bits that one line holds for a pixel: 24 for a plain colour page, 8 when each colour has
    // a line of its own.
    const int sampleBits = bitsPerPixel_ / LinesPerRow();
    const size_t cutSize = WordAlignedLineBytes(Width(area), bitsPerPixel_) + kLineSlack;
    std::vector<uint8_t> line(bytesPerLine_ + kLineSlack);
    // One cut is reused for every line, unless rows must be sorted; then each row of the area has
    // its own.
    std::vector<uint8_t> cuts(cutSize * (sortRows ? Height(area) : 1));

    const LineOrder order(layout_, height_);
    tagTAVERR readResult = TAV_OK;
    for (int index = 0, missing = Height(area) * LinesPerRow(); missing > 0; ++index) {
        // A damaged line is blank, and the first damage is the answer once the page is complete.
        if (const tagTAVERR lineResult = LoadLine(line.data()); lineResult != TAV_OK) {
            if (readResult == TAV_OK) readResult = lineResult;
            // Without `lineDamaged_` the page cannot be read on. The loop ends, but the converter
            // is still finished, so the caller gets an image along with the failure.
            if (!lineDamaged_) break;
        }
        const int row = order.Row(index);
        if (row < area.top || row >= area.bottom) continue;
        --missing;
        uint8_t* cut = &cuts[sortRows ? (row - area.top) * cutSize : 0];
        // Offsets are in bits, so an area may start inside a byte: at 1 bit, a left edge of 10
        // starts at the third bit of the second byte.
        CopyBits(cut, line.data(), area.left * sampleBits, Width(area) * sampleBits);
        if (const tagTAVERR error = sortRows ? TAV_OK : builder.Add(cut)) return error;
    }
    for (size_t start = 0; sortRows && start < cuts.size(); start += cutSize) {
        if (const tagTAVERR error = builder.Add(&cuts[start])) return error;
    }

    const tagTAVERR finishResult = builder.Finish(image);
    // A read failure outranks the result of the conversion.
    return readResult != TAV_OK ? readResult : finishResult;
}

tagTAVERR CImfReader::RefusePage() {
    return IsLzwRefused(pageFormat_) ? Refuse(TAV_ERR_IMF_UNSUPPORTED, "LZW is turned off (ImfEL)") : TAV_OK;
}

tagTAVERR CImfReader::LoadPage(int page, HIMG& image) {
    image = nullptr;
    tagIMAGE header;
    {
        wholePageLoad_ = true;
        // Cleared on both ways out, so that the flag does not carry over to a later LoadPageRect,
        // which does not count as a whole-page load.
        const ScopeExit headerRead([this] { wholePageLoad_ = false; });
        if (const tagTAVERR error = LoadHeader(page, header)) return error;
    }
    if (const tagTAVERR error = RefusePage()) return RecordFailure(error, 0, FailureText());
    // The text of the first damaged line is the answer, whatever the end of the conversion records.
    const tagTAVERR result = ConvertArea(header, RectOf(header.size), image);
    return RecordFailure(result, 0, FailureText());
}

tagTAVERR CImfReader::LoadPageRect(int page, HIMG& image, const RECT& rect) {
    image = nullptr;
    tagIMAGE header;
    if (const tagTAVERR error = LoadHeader(page, header)) return error;
    if (const tagTAVERR error = RefusePage()) return RecordFailure(error, 0, FailureText());
    // A rectangle that reaches over the edge is clipped to the page; one wholly outside is refused
    // below.
    const RECT area = Intersection(rect, RectOf(header.size));
    if (IsEmpty(area)) return TAV_ERR_ARGUMENT;
    const tagTAVERR result = ConvertArea(header, area, image);
    return RecordFailure(result, 0, FailureText());
}

}  // namespace tav
