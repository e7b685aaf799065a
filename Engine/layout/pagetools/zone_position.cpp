// Registers a zone template to a page. The items of the template vote on the vertical shift; each shift that most of
// them agree on is then tried sideways, where no edge of an item may cut through a character.
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/kernel.h>
#include <tav/page_tools.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <optional>
#include <tuple>

#include "layout/pagetools/shift_votes.h"
#include "layout/pagetools/template_items.h"
#include "platform/rect.h"

namespace tav {
namespace {

/// How well the template sits at one position.
struct Fit {
    int items = 0;
    int characters = 0;

    auto operator<=>(const Fit&) const = default;
};

/// For each sideways shift from -kMaxShift on.
template <class T>
using ByShift = std::array<T, 2 * kMaxShift + 1>;

/// Counts the item wherever both its sides fall into gaps, blank paper too. What it adds to the fit is the characters
/// that it frames, less those that its top or bottom cuts.
void AddFits(const RECT& box, const std::vector<RECT>& characters, ByShift<Fit>& fits) {
    ByShift<int> framed{}, cutBySide{};
    const auto add = [](ByShift<int>& counts, ShiftRange shifts, int amount) {
        shifts = shifts.Within(kAnyShift);
        for (int dx = shifts.low; dx <= shifts.high; ++dx) counts[dx + kMaxShift] += amount;
    };
    for (const RECT& character : characters) {
        const int sharedRows = OverlapY(character, box);
        if (sharedRows <= 0) continue;
        for (const int side : {box.left, box.right})
            add(cutBySide, {character.left + 1 - side, character.right - 1 - side}, 1);
        add(framed, {character.right - box.right, character.left - box.left}, sharedRows == Height(character) ? 1 : -1);
    }
    for (std::size_t i = 0; i < fits.size(); ++i) {
        if (cutBySide[i] > 0) continue;
        ++fits[i].items;
        fits[i].characters += framed[i];
    }
}

/// The middle of the first stretch with the best fit; 0 when that is as good.
int BestShift(const ByShift<Fit>& fits, ShiftRange allowed) {
    const auto first = fits.begin() + kMaxShift + allowed.low, last = fits.begin() + kMaxShift + allowed.high;
    const auto best = std::max_element(first, last + 1);
    if (allowed.Holds(0) && fits[kMaxShift] == *best) return 0;
    const auto end = std::find_if(best, last + 1, [&](const Fit& fit) { return fit != *best; });
    return static_cast<int>(best - fits.begin() + (end - best - 1) / 2) - kMaxShift;
}

class ShiftSearch {
public:
    ShiftSearch(const LockedBitmap& page, std::vector<TemplateItem> items)
        : page_(page),
          items_(std::move(items)),
          count_(static_cast<int>(items_.size())),
          rowCount_(static_cast<int>(std::ranges::count_if(items_, &TemplateItem::IsRow))) {}

    std::optional<POINT> Run() {
        const std::vector<ShiftCandidate> candidates = VoteOnShifts(Observe(page_, items_), count_, rowCount_ == 0);
        if (candidates.empty()) return std::nullopt;
        for (const TemplateItem& item : items_)
            characters_.push_back(item.IsRow() ? std::vector<RECT>() : CharactersNear(page_.Image(), item));
        return Choose(candidates);
    }

private:
    ByShift<Fit> Fits(const ShiftCandidate& candidate) const {
        ByShift<Fit> fits{};
        for (int i = 0; i < count_; ++i)
            if (!items_[i].IsRow() && (rowCount_ > 0 || candidate.supporters[i]))
                AddFits(Shifted(items_[i].box, 0, candidate.dy), characters_[i], fits);
        return fits;
    }

    /// Every item has a vote on the vertical shift, and all but the rows have one on the sideways shift. It takes a
    /// majority of all these votes.
    std::optional<POINT> Choose(const std::vector<ShiftCandidate>& candidates) const {
        const int sidewaysVotes = count_ - rowCount_;
        int votesToBeat = (count_ + sidewaysVotes) / 2 + 1;
        int charactersToBeat = -1;
        std::optional<POINT> chosen;
        for (const ShiftCandidate& candidate : candidates) {
            if (candidate.support + sidewaysVotes < votesToBeat) break;
            if (candidate.dx.IsEmpty()) continue;
            const ByShift<Fit> fits = Fits(candidate);
            const POINT shift = {BestShift(fits, candidate.dx), candidate.dy};
            const Fit& fit = fits[shift.x + kMaxShift];
            const int votes = candidate.support + fit.items;
            const bool winsTie = fit.characters > charactersToBeat || shift == POINT{0, 0};
            if (votes < votesToBeat || (votes == votesToBeat && !winsTie)) continue;
            chosen = shift;
            votesToBeat = votes;
            charactersToBeat = fit.characters;
        }
        return chosen;
    }

    const LockedBitmap& page_;
    const std::vector<TemplateItem> items_;
    const int count_;
    const int rowCount_;
    std::vector<std::vector<RECT>> characters_;
};

/// Each zone keeps at least one pixel of the page. Rectangles end before their right and bottom edges, so a zone may
/// end at the page's edge: one that reaches it keeps its last column or row when moved along it.
void MoveZones(CImage& image, int dx, int dy) {
    const auto limitedStart = [](int edge, int size) { return std::max(std::min(edge, size - 1), 0); };
    const auto limitedEnd = [](int edge, int size) { return std::max(std::min(edge, size), 1); };
    for (int i = 0; i < image.ZoneCount(); ++i) {
        const RECT moved = Shifted(image.Zone(i).rect, dx, dy);
        const RECT rect = {limitedStart(moved.left, image.Width()), limitedStart(moved.top, image.Height()),
                           limitedEnd(moved.right, image.Width()), limitedEnd(moved.bottom, image.Height())};
        image.SetZoneRect(i, &rect);
    }
}

tagTAVERR PositionZones(HIMG handle) try {
    CImage* const image = CImage::CheckHandle(handle);
    CImage* const bin = image ? GetBinImg(image) : nullptr;
    if (!bin) return GetImgErrorCode();
    if (bin->BitsPerPixel() != 1) return TAV_ERR_IMG_DEPTH;
    const LockedBitmap page(*bin);
    if (!page) return GetImgErrorCode();

    std::vector<TemplateItem> items;
    if (const tagTAVERR error = ListTemplateItems(*bin, items)) return error;
    const std::optional<POINT> shift = ShiftSearch(page, std::move(items)).Run();
    if (!shift || *shift == POINT{0, 0}) return TAV_ERR_IMG_NO_MORE;
    MoveZones(*image, image->Bn2Or(shift->x), image->Bn2Or(shift->y));
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

}  // namespace
}  // namespace tav

tagTAVERR ImgAutoZonePosition(HIMG image) {
    const tagTAVERR result = tav::PositionZones(image);
    TavSetError(result, 0, nullptr);
    return result;
}
