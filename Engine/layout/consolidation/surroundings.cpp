/*
 * Decides from the neighbourhood of a group whether it is text, part of a picture or noise.
 * PconSurroundVerdict returns its opinion and changes nothing, while the passes over frames and
 * labels convert groups in place through ConvertTo. The image's zones are left as they are
 * meanwhile, so the indices held by the groups remain valid. Since groups turned into graphics
 * count as pictures from then on, a result can depend on which groups were converted before.
 */
#include "layout/consolidation/surroundings.h"

#include <algorithm>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr char kFrameZoneType = 'r';
constexpr int kLongestLabel = 75;
/// A group larger than an eighth of a square inch is a picture, whatever its letters.
constexpr double kLargestTextArea = 0.125;
/// A group ten times taller than wide with fewer letters than this is a rule or a speck trail.
constexpr int kFewestLettersInAColumn = 20;

/// Sums by the kinds of group.
struct Shares {
    int64_t text = 0;
    int64_t graphics = 0;
    int64_t noise = 0;

    void Add(GroupKind kind, int64_t amount) {
        if (kind == GroupKind::Text) text += amount;
        if (kind == GroupKind::Graphics) graphics += amount;
        if (kind == GroupKind::Noise) noise += amount;
    }
};

/// Noise stands for an area with nothing in it.
GroupKind PconNeighbourClass(const CPageGroups& page, const RECT& area) {
    // A group that touches the area adds the whole area plus its own size, so a single text or
    // graphics group is enough to rule out noise. Tables add nothing. Text must outweigh graphics
    // more than twice: with an area of 100, text of 50 and graphics of 20 give 150 against 120,
    // which is graphics.
    Shares shares;
    for (const CZoneGroup& group : page.Groups())
        if (group.box != area && page.GroupOverlap(group, area) > 0)
            shares.Add(group.kind, Area(area) + group.zoneArea);
    if (shares.text + shares.graphics < Area(area) / 2) return GroupKind::Noise;
    return shares.text > 2 * shares.graphics ? GroupKind::Text : GroupKind::Graphics;
}

/// The votes of the eight areas around a box. Those at its sides have two; those that reach the page's edge have none.
Shares NeighbourVotes(const CPageGroups& page, const RECT& box) {
    const RECT outer = Inflated(box, Width(box) / 2 * 3, Height(box) / 2 * 3);
    const RECT bounds = page.Image().Bounds();
    const int xs[] = {outer.left, box.left, box.right, outer.right};
    const int ys[] = {outer.top, box.top, box.bottom, outer.bottom};
    // A row or column that reaches the edge drops out whole. Away from the edges there are 4 * 2 +
    // 4 = 12 votes; a box near the left edge alone has 8.
    const bool hasColumn[] = {outer.left > 0, true, outer.right < bounds.right};
    const bool hasRow[] = {outer.top > 0, true, outer.bottom < bounds.bottom};

    Shares votes;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if ((row == 1 && column == 1) || !hasRow[row] || !hasColumn[column]) continue;
            const RECT area = Intersection(bounds, {xs[column], ys[row], xs[column + 1], ys[row + 1]});
            votes.Add(PconNeighbourClass(page, area), row == 1 || column == 1 ? 2 : 1);
        }
    }
    return votes;
}

// In a frame of 900000 pixels that has text, the text must stay below 9000 while graphics and
// noise together exceed 600000; without text they need to exceed 112500. Tables weigh as text but
// are not converted. Excluded groups are weighed too, yet keep their kind.
void ConvertFrameContents(CPageGroups& page, const RECT& frame) {
    Shares areas;
    for (const CZoneGroup& group : page.Groups())
        if (Contains(frame, group.box))
            areas.Add(group.kind == GroupKind::Table ? GroupKind::Text : group.kind, group.zoneArea);

    const int64_t picture = areas.graphics + areas.noise;
    const bool hasText = areas.text > 0;
    const bool isPicture =
        hasText ? areas.text < Area(frame) / 100 && picture > 2 * Area(frame) / 3 : picture > Area(frame) / 8;
    if (!isPicture) return;
    for (CZoneGroup& group : page.Groups()) {
        const bool isScrap = group.kind == GroupKind::Noise || (hasText && group.kind == GroupKind::Text);
        if (isScrap && !group.excluded && Contains(frame, group.box)) group.ConvertTo(GroupKind::Graphics);
    }
}

/// How much of a box's outline faces pictures within some distance, and how many such meetings there are.
struct Contact {
    int64_t length = 0;
    int count = 0;
};

Contact ContactWithPictures(const CPageGroups& page, const RECT& box, SIZE distance) {
    const RECT reach = Inflated(box, distance.cx, distance.cy);
    Contact contact;
    for (const CZoneGroup& picture : page.Groups()) {
        if (picture.kind != GroupKind::Graphics || Height(picture.box) < page.Image().YResolution() / 7) continue;
        for (const auto side : {&RECT::left, &RECT::right, &RECT::top, &RECT::bottom}) {
            RECT extended = box;
            // One side is pushed out at a time, so a picture that lies diagonally off the box
            // makes no contact, whereas one that overlaps the box itself counts on all four sides.
            extended.*side = reach.*side;
            if (!Overlaps(extended, picture.box)) continue;
            const bool sideways = side == &RECT::left || side == &RECT::right;
            contact.length += sideways ? OverlapY(box, picture.box) : OverlapX(box, picture.box);
            ++contact.count;
        }
    }
    return contact;
}

/// The larger the type, the shorter a label must be, and the more closely surrounded.
struct SmallPrintRule {
    int largestSize;
    int letterLimit;
    int fewestContacts;
    double closeWeight;
    double nearWeight;
};

// In ascending order of size, as the first row that is large enough is taken: a mean of 8 points
// falls under the row for 9.
constexpr SmallPrintRule kSmallPrintRules[] = {
    {3, 75, 1, 9.0, 4.0},  {4, 75, 1, 8.6, 4.0},  {5, 75, 1, 5.5, 3.0},  {6, 75, 1, 5.0, 2.5},
    {7, 40, 2, 5.0, 2.0},  {9, 40, 3, 4.5, 2.0},  {10, 35, 3, 4.0, 2.0}, {11, 35, 3, 3.5, 2.0},
    {12, 30, 3, 3.0, 2.0}, {13, 20, 3, 3.0, 2.0}, {14, 10, 3, 3.0, 2.0},
};

class LabelTest {
public:
    /// The group has letters.
    LabelTest(const CPageGroups& page, const CZoneGroup& group)
        : letters_(group.LetterCount()), perimeter_(2 * (Width(group.box) + Height(group.box))) {
        const auto [smallest, largest] = std::ranges::minmax(group.letters, {}, &tagLETTER::pointSize);
        sizeRange_ = largest.pointSize - smallest.pointSize;
        for (const tagLETTER& letter : group.letters) size_ += letter.pointSize;
        size_ /= letters_;

        const SIZE dpi = page.Image().Resolution();
        far_ = ContactWithPictures(page, group.box, {7 * dpi.cx / 16, 7 * dpi.cx / 16});
        near_ = ContactWithPictures(page, group.box, {dpi.cx / 4, dpi.cy / 4});
        close_ = ContactWithPictures(page, group.box, {dpi.cx / 8, dpi.cy / 8});
    }

    bool IsLabel() const { return IsLabelForItsSize() || IsJumbleOfSizes() || IsEnclosedSymbol(); }

private:
    // A picture within an eighth of an inch is also within a quarter, so it counts twice here.
    int NearContacts() const { return near_.count + close_.count; }

    bool IsLabelForItsSize() const {
        if (size_ == 0) return false;  // the engine gave no sizes
        for (const SmallPrintRule& rule : kSmallPrintRules)
            if (size_ <= rule.largestSize) return Meets(rule);
        if (size_ < 20)
            return 2 * perimeter_ <= 3 * near_.length && 2 * close_.length >= perimeter_ && letters_ < 40 &&
                   NearContacts() > 6;
        return size_ < 50 && letters_ < 3 && NearContacts() > 0;
    }

    bool Meets(const SmallPrintRule& rule) const {
        if (NearContacts() < rule.fewestContacts) return false;
        // With 5 point type and a perimeter of 400, near contact must exceed 160; at 170 it yields
        // 510 of the 800 required, so close contact has to be at least 53 at weight 5.5.
        if (letters_ < rule.letterLimit)
            return 2 * perimeter_ <= close_.length * rule.closeWeight + near_.length * rule.nearWeight &&
                   4 * perimeter_ < 10 * near_.length;
        // A longer text, up to just under twice the limit, needs contact of six perimeters summed
        // over the three distances, and sizes that differ by more than 9 points.
        return letters_ < 2 * rule.letterLimit && far_.length + near_.length + close_.length >= 6 * perimeter_ &&
               sizeRange_ > 9;
    }

    bool IsJumbleOfSizes() const {
        return letters_ < 45 && sizeRange_ > 24 && far_.count + NearContacts() > 0 && perimeter_ / 2 < far_.length;
    }

    bool IsEnclosedSymbol() const {
        return letters_ < 6 && size_ > 40 && size_ < 80 && far_.count > 3 && near_.count > 3 && close_.count > 3 &&
               near_.length >= perimeter_ && close_.length >= perimeter_;
    }

    int letters_;
    int64_t perimeter_;
    int size_ = 0;  ///< The mean, in points.
    int sizeRange_ = 0;
    Contact far_, near_, close_;
};

}  // namespace

GroupKind PconSurroundVerdict(const CPageGroups& page, const CZoneGroup& group) {
    const SIZE dpi = page.Image().Resolution();
    const double width = Width(group.box), height = Height(group.box);
    const bool thinUpright = 10 * width < height;
    // Comes before the area test, so that a long thin rule is noise rather than graphics.
    if (thinUpright && group.LetterCount() < kFewestLettersInAColumn) return GroupKind::Noise;
    const double areaInInches = (width / dpi.cx) * (height / dpi.cy);
    if (areaInInches > kLargestTextArea) return GroupKind::Graphics;

    const Shares votes = NeighbourVotes(page, group.box);
    if (votes.graphics > std::max(votes.text, votes.noise)) return GroupKind::Graphics;
    // Ties go to text: with equal votes, or with none because the surroundings reach the page's
    // edge on all four sides, a group with letters stays text.
    const bool standsAlone = votes.noise > std::max(votes.text, votes.graphics);
    return standsAlone || group.letters.empty() ? GroupKind::Noise : GroupKind::Text;
}

void PconFramesToGraphics(CPageGroups& page) {
    for (const CZone& zone : page.Image().Zones())
        if (zone.type == kFrameZoneType) ConvertFrameContents(page, zone.rect);
}

void PconLabelsToGraphics(CPageGroups& page) {
    // A label that has become graphics may complete the surroundings of another.
    for (bool converted = true; converted;) {
        // The loop ends because a conversion takes a group out of Text and nothing here puts one
        // back. LabelTest is built anew on each pass, as its contacts change with the pictures.
        converted = false;
        for (CZoneGroup& group : page.Groups()) {
            if (group.kind != GroupKind::Text || group.letters.empty() || group.LetterCount() > kLongestLabel) continue;
            if (!LabelTest(page, group).IsLabel()) continue;
            group.ConvertTo(GroupKind::Graphics);
            converted = true;
        }
    }
}

}  // namespace tav
