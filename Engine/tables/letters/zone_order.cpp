/*
 * Puts letters in ascending order of their zones and marks where lines and zones end. Letters that
 * are already in order and on the page go straight to the marking. Otherwise ZoneRepair first
 * corrects zone numbers by position and by the following letter, and a stable sort comes after it.
 * The repair must see the letters in the order they came in, since it draws on neighbours that the
 * sort would part.
 */
#include "tables/letters/zone_order.h"

#include <new>
#include <tav/image.hpp>
#include <tav/letter_order.hpp>
#include <vector>

#include "tables/edge_contact.h"

namespace tav {
namespace {

constexpr int kNoZone = -1;

bool HasLowerZone(const tagLETTER& a, const tagLETTER& b) { return a.zone < b.zone; }

bool NeedsRepair(const CImage& image) {
    const auto offPage = [&](const tagLETTER& letter) {
        return letter.left > image.Width() || letter.top > image.Height();
    };
    return !std::ranges::is_sorted(image.Letters(), HasLowerZone) || std::ranges::any_of(image.Letters(), offPage);
}

int CountZoneDisorder(const CImage& image) {
    const std::span<const tagLETTER> letters = image.Letters();
    int disorder = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        // With three zones, letters in zones 0, 2, 1, 3 give 2: one step down from 2 to 1, and one
        // zone that does not exist.
        disorder += letters[i].zone >= image.ZoneCount();
        disorder += i > 0 && HasLowerZone(letters[i], letters[i - 1]);
    }
    return disorder;
}

/// Moves letters to other zones where their own contradicts their place on the page or among their neighbours.
class ZoneRepair {
public:
    explicit ZoneRepair(CImage& image)
        : image_(image), letters_(image.Letters()), alternatives_(letters_.size(), kNoZone) {}

    // Place on the page is settled first, which also collects the alternatives that
    // FollowNextLetter reads. The rounds end because another one is run only after the disorder
    // has dropped, and it cannot fall below 0.
    void Run() {
        for (size_t i = 0; i < letters_.size(); ++i) Reassign(i);
        for (int disorder = CountZoneDisorder(image_);;) {
            for (size_t i = 0; i + 1 < letters_.size(); ++i) FollowNextLetter(i);
            // Going backwards carries a low zone through a whole run in one pass, as from 2, 2, 1
            // to 1, 1, 1. The size must not be 0 here, or the subtraction would wrap around.
            for (size_t i = letters_.size() - 1; i-- > 0;) FollowNextLetter(i);
            const int left = CountZoneDisorder(image_);
            if (left >= disorder) return;
            disorder = left;
        }
    }

private:
    int OtherZoneAround(const tagLETTER& letter) const {
        for (int index = 0; index < image_.ZoneCount(); ++index) {
            const CZone& zone = image_.Zone(index);
            const bool holdsText = zone.type == ZONE_TYPE_TEXT || zone.type == ZONE_TYPE_TABLE;
            if (index != letter.zone && holdsText && Meets(zone.rect, CenterOf(letter))) return index;
        }
        return kNoZone;
    }

    void Reassign(size_t index) {
        tagLETTER& letter = letters_[index];
        const int other = OtherZoneAround(letter);
        // The index is checked before Zone() uses it. A letter that still touches its own zone
        // stays there, and the other zone is merely remembered; one that touches no suitable zone
        // keeps its number, even a nonexistent one.
        if (letter.zone < image_.ZoneCount() && Meets(Box(letter), image_.Zone(letter.zone).rect)) {
            alternatives_[index] = other;
        } else if (other != kNoZone) {
            letter.zone = static_cast<WORD>(other);
        }
    }

    void FollowNextLetter(size_t index) {
        tagLETTER& letter = letters_[index];
        const WORD next = letters_[index + 1].zone;
        // Just a lower zone on the next letter breaks the ascending order, so in other cases there
        // is nothing to mend.
        if (next >= letter.zone || next >= image_.ZoneCount()) return;
        const int alternative = alternatives_[index];
        if (alternative == next || Overlaps(Box(letter), image_.Zone(next).rect)) {
            letter.zone = next;
        } else if (alternative != kNoZone && alternative == alternatives_[index + 1]) {
            letter.zone = static_cast<WORD>(alternative);
        }
    }

    const CImage& image_;
    std::span<tagLETTER> letters_;
    std::vector<int> alternatives_;  ///< for each letter, a second zone that it could belong to
};

void MarkZoneEnds(std::span<tagLETTER> letters) {
    for (size_t i = 0; i + 1 < letters.size(); ++i) {
        if (letters[i].zone == letters[i + 1].zone) {
            // Within a zone the line ends stay as they are, but a change of zone ends the line
            // too.
            SetBits(letters[i].layout, TAV_LETTER_ZONE_END, false);
        } else {
            SetBits(letters[i].layout, TAV_LETTER_LINE_END | TAV_LETTER_ZONE_END, true);
        }
    }
    SetBits(letters.back().layout, TAV_LETTER_LINE_END, true);
}

}  // namespace

void SortLettersByZoneIndex(std::span<tagLETTER> letters) { std::ranges::stable_sort(letters, HasLowerZone); }

}  // namespace tav

void SortLettersByZones(CImage* image) {
    using namespace tav;
    if (!image || image->Letters().empty()) return;
    if (NeedsRepair(*image)) {
        try {
            ZoneRepair(*image).Run();
        } catch (const std::bad_alloc&) {
            // The letters are sorted by the zones they have.
        }
        SortLettersByZoneIndex(image->Letters());
    }
    MarkZoneEnds(image->Letters());
}
