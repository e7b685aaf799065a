// Light print on a dark ground shows as more character-like components in the inverse of an area than in the area.
#include <tav/image_ops.h>
#include <tav/components.hpp>
#include <tav/inversion.hpp>
#include <tav/locked_bitmap.hpp>

#include <algorithm>
#include <optional>

#include "image/binarise/histograms.h"
#include "image/binarise/image_errors.h"
#include "platform/rect.h"

namespace tav {
namespace {

// Finds light print on a dark ground and inverts it. AreInverse wants a majority of black pixels
// first, then CountCharacterLike runs a CharacterCounter over each area and over an inverted copy;
// more character-like components in the copies mean inverse. ImageAutoInvert judges one area and
// InvertInverseZones groups of text zones, both on the black-and-white image. Both apply the
// result through ImageInvert, so rectangles change between the coordinates of the image and its
// black-and-white partner on the way.
constexpr int kLowestTrustedDpi = 51;
constexpr int kHighestTrustedDpi = 2400;
constexpr int kAssumedDpi = 300;
/// Characters measure from this fraction of an inch up to a whole one.
constexpr int kSmallestCharactersPerInch = 20;
constexpr int kLargestTinyHole = 2;
constexpr int kMostTinyHoles = 5;

// A resolution outside the range, such as 0, gives way to 300. The size limit derived from it is
// therefore never 0: even 51 dpi gives 51 / 20 = 2 pixels.
int TrustedDpi(int dpi) { return dpi >= kLowestTrustedDpi && dpi <= kHighestTrustedDpi ? dpi : kAssumedDpi; }

class CharacterCounter {
public:
    explicit CharacterCounter(CImage& image)
        : image_(image), dpi_{TrustedDpi(image.XResolution()), TrustedDpi(image.YResolution())} {}

    // The total grows in count_ and is not reset here, so each search needs a counter of its own.
    // A failed search gives nullopt, which is not the same as a count of zero.
    std::optional<int> Count(const RECT* rect) {
        const ComponentCallback visit = [](const RECT* box, int, int, void* self) -> int {
            return static_cast<CharacterCounter*>(self)->Visit(*box);
        };
        const int step = dpi_.cy / kSmallestCharactersPerInch;
        return ImageSegmentationStep(&image_, rect, visit, step, 0, this) ? std::optional(count_) : std::nullopt;
    }

private:
    bool HasCharacterSize(const RECT& box) const {
        const auto fits = [](int length, int dpi) {
            // At 300 dpi a side must measure from 300 / 20 = 15 to 300 pixels.
            return length >= dpi / kSmallestCharactersPerInch && length <= dpi;
        };
        return fits(Width(box), dpi_.cx) && fits(Height(box), dpi_.cy);
    }

    /// Many tiny holes betray a piece of a halftone picture.
    bool Visit(const RECT& box) {
        if (!HasCharacterSize(box)) return true;
        const ComponentCallback countTiny = [](const RECT* hole, int, int, void* count) {
            *static_cast<int*>(count) += Width(*hole) <= kLargestTinyHole && Height(*hole) <= kLargestTinyHole;
            return 1;
        };
        int tinyHoles = 0;
        if (!ImageSegmentation0(&image_, &box, countTiny, &tinyHoles)) return false;
        // Five holes of up to 2 x 2 pixels still leave a character; a sixth rules the component
        // out.
        count_ += tinyHoles <= kMostTinyHoles;
        return true;
    }

    CImage& image_;
    SIZE dpi_;
    int count_ = 0;
};

struct CharacterCounts {
    int asItIs;
    int inverted;
};

std::optional<CharacterCounts> CountCharacterLike(CImage& image, const RECT* rect) {
    const std::optional<int> asItIs = CharacterCounter(image).Count(rect);
    CImage inverse;
    // The inversion is done on a separate image that holds just the area, hence the null
    // rectangles from here on.
    if (!asItIs || !inverse.GetImageArea(&image, rect, nullptr, IMG_STRETCH_DELETE) || !inverse.InvertRect(nullptr)) {
        return std::nullopt;
    }
    const std::optional<int> inverted = CharacterCounter(inverse).Count(nullptr);
    if (!inverted) return std::nullopt;
    return CharacterCounts{*asItIs, *inverted};
}

/// Judges areas of a 1-bit image together. The search for components is made only where most pixels are black.
bool AreInverse(const LockedBitmap& bitmap, std::span<const RECT> areas) {
    int64_t pixels = 0;
    int64_t blackPixels = 0;
    for (const RECT& area : areas) {
        pixels += Area(area);
        blackPixels += CountBlackPixels(bitmap, area);
    }
    // Exactly half is not enough: of 100 pixels at least 51 must be black. An empty list of areas
    // compares 0 with 0 and ends here too.
    if (blackPixels <= pixels / 2) return false;

    int64_t gainByInverting = 0;
    for (const RECT& area : areas) {
        const std::optional<CharacterCounts> counts = CountCharacterLike(bitmap.Image(), &area);
        if (!counts) return false;
        // The areas vote together: a gain of 7 in one outweighs a loss of 2 in another, and the
        // whole group then counts as inverse. A tie does not.
        gainByInverting += counts->inverted - counts->asItIs;
    }
    return gainByInverting > 0;
}

/// An image without a black-and-white partner has no scale to it, though it may remember having been enlarged.
RECT ToBlackAndWhite(const CImage& image, const RECT& rect) {
    if (!image.GetBin()) return rect;
    return {image.Or2Bn(rect.left), image.Or2Bn(rect.top), image.Or2Bn(rect.right), image.Or2Bn(rect.bottom)};
}

RECT FromBlackAndWhite(const CImage& image, const RECT& rect) {
    if (!image.GetBin()) return rect;
    return {image.Bn2Or(rect.left), image.Bn2Or(rect.top), image.Bn2Or(rect.right), image.Bn2Or(rect.bottom)};
}

bool IsTextLike(const CZone& zone) {
    constexpr char kTypes[] = {ZONE_TYPE_TEXT_PIECE, ZONE_TYPE_TEXT,    ZONE_TYPE_TEXT_C,      ZONE_TYPE_TEXT_F,
                               ZONE_TYPE_TEXT_H,     ZONE_TYPE_CAPTION, ZONE_TYPE_COLUMN_TEXT, ZONE_TYPE_TABLE};
    return std::ranges::count(kTypes, zone.type) != 0;
}

/// For each stretch of text zones with one sequence number, the parts of their rectangles that lie in the image.
std::vector<std::vector<RECT>> TextZoneGroups(const CImage& image) {
    std::vector<std::vector<RECT>> groups;
    const CZone* previous = nullptr;
    for (const CZone& zone : image.Zones()) {
        if (IsTextLike(zone)) {
            // Zones that are not text also become the previous one, so a picture between two text
            // zones with the same number parts them into two groups. The group is opened before
            // clipping, so it may stay empty.
            if (!previous || !IsTextLike(*previous) || previous->seq != zone.seq) groups.emplace_back();
            const RECT inside = Intersection(zone.rect, image.Bounds());
            if (!IsEmpty(inside)) groups.back().push_back(inside);
        }
        previous = &zone;
    }
    return groups;
}

tagTAVERR InvertInverseZones(CImage& image) {
    CImage* blackAndWhite = GetBinImg(&image);
    if (!blackAndWhite) return GetImgErrorCode();
    const LockedBitmap bitmap(*blackAndWhite);
    if (!bitmap) return GetImgErrorCode();
    for (const std::vector<RECT>& group : TextZoneGroups(*blackAndWhite)) {
        if (!AreInverse(bitmap, group)) continue;
        for (const RECT& zone : group) {
            // The zone is in black-and-white coordinates, but ImageInvert expects those of the
            // image and maps them to the partner itself.
            const RECT rect = Intersection(FromBlackAndWhite(image, zone), image.Bounds());
            ImageInvert(&image, &rect);
        }
    }
    return TAV_OK;
}

}  // namespace
}  // namespace tav

using namespace tav;

// A null rectangle stands for the whole image. If inverting the image fails, the partner is left
// alone, so that the two still match.
int ImageInvert(CImage* image, const RECT* rect) {
    if (!image->InvertRect(rect)) return 0;
    CImage* blackAndWhite = image->GetBin();
    if (!blackAndWhite) return 1;
    const RECT area = ToBlackAndWhite(*image, rect ? *rect : image->Bounds());
    return blackAndWhite->InvertRect(&area);
}

// Returns 1 once the area could be tested, whether or not it was inverted.
int ImageAutoInvert(CImage* image, const RECT* rect) {
    RECT area;
    if (!GetRectOrImage(image, rect, &area)) return 0;
    CImage* blackAndWhite = GetBinImg(image);
    if (!blackAndWhite) return 0;
    LockedBitmap bitmap(*blackAndWhite);
    const RECT tested = Intersection(ToBlackAndWhite(*image, area), blackAndWhite->Bounds());
    if (!bitmap || !blackAndWhite->RectValidate(&tested)) return 0;
    const bool isInverse = AreInverse(bitmap, {&tested, 1});
    // The lock has to end before AttachBin below detaches the partner. ImageInvert then finds no
    // partner and inverts the image alone.
    bitmap.Unlock();

    if (isInverse) {
        if (image->GetBin()) image->AttachBin(nullptr, 1.0f, 0);  // a fresh conversion will suit the inverse better
        ImageInvert(image, rect);
    }
    // The flags speak for the whole image, so a verdict on a part of it leaves them as they were.
    if (area == image->Bounds()) {
        image->SetPreprocFlags(PREPROC_INVERSION_MASK, isInverse ? PREPROC_INVERTED : PREPROC_NOT_INVERSE);
    }
    return 1;
}

tagTAVERR ImageAutoInvertZones(HIMG handle) {
    CImage* image = CImage::CheckHandle(handle);
    return image ? CatchOutOfMemory([&] { return InvertInverseZones(*image); }) : TAV_ERR_IMG_HANDLE;
}

// Compares the counts without asking for a black majority first. A failed count gives 0, just as
// an area that is not inverse does.
int ImageDetectInverse(CImage* image, const RECT* rect) {
    const std::optional<CharacterCounts> counts = CountCharacterLike(*image, rect);
    return counts && counts->inverted > counts->asItIs;
}
