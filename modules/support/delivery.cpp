/*
 * Turns what an engine has read into the library's letter records and passes them on through a
 * callback, one line at a time. The totals grow letter by letter during the hand-over, so they
 * include a letter that the callback refuses but not those after it. AddTo adds them to what the
 * caller has already counted.
 */
#include "support/delivery.h"

#include <tav/letter.hpp>

namespace tav::engine {
namespace {

constexpr BYTE kPlainPointSize = 10;
/// The type is not measured. Without a font class, documents would be set in the fixed-pitch font.
constexpr BYTE kPlainFontClass = TAV_STYLE_PROPORTIONAL | TAV_STYLE_SERIF;

}  // namespace

tagLETTER MakeLetter(WCHAR code, const Box& box, int zone, const Page& page) {
    Box kept = box.Within({0, 0, page.size.cx - 1, page.size.cy - 1});
    // Keeps a letter at the right edge one pixel wide. On a page 100 wide, a box from 99 to 105 is
    // cut to 99..99, and this moves its left edge to 98.
    kept.left = std::max(0, std::min(kept.left, kept.right - 1));
    kept.top = std::max(0, std::min(kept.top, kept.bottom - 1));

    tagLETTER letter = {};
    SetBox(letter, kept);
    letter.baseline = static_cast<int16_t>(kept.Height());
    letter.code = code;
    letter.zone = static_cast<WORD>(zone);
    letter.pointSize = kPlainPointSize;
    letter.style = kPlainFontClass;
    letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
    return letter;
}

tagTAVERR Delivery::Line(std::span<tagLETTER> letters) {
    if (letters.empty()) return TAV_OK;
    letters.front().spaces = 0;
    letters.back().layout |= TAV_LETTER_LINE_END;
    // Counts the line's first word. Its spaces were cleared above so that the loop does not count
    // it again.
    ++words_;
    for (tagLETTER& letter : letters) {
        ++letters_;
        words_ += HasSpaceBefore(letter);
        rejected_ += IsRejected(letter);
        suspicious_ += IsSuspicious(letter);
        if (const tagTAVERR refusal = deliver_(&letter)) return refusal;
    }
    return TAV_OK;
}

tagTAVERR Delivery::Report(std::size_t done, std::size_t total) const {
    // Work with a total of 0 counts as finished, which also avoids dividing by it.
    tagPROGRESSMONITOR report = {process_, total ? static_cast<int32_t>(100 * done / total) : 100, {}};
    return progress_ && progress_(&report) != TAV_OK ? TAV_ERR_CANCELLED : TAV_OK;
}

void Delivery::AddTo(int32_t counters[3]) const {
    counters[0] += letters_;
    counters[1] += words_;
    counters[2] += rejected_;
}

void Delivery::AddTo(STATISTIC& statistics) const {
    statistics.characters += letters_;
    statistics.words += words_;
    statistics.rejected += rejected_;
}

}  // namespace tav::engine
