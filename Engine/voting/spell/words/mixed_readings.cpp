// Building a dictionary word that neither engine read, by taking each disputed place from one or the other.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr size_t kMostPlaces = 7;
constexpr size_t kLongestPlace = 15;
constexpr size_t kLeastLength = 4;

enum Choice { kOwnReading, kOtherReading };

/// A place of the word being built that may be read in two ways.
struct indstruct {
    UINT start = 0;   ///< in codes
    UINT length = 0;  ///< as it reads at present
    std::array<Codes, 2> readings;
};

/// The smallest stretches around an object with partners that map onto each other: its own, and the other result's.
std::array<Phrase, 2> GetSyncString(const Links& out, const Links& back, UINT object) {
    const std::span<const UINT> partners = out.Partners(object);
    const UINT start = std::min(object, back.Partners(partners.front()).front());
    return {Phrase(out.From(), {start, back.Partners(partners.back()).back() + 1}),
            Phrase(out.To(), {partners.front(), partners.back() + 1})};
}

std::vector<indstruct> DisputedPlaces(const SpellRun& run, const Phrase& word) {
    const Links& out = run.LinksOf(*word.result);
    const Links& back = run.LinksOf(out.To());
    const auto isUsable = [](const Phrase& reading) { return !reading.IsEmpty() && reading.Length() <= kLongestPlace; };
    std::vector<indstruct> places;
    for (UINT object = word.first; object < word.end && places.size() < kMostPlaces; ++object) {
        if (!out.TextDiffers(object) || out.Crosses(object) || out.IsUnpaired(object)) continue;
        const auto [own, other] = GetSyncString(out, back, object);
        if (own.first < word.first) continue;
        const UINT start = word.result->CodeCount(word.first, own.first - word.first);
        if (!places.empty() && places.back().start == start) places.pop_back();
        if (isUsable(own) && isUsable(other)) places.push_back({start, own.Length(), {own.Text(), other.Text()}});
    }
    return places;
}

/// Searches the combinations of readings depth first, the word's own reading first.
class WordMixer {
public:
    /// `hyphen` is the position of a line-end hyphen, or 0.
    WordMixer(SpellRun& run, const Phrase& word, UINT capacity, UINT hyphen)
        : run_(run),
          word_(word),
          capacity_(capacity),
          hyphen_(hyphen),
          places_(DisputedPlaces(run, word)),
          text_(word.Text()) {}

    bool PickWord(size_t place = 0);
    Codes Text() const { return text_; }

private:
    bool ChangeWord(size_t place, Choice choice);
    bool IsAcceptable(Choice lastChoice);

    SpellRun& run_;
    Phrase word_;
    UINT capacity_;
    UINT hyphen_;
    std::vector<indstruct> places_;
    std::u16string text_;
};

bool WordMixer::PickWord(size_t place) {
    if (text_.size() >= kLongWord || place == places_.size()) return false;
    for (Choice choice : {kOwnReading, kOtherReading}) {
        if (ChangeWord(place, choice) && (PickWord(place + 1) || IsAcceptable(choice))) return true;
    }
    return false;
}

/// False, with nothing changed, when the reading does not fit.
bool WordMixer::ChangeWord(size_t place, Choice choice) {
    indstruct& changed = places_[place];
    const Codes reading = changed.readings[choice];
    if (changed.start > text_.size() || text_.size() + reading.size() >= size_t{capacity_} + changed.length)
        return false;
    if (text_.size() >= size_t{changed.start} + changed.length + kLongWord) return false;

    text_.replace(changed.start, changed.length, reading);
    for (indstruct& later : std::span(places_).subspan(place + 1)) later.start += reading.size() - changed.length;
    changed.length = reading.size();
    return true;
}

bool WordMixer::IsAcceptable(Choice lastChoice) {
    const UINT length = text_.size();
    if (length < kLeastLength || length >= kLongWord) return false;
    if (!run_.expert.CheckHyphenWord(word_.result, word_.first, text_.data(), length, hyphen_ < length ? hyphen_ : 0)) {
        return false;
    }
    // Dictionaries take any digits. The other engine's are held to the form of a number a little sooner.
    const wc census = run_.chars.MapWord(text_);
    const bool isNumber = lastChoice == kOwnReading ? census.digits > 2 * length / 3 : census.digits >= 2 * length / 3;
    return !isNumber || IsGoodDigit(text_, census, {});
}

/// The part of a word before the line end inside it; absent when it stays on its line.
Phrase PartOnFirstLine(const Phrase& word) {
    const auto objects = word.Objects().first(word.Count() - 1);
    const auto lineEnd = std::ranges::find_if(objects, &CVoteObj::EndsLine);
    return lineEnd == objects.end() ? Phrase() : Phrase(*word.result, Run(word.first, lineEnd - objects.begin() + 1));
}

/// Where in the first result the text after a word of the second begins. Also reports that in `next`.
UINT EndInFirst(const SpellRun& run, const Phrase& word, ObjectRange target, UINT& next) {
    if (word.EndsPage() || run.partners21.Crosses(word.end)) return target.end;
    // Words that the second engine has missed may lie before its next one, and are no part of this word.
    const UINT partnersEnd = RangeAround(run.partners21.Table().Partners(word.first, word.Count())).end;
    next = std::min(run.partners21.PlaceOf(word.end), std::max(target.end, WordAt(run.first, partnersEnd - 1).end));
    return next > target.first && next < run.first.GetObjNum() ? next : target.end;
}

/// Proposes a text for some objects, in the type of `typeOf` and with their box and last marks.
void ProposeText(SpellRun& run, ObjectRange target, Codes text, UINT typeOf, DWORD kind = kNoToggle) {
    if (target.IsEmpty()) return;
    const Phrase replaced(run.first, target);
    CVoteObj model = run.first[typeOf];
    model.SetRect(replaced.GetWordRect());
    model.marks = replaced.LastObject().marks;
    run.propose.AddObj(target, text, model, kind);
}

/// Proposes the two halves of a word that is broken after `head`, with `split` of its codes on the first line.
void ProposeHalves(SpellRun& run, const Phrase& head, ObjectRange target, Codes text, size_t split) {
    UINT lineStart = head.end;
    if (head.result != &run.first) {
        if (run.partners21.Crosses(head.end)) return;
        lineStart = std::max(run.partners21.PlaceOf(head.end), target.first);
    }
    if (lineStart > target.first) {
        const DWORD kind = run.first[lineStart - 1].EndsLine() ? kNoToggle : kToggleLineEnd;
        ProposeText(run, {target.first, lineStart}, text.substr(0, split), target.first, kind);
    }
    ProposeText(run, {lineStart, target.end}, text.substr(split), target.first);
}

}  // namespace

bool CollectWordFromOthers(SpellRun& run, const Phrase& word, ObjectRange target, UINT capacity, UINT& next) {
    next = target.end;
    if (word.IsEmpty() || word.Length() >= capacity) return false;
    const Phrase leadingWord = WordFrom(*word.result, word.first);
    const Phrase head = PartOnFirstLine(leadingWord);
    const bool isHyphenated = head.Exists() && CodeAt(word.Text(), head.Length() - 1) == CHR_HYPHEN;
    WordMixer mixer(run, word, capacity, isHyphenated ? head.Length() - 1 : 0);
    if (!mixer.PickWord()) return false;

    const bool isSecond = word.result != &run.first;
    if (isSecond) {
        const auto partners = run.partners21.GetSyncObjs(word);
        if (!partners || partners->first > target.end || partners->end < target.first) return false;
        // The text spells the first engine's letters of the second word, also those before the target.
        target.first = std::min(target.first, partners->first);
    }
    const Codes text = mixer.Text();
    const UINT half = word.Length() / 2;
    if (Reading(word).census.letters > half && run.chars.MapWord(text).letters < half) return false;

    if (isSecond) target.end = EndInFirst(run, word, target, next);
    const size_t split = IsHyphen(text) + 1;
    if (head.Exists() && IsHyphen0(text) && split < leadingWord.Length()) {
        ProposeHalves(run, head, target, text, split);
    } else {
        ProposeText(run, target, text, target.first);
    }
    return true;
}

}  // namespace tav::spell
