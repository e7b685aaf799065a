// Large initials that the first engine has lost. One goes before the word beside it with which it makes a word.
#include <tav/zone.hpp>

#include "voting/spell/page/unpaired_text.h"

namespace tav::spell {
namespace {

constexpr UINT kMostObjects = 2;
constexpr int kLeastSizeRatio = 2;
constexpr int kMostSizeRatio = 13;
constexpr size_t kMostNeighbours = 6;
// How far right of the capital a word may start, in pixels; and one that does not start a line.
constexpr UINT kFarthestNeighbour = 200;
constexpr UINT kFarthestInLine = 40;

/// Objects of a source that may be a drop capital.
class Capital : public Phrase {
public:
    Capital(SpellRun& run, ObjectRange objects, Source from)
        : Phrase(run.Result(from), objects), run_(run), from_(from) {}

    bool StartsWord() const { return StartsPage() || FollowsWordEnd(); }
    bool TowersOverNext() const {
        const int height = FirstObject().height;
        const int next = (*result)[end].height;
        return !EndsPage() && height > kLeastSizeRatio * next && height < kMostSizeRatio * next;
    }
    /// A sign, or the tail of a line.
    bool IsStray() const {
        return !run_.chars.IsAlphaNumeric(FirstCode()) || (FirstObject().EndsLine() && !FollowsLineEnd());
    }
    bool IsConvincing() const { return Count() <= kMostObjects && StartsWord() && !IsStray() && TowersOverNext(); }

    bool IsDigits() const { return AllAre(&CVChrExpert::IsDigit); }
    bool IsLetters() const { return AllAre(&CVChrExpert::IsAlpha); }
    bool IsUnused() const { return !run_.propose.FindAgentObj3(first, from_); }
    bool IsFromThird() const { return from_ == Source::kThird; }

    /// The words of the first result that start beside the capital. Tables have no drop capitals.
    std::vector<Phrase> Neighbours(UINT place, bool pageStartsLine) const {
        const CZone* zone = run_.ZoneOf(FirstObject());
        if (zone && zone->type == ZONE_TYPE_TABLE) return {};
        const auto isAbove = [this](const Phrase& word) { return word.FirstObject().Bottom() < FirstObject().top; };
        Phrase word = WordAt(run_.first, std::min(place, run_.first.GetObjNum() - 1));
        while (!word.StartsPage() && !isAbove(word)) word = word.WordBefore();

        std::vector<Phrase> neighbours;
        for (; word.Exists() && word.FirstObject().top < FirstObject().Bottom(); word = word.WordAfter()) {
            const bool startsLine = word.FollowsLineEnd() || (pageStartsLine && word.StartsPage());
            if (isAbove(word) || !IsWithinReach(word, startsLine ? kFarthestNeighbour : kFarthestInLine)) continue;
            if (neighbours.size() < kMostNeighbours) neighbours.push_back(word);
        }
        return neighbours;
    }

    /// Whether the capital is free, close to the word, and makes a known word with it. One period or comma is
    /// allowed, and with `lettersOnly` no other sign.
    bool Completes(const Phrase& word, bool lettersOnly) const {
        const std::u16string text = std::u16string(TextOnward().substr(0, Count())).append(word.Text());
        const wc census = run_.chars.MapWord(text);
        const UINT separators = census.periods + census.commas;
        if (separators > 1 || (lettersOnly && census.letters + separators != text.size())) return false;
        if (IsFromThird() && (run_.propose.IsTouched(word.first) || text.size() <= 2)) return false;
        return GapBetween(FirstObject(), word.FirstObject()) < FirstObject().width && IsUnused() &&
               run_.expert.CheckHyphenWord(&run_.first, word.first, text.data(), word.Length() + 1);
    }

    // For both, a line end on the source object `breakObject` is toggled when that lies in the word's line.

    void PutBefore(const Phrase& word, UINT breakObject) const {
        MarkAsDropCap();
        if (Insert(word)) JoinLines(word, breakObject);
    }
    /// The capital becomes the first letter of the word.
    bool JoinTo(const Phrase& word, UINT breakObject) const {
        if (!Insert(word)) return false;
        if (FirstObject().EndsWord()) run_.propose.Toggle(word.first, kToggleBlank, from_);
        JoinLines(word, breakObject);
        MarkAsDropCap();
        return true;
    }

private:
    bool AllAre(bool (CVChrExpert::*test)(WCHAR) const) const {
        return std::ranges::all_of(Indexes(),
                                   [&](UINT object) { return (run_.chars.*test)(result->FirstCode(object)); });
    }

    bool IsWithinReach(const Phrase& word, UINT reach) const {
        const UINT right = (Count() == kMostObjects ? LastObject() : FirstObject()).Right();
        return word.FirstObject().left >= FirstObject().Right() && word.FirstObject().left < right + reach;
    }

    Outcome Insert(const Phrase& word) const { return run_.propose.Insert(word.first, *this, kNoToggle, from_); }

    void JoinLines(const Phrase& word, UINT breakObject) const {
        const CVoteObj& object = (*result)[breakObject];
        const bool hasTextAfter = breakObject == end || end + 1 < result->GetObjNum();
        if (hasTextAfter && object.EndsLine() && InSameLine(word.FirstObject(), object)) {
            run_.propose.Toggle(word.first, kToggleLineEnd, from_);
        }
    }

    /// The mark goes into the source, and from there with the objects into the voted result.
    void MarkAsDropCap() const {
        if (!TowersOverNext()) return;
        CVoteRes& source = run_.Result(from_);
        source[first].dropCap = true;
        if (run_.chars.IsPunct(source.FirstCode(Last())) || LastObject().height >= FirstObject().height / 2) {
            source[Last()].dropCap = true;
        }
    }

    SpellRun& run_;
    Source from_;
};

/// With one witness, a letter that completes no word goes before the first, if it looks like a drop capital.
void PlaceLetter(SpellRun& run, const Capital& capital, std::span<const Phrase> neighbours) {
    for (const Phrase& word : neighbours) {
        if (capital.Completes(word, /*lettersOnly=*/capital.IsFromThird())) {
            capital.JoinTo(word, capital.Last());
            return;
        }
        if (capital.IsFromThird() && run.propose.IsTouched(word.first)) return;
    }
    if (capital.TowersOverNext() && capital.IsUnused()) capital.PutBefore(neighbours.front(), capital.Last());
}

/// What the third engine reads in the place of the second's capital, when that is a capital that the first lacks.
std::optional<Capital> CapitalOfThird(SpellRun& run, ObjectRange second) {
    const std::optional<ObjectRange> objects = run.partners23.GetSyncObjs(second);
    if (!objects || !run.partners31.AllUnpaired(*objects)) return std::nullopt;
    const Capital capital(run, *objects, Source::kThird);
    return capital.IsConvincing() ? std::optional(capital) : std::nullopt;
}

bool PlaceDigits(std::span<const Capital> readings, const Phrase& word) {
    for (const Capital& capital : readings) {
        if (!capital.IsDigits() || !capital.IsUnused()) continue;
        capital.PutBefore(word, capital.end);
        return true;
    }
    return false;
}

/// Tries each reading of the letter before each neighbour.
bool PlaceEitherLetter(SpellRun& run, std::span<const Capital> readings, std::span<const Phrase> neighbours) {
    for (const Phrase& word : neighbours) {
        for (const Capital& capital : readings) {
            if (capital.Count() > 1) continue;
            if (capital.Completes(word, /*lettersOnly=*/true) && capital.JoinTo(word, capital.end)) return true;
            if (capital.IsFromThird() && run.propose.IsTouched(word.first)) return true;
        }
    }
    return false;
}

}  // namespace

bool MissingDropCap(SpellRun& run, UINT place, ObjectRange objects, Source from) {
    const Capital capital(run, objects, from);
    if (capital.Count() > kMostObjects || capital.EndsPage() || !capital.StartsWord()) return false;
    if (from == Source::kSecond && !capital.TowersOverNext()) return false;
    if (capital.IsStray()) return true;

    const std::vector<Phrase> neighbours = capital.Neighbours(place, /*pageStartsLine=*/true);
    if (neighbours.empty()) return false;
    if (capital.IsDigits() && capital.IsUnused()) {
        capital.PutBefore(neighbours.front(), capital.Last());
        return true;
    }
    if (!capital.IsLetters()) return false;
    PlaceLetter(run, capital, neighbours);
    return true;
}

bool MissingDropCap3(SpellRun& run, UINT place, ObjectRange objects) {
    if (!run.HasThird()) return MissingDropCap(run, place, objects, Source::kSecond);
    const Capital second(run, objects, Source::kSecond);
    std::vector<Capital> readings;
    if (second.IsConvincing()) readings.push_back(second);
    if (const std::optional<Capital> third = CapitalOfThird(run, objects)) readings.push_back(*third);

    const std::vector<Phrase> neighbours =
        (readings.empty() ? second : readings.front()).Neighbours(place, /*pageStartsLine=*/false);
    if (neighbours.empty()) return false;
    if (PlaceDigits(readings, neighbours.front()) || PlaceEitherLetter(run, readings, neighbours)) return true;

    const auto isTouched = [&](const Phrase& word) { return run.propose.IsTouched(word.first); };
    if (second.IsConvincing() && second.Count() == 1 && second.IsUnused() &&
        std::ranges::none_of(neighbours, isTouched)) {
        second.PutBefore(neighbours.front(), second.end);
        return true;
    }
    return second.IsStray();
}

void MissingDropCapKvx(SpellRun& run) {
    if (!run.HasThird()) return;
    for (const ObjectRange part : PartsWithUnpaired(*run.sync13, *run.third)) {
        ObjectRange unpaired = Run(part.first, 0);
        while (unpaired.end < part.end && run.partners31.IsUnpaired(unpaired.end)) ++unpaired.end;
        if (!unpaired.IsEmpty()) MissingDropCap(run, run.partners31.PlaceOf(part.first), unpaired, Source::kThird);
    }
}

}  // namespace tav::spell
