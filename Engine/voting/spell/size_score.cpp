// Characters are sorted into classes of width and of height, and each box is held against the means of the boxes
// before.
#include "voting/spell/size_score.h"

namespace tav::spell {
namespace {

enum WidthClass { kAverage, kNarrow, kWide, kWidthClasses };
enum HeightClass { kSmall, kFlat, kTall, kHeightClasses };

constexpr UINT kStrokeWidth = 6;

constexpr WCHAR kLeftAngleQuote = MakeCode('<', '/');
constexpr WCHAR kRightAngleQuote = MakeCode('>', '/');
constexpr WCHAR kMiddleDot = MakeCode('.', 'M');
constexpr WCHAR kNarrowSigns[] = {CHR_LOW_DOUBLE_QUOTE,     CHR_LOW_SINGLE_QUOTE,
                                  CHR_LEFT_DOUBLE_QUOTE,    CHR_LEFT_SINGLE_QUOTE,
                                  CHR_RIGHT_DOUBLE_QUOTE,   CHR_RIGHT_SINGLE_QUOTE,
                                  CHR_INVERTED_EXCLAMATION, kLeftAngleQuote,
                                  kRightAngleQuote,         kMiddleDot};

WidthClass ClassWidth(WCHAR code, UINT width, UINT height) {
    if (IsOneOf(code, "MOWmw")) return kWide;
    // With serifs these are as wide as other letters.
    if (IsOneOf(code, "1Ili")) return width < kStrokeWidth || 3 * width < height ? kNarrow : kAverage;
    return IsOneOf(code, "\"'(),.[];:!") || std::ranges::count(kNarrowSigns, code) ? kNarrow : kAverage;
}

HeightClass ClassHeight(WCHAR code) {
    int bands = 0;
    if (ChrSizeAttrib(code, &bands) != TAV_OK) bands = CHR_BAND_X_HEIGHT;
    switch (bands) {
        case CHR_BAND_X_HEIGHT:
        case CHR_BAND_CAP_HEIGHT:
        case CHR_BAND_ABOVE_CAPS:
            return IsOneOf(code, "-.") || code == CHR_SOFT_HYPHEN ? kFlat : kSmall;
        case CHR_BAND_BELOW_BASELINE:
            return kFlat;
        default:
            return kTall;
    }
}

/// Characters whose height depends on the typeface.
bool HasNoFixedHeight(WCHAR code) {
    return IsOneOf(code, "it\"'") || code == CHR_REJECTED || code == CHR_LEFT_SINGLE_QUOTE ||
           code == CHR_RIGHT_SINGLE_QUOTE;
}

bool IsFarAbove(UINT size, const Mean& usual) { return !usual.IsEmpty() && size > 3 * usual.Value(); }

/// A "hyphen" that is wide and thick, and does not float in the lower half of the character before it.
bool IsBlot(const CVoteObj& hyphen, const CVoteObj& before, const Mean& usualWidth) {
    const bool floats = hyphen.top > before.top + before.height / 2 && hyphen.Bottom() < before.Bottom();
    return hyphen.width > 2 * usualWidth.Value() && hyphen.height >= hyphen.width / 4 && !floats;
}

class SizeJudge {
public:
    explicit SizeJudge(HeightCheck heightCheck) : heightCheck_(heightCheck) {}

    /// Both return the number of oddities, and learn from a box that is not far off.
    int JudgeWidth(const CVoteRes& result, UINT index);
    int JudgeHeight(const CVoteObj& object, WCHAR code);

private:
    /// Against a share, in tenths, of a class's mean. False while the class is empty.
    bool Exceeds(UINT height, UINT tenths, HeightClass other) const {
        return !heights_[other].IsEmpty() && height > heights_[other].Value() * tenths / 10;
    }
    bool Reaches(UINT height, UINT tenths, HeightClass other) const {
        return !heights_[other].IsEmpty() && height >= heights_[other].Value() * tenths / 10;
    }
    bool IsAtMostHalf(UINT height, HeightClass other) const {
        return !heights_[other].IsEmpty() && height <= heights_[other].Value() / 2;
    }
    bool ClashesWithOtherClasses(UINT height, HeightClass own) const;

    HeightCheck heightCheck_;
    std::array<Mean, kWidthClasses> widths_;
    std::array<Mean, kHeightClasses> heights_;
};

int SizeJudge::JudgeWidth(const CVoteRes& result, UINT index) {
    const CVoteObj& object = result[index];
    const WCHAR code = result.FirstCode(index);
    Mean& usual = widths_[ClassWidth(code, object.width, object.height)];
    if (IsFarAbove(object.width, usual)) return 1;
    if (code == CHR_HYPHEN && !usual.IsEmpty() && IsBlot(object, result[index - 1], usual)) return 1;
    usual.Add(object.width);
    return 0;
}

bool SizeJudge::ClashesWithOtherClasses(UINT height, HeightClass own) const {
    const bool loose = heightCheck_ == HeightCheck::kLoose;
    if (own == kSmall) return Exceeds(height, loose ? 11 : 9, kTall);
    if (own == kFlat) return Reaches(height, 9, kSmall) || Reaches(height, 9, kTall);
    return !loose && (IsAtMostHalf(height, kSmall) || IsAtMostHalf(height, kFlat));
}

int SizeJudge::JudgeHeight(const CVoteObj& object, WCHAR code) {
    if (heightCheck_ == HeightCheck::kOff || HasNoFixedHeight(code)) return 0;
    const HeightClass own = ClassHeight(code);
    int oddities = own == kSmall && Exceeds(object.height, 13, kTall);
    if (object.IsUnderlined()) return oddities;  // the box may take in the line

    oddities += ClashesWithOtherClasses(object.height, own);
    if (IsFarAbove(object.height, heights_[own])) return oddities + 1;
    heights_[own].Add(object.height);
    return oddities;
}

}  // namespace

int Score(const Phrase& phrase, HeightCheck heightCheck) {
    const CVoteRes& result = *phrase.result;
    SizeJudge judge(heightCheck);
    int oddities = 0;
    for (UINT index = phrase.first; index < std::min(phrase.end, result.GetObjNum()); ++index) {
        if (result.CodeCount(index) > 1) continue;
        oddities += judge.JudgeWidth(result, index) + judge.JudgeHeight(result[index], result.FirstCode(index));
    }
    return oddities;
}

}  // namespace tav::spell
