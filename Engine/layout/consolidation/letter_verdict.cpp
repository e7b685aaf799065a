/*
 * Judges whether the letters recognised in a zone group look like real text, by counts, areas and
 * spreads measured against the zone's box and the resolution. LetterJudge first settles cases by
 * letter count and box shape, and then sorts the letters into a Tally from which the later tests
 * work. The first test that matches decides, so their order matters: the empty group must be
 * settled before code that reads the first letter or divides by the count. The judge views the
 * group's letters without copying them, so the group must stay unchanged while it runs.
 */
#include "layout/consolidation/letter_verdict.h"

#include <string_view>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kMostLettersInDoubt = 150;
constexpr int kMostLettersForScatter = 14;

// Levels of a letter's uncertainty.
constexpr int kWellRead = 64;
constexpr int kPoorlyRead = 68;
constexpr int kGuessed = 96;

// Base characters.
constexpr std::string_view kDigitLike = "0123456789|lI";
/// What engines make of lines and blots.
constexpr std::string_view kStrokeLike = "()[]{}!?>\x1E#%&@\\^_|~\x82$+/*-.,`ilxI1";

bool IsOneOf(const tagLETTER& letter, std::string_view bases) {
    return bases.find(static_cast<char>(BaseOf(letter.code))) != bases.npos;
}

constexpr int64_t Square(int64_t value) { return value * value; }

struct Tally {
    int rejected = 0;
    int good = 0;     ///< Well read, and no mere stroke.
    int suspect = 0;  ///< The others that are not rejected.
    int64_t goodArea = 0;
    int64_t suspectArea = 0;
    int digits = 0;  ///< Well read ones.
    int ones = 0;
    int flatZeros = 0;
    int lineEnds = 0;
};

Tally Count(std::span<const tagLETTER> letters) {
    Tally tally;
    for (const tagLETTER& letter : letters) {
        tally.lineEnds += EndsLine(letter);
        if (IsRejected(letter)) {
            ++tally.rejected;
            continue;
        }
        const bool isWellRead = Uncertainty(letter) <= kWellRead;
        // A '1' or an 'l' is stroke-like, so even a well read one lands among the suspects, while
        // it may still count as a digit below.
        const bool isGood = isWellRead && !IsOneOf(letter, kStrokeLike);
        ++(isGood ? tally.good : tally.suspect);
        (isGood ? tally.goodArea : tally.suspectArea) += Area(Box(letter));
        tally.digits += isWellRead && IsOneOf(letter, kDigitLike);
        tally.ones += IsOneOf(letter, "1");
        // A zero counts as flat when it is more than 1.2 times as wide as high: 30 by 24 pixels
        // passes, since 288 < 300.
        tally.flatZeros += IsOneOf(letter, "0") && 12 * letter.height < 10 * letter.width;
    }
    // Among few digits, a '1' is given the benefit of the doubt.
    if (tally.digits < 4 && tally.suspect >= tally.ones) tally.suspect -= tally.ones;
    return tally;
}

class LetterJudge {
public:
    LetterJudge(const CZoneGroup& group, SIZE dpi)
        : letters_(group.letters),
          count_(group.LetterCount()),
          width_(Width(group.box)),
          height_(Height(group.box)),
          dpi_(dpi) {}

    LetterVerdict Verdict() const {
        if (count_ > kMostLettersInDoubt) return LetterVerdict::Text;
        if (count_ == 0) return LetterVerdict::Doubtful;
        if (IsUprightBar()) return LetterVerdict::Noise;
        if (4 * height_ < 3 * width_ && count_ >= 8) return LetterVerdict::Text;
        if (count_ == 1) {
            if (IsMisreadBlot(letters_.front())) return LetterVerdict::Doubtful;
            if (IsOneOf(letters_.front(), ".") && Square(width_) > Square(dpi_.cx) / 36) return LetterVerdict::Noise;
        }

        const Tally tally = Count(letters_);
        if (IsPageNumberInDashes(tally)) return LetterVerdict::Text;
        if (IsColumnOfHoles(tally)) return LetterVerdict::Graphics;
        return IsPoorlyRead(tally) || AreLettersScattered() ? LetterVerdict::Doubtful : LetterVerdict::Text;
    }

private:
    bool IsUprightBar() const {
        // The thinner the box, the more letters it may hold and still be a bar. A box 10 wide and
        // 170 high passes the second test (160 < 170) but not the first (200), so it is noise with
        // fewer than 64 letters.
        return (20 * width_ < height_ && count_ < 128) || (16 * width_ < height_ && count_ < 64) ||
               (10 * width_ < height_ && count_ < 32) || (8 * width_ < height_ && count_ <= 10);
    }

    bool IsMisreadBlot(const tagLETTER& letter) const {
        const bool isGuessed = Uncertainty(letter) >= kGuessed;
        const bool fillsWidth = 10 * letter.width > 9 * width_, fillsHeight = 10 * letter.height > 9 * height_;
        if (width_ < height_)
            return isGuessed && letter.pointSize <= 10 && fillsWidth && fillsHeight && !IsOneOf(letter, kDigitLike);
        if (IsOneOf(letter, "0")) return Uncertainty(letter) >= kPoorlyRead && Square(width_) < Square(dpi_.cx) / 100;
        return IsOneOf(letter, "1") && isGuessed && letter.pointSize < 8 && letter.height < letter.width && fillsWidth;
    }

    bool IsPageNumberInDashes(const Tally& tally) const {
        // Besides the two dashes, one further letter may be something other than a well read
        // digit: "-12-" has 2 + 3 >= 4. A lone dash passes too, being both first and last.
        return IsOneOf(letters_.front(), "-") && IsOneOf(letters_.back(), "-") && tally.digits <= 3 &&
               tally.digits + 3 >= count_;
    }

    /// The holes of a binder, read as zeros on a line each.
    bool IsColumnOfHoles(const Tally& tally) const {
        return tally.flatZeros > 1 && count_ < 2 * tally.lineEnds && count_ < 10 && 4 * width_ < height_ &&
               tally.suspect >= count_ / 2 && Variance(&tagLETTER::top) > VerticalScatter();
    }

    bool IsPoorlyRead(const Tally& tally) const {
        const bool isShort = count_ < 4;
        const bool nothingGood = count_ <= 2 && tally.good == 0;
        const bool mostlySuspect = !isShort && tally.suspect >= count_ / 2 + count_ / 4;
        const bool manyRejected = count_ > 1 && tally.rejected >= count_ / 2;
        const bool sparse = tally.goodArea < width_ * height_ / 8 && tally.good < 20 && count_ < 28;
        const bool someRejected = count_ > 7 ? tally.rejected >= count_ / 8 : !isShort && tally.rejected > 0;
        const bool fewGood = tally.good < count_ / 4;

        // A sparse zone counts twice when letters were rejected as well, so those two together
        // already exceed the single sign that is forgiven below.
        const int signs = nothingGood + mostlySuspect + manyRejected + sparse + (sparse && someRejected) + fewGood;
        const bool isNumber = 4 * tally.digits > 3 * count_ && count_ >= 10;
        if (signs == 0 || (signs == 1 && (width_ >= 2 * height_ || isNumber))) return false;
        if (16 * height_ < width_ && tally.good >= 6) return false;
        const bool suspectsFillZone = 8 * tally.suspectArea > 3 * width_ * height_;
        // A group of up to three letters with one or two signs is still let through when its
        // suspects cover more than three eighths of the zone.
        return signs > 2 || !isShort || !suspectsFillZone;
    }

    bool AreLettersScattered() const {
        // A deviation of 16/75 inch, squared: at 300 dpi the variance must exceed 4096, a
        // deviation of 64 pixels.
        const int64_t horizontalScatter = Square(dpi_.cx) * 256 / Square(75);
        return count_ <= kMostLettersForScatter && Variance(&tagLETTER::top) > VerticalScatter() &&
               Variance(&tagLETTER::height) > VerticalScatter() && Variance(&tagLETTER::width) > horizontalScatter;
    }

    /// The variance of a deviation of 0.3 inch.
    int64_t VerticalScatter() const { return Square(dpi_.cy) * 512 / Square(75); }

    int64_t Variance(WORD tagLETTER::*measure) const {
        int64_t sum = 0, squares = 0;
        for (const tagLETTER& letter : letters_) sum += letter.*measure;
        for (const tagLETTER& letter : letters_) squares += Square(letter.*measure - sum / count_);
        // For two letters dividing by one would change nothing, and for one letter it would divide
        // by zero, so both return the plain sum.
        return count_ > 2 ? squares / (count_ - 1) : squares;
    }

    const std::span<const tagLETTER> letters_;
    const int count_;
    const int64_t width_;
    const int64_t height_;
    const SIZE dpi_;
};

}  // namespace

LetterVerdict PconTextGroupVerdict(const CZoneGroup& group, SIZE dpi) { return LetterJudge(group, dpi).Verdict(); }

}  // namespace tav
