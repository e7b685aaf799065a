#include "textout/intermediate/paper_choice.h"

#include <algorithm>
#include <climits>

#include "textout/stream/model_records.h"

namespace tav {

Paper ChoosePaper(SIZE pixels, int resolution) {
    const int shorter = PixelsToTwips(std::min(pixels.cx, pixels.cy), resolution);
    const int longer = PixelsToTwips(std::max(pixels.cx, pixels.cy), resolution);
    // A scan has whole pixels, and the papers whole twips: an A4 page at 300 dpi is 2480.3 by 3507.9 pixels, which a
    // scanner rounds to 2480 by 3508, one twip longer than A4. So a page fits a paper that it exceeds by less than a
    // pixel in each direction.
    const int slack = resolution > 0 ? (kTwipsPerInch + resolution - 1) / resolution : 0;
    int choice = OUT_PAPER_A4;
    int64_t leastExcess = INT_MAX;
    for (int row = 0; IsPaperRow(row); ++row) {
        const auto [width, length] = PaperTable[row];
        if (shorter >= width + slack || longer >= length + slack) continue;
        const int64_t excess = int64_t{std::max(length - longer, 0)} * std::max(width - shorter, 0);
        if (excess >= leastExcess) continue;
        leastExcess = excess;
        choice = row;
    }
    return PaperOf(choice, pixels.cx < pixels.cy ? OUT_PORTRAIT : OUT_LANDSCAPE);
}

Paper FindMaxPaper(TagReader& in) {
    const TagReader::Bookmark start = in.Here();
    PageDescriptor page;
    std::optional<SIZE> largest;
    for (Tag tag = in.TagGetCommand(); tag != Tag::EndOfStream; tag = in.TagGetCommand()) {
        if (tag == Tag::Page) {
            page = ReadPageDescriptor(in);
            const SIZE soFar = largest.value_or(SIZE{});
            largest = SIZE{std::max(soFar.cx, page.pixels.cx), std::max(soFar.cy, page.pixels.cy)};
        } else {
            SkipElement(in, tag, page);
        }
    }
    in.TagReloadBlock(start);
    return largest ? ChoosePaper(*largest, page.resolution) : PaperOf(OUT_PAPER_A4, OUT_PORTRAIT);
}

}  // namespace tav
