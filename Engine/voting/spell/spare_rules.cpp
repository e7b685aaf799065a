// Rules that are not among the steps of the word walk or the passes after it.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr UINT kThinReach = 2;
constexpr size_t kLeastOfConvention = 31;
constexpr UINT kColumnWidth = 64;

/// The object with as much of its word as lies within reach.
Phrase Surroundings(const CVoteRes& result, UINT object) {
    const Phrase word = WordAt(result, object);
    // The inner min keeps the unsigned subtraction from wrapping near the start. For object 10 in
    // a word from 9 to 20 (end excluded) the result is 9 to 13.
    return {result,
            {std::max(word.first, object - std::min(object, kThinReach)), std::min(word.end, object + kThinReach + 1)}};
}

/// The one period or comma of a number.
struct Separator {
    UINT object;
    WCHAR code;
    bool groupsThousands;
};

std::vector<Separator> LoneSeparators(const CVoteRes& result) {
    std::vector<Separator> separators;
    for (const Phrase& phrase : WordsOf({result, Run(0, result.GetObjNum())})) {
        const Reading word(phrase);
        // "1,234" passes with four digits and one separator. A second separator or any letter
        // rules the word out.
        if (word.Separators() != 1 || !word.ConsistsOf(word.census.digits + 1)) continue;
        const UINT position = std::ranges::find_if(word.Text(), IsPeriodOrComma) - word.Text().begin();
        // Counts the codes after the separator: three in "1,234", which marks it as grouping
        // thousands, and two in "12.50". With none, the sign merely ends the number and is left
        // out.
        const UINT tail = word.Length() - position - 1;
        const UINT object = word.ObjectOfCode(position);
        // A separator that shares its object with other codes is skipped, because a proposal
        // replaces the object's whole text.
        if (tail > 0 && result.CodeCount(object) == 1) separators.push_back({object, word.Text()[position], tail == 3});
    }
    return separators;
}

/// The others of the same use take the code and the mean size of the commoner separator, where they share its column.
void FollowConvention(SpellRun& run, const std::vector<Separator>& separators) {
    const size_t commas = std::ranges::count(separators, WCHAR{CHR_COMMA}, &Separator::code);
    // Commas need a clear majority: with three of six the period is the usual one.
    const WCHAR usual = 2 * commas > separators.size() ? CHR_COMMA : CHR_PERIOD;
    std::vector<UINT> columns;
    Mean width, height;
    for (const Separator& separator : separators) {
        if (separator.code != usual) continue;
        const CVoteObj& object = run.first[separator.object];
        columns.push_back(object.left);
        width.Add(object.width);
        height.Add(object.height);
    }
    // So many examples are needed before a minority is overruled. It also means that both means
    // have values when they are read below.
    if (columns.size() < kLeastOfConvention) return;
    for (const Separator& separator : separators) {
        // A copy, so the separator keeps its own position and marks, and only its size changes.
        CVoteObj model = run.first[separator.object];
        const auto isNear = [&](UINT column) { return Distance(column, model.left) <= kColumnWidth; };
        if (separator.code == usual || std::ranges::none_of(columns, isNear)) continue;
        model.width = width.Value();
        model.height = height.Value();
        run.propose.AddObj(Run(separator.object, 1), {&usual, 1}, model);
    }
}

}  // namespace

void ExamWords(SpellRun& run) {
    // Decimal and thousands separators are handled apart, since a page may well use the period for
    // one and the comma for the other. The list is collected anew because the erasing drops the
    // other kind.
    for (const bool thousands : {false, true}) {
        std::vector<Separator> separators = LoneSeparators(run.first);
        std::erase_if(separators, [=](const Separator& separator) { return separator.groupsThousands != thousands; });
        FollowConvention(run, separators);
    }
}

bool ThinWords(SpellRun& run, UINT position, UINT& next) {
    // Set before any return, so the caller moves on by one even when nothing is decided.
    next = position + 1;
    const UINT place = run.partners12.PlaceOf(position);
    if (place + 1 >= run.second.GetObjNum()) return false;
    const bool firstKnown = run.IsKnown(Surroundings(run.first, position));
    const bool secondKnown = run.IsKnown(Surroundings(run.second, place));
    if (secondKnown && !firstKnown) run.propose.Replace(Run(position, 1), Run(place + 1, 1));
    // True also when only the first reading is known. That decides the matter in its favour
    // without a proposal.
    return firstKnown != secondKnown;
}

bool RBolds(SpellRun& run, const Words& words) {
    // Only the first engine's marks are asked, and a single object that is not bold is enough to
    // refuse.
    if (!std::ranges::all_of(words.first.Objects(), &CVoteObj::IsBold)) return false;
    run.propose.Replace(words.first, words.second);
    return true;
}

bool RInsertGarbage(SpellRun& run, UINT position, UINT& next) {
    const Reading line(run.LineOf(run.first, position));
    // The second engine must have nothing at all on this line. Of 12 codes at most three may be
    // letters or digits; a line of fewer than three codes is never deleted, as its third is zero.
    if (!run.partners12.AllUnpaired(line) || line.census.letters + line.census.digits >= line.Length() / 3)
        return false;
    run.propose.Delete(line);
    next = line.end;
    return true;
}

// Deletes nothing: the hyphen's object stays and only gets the mark of a word end, straight in the
// result and not as a proposal. Returns whether it found such a hyphen.
bool RemoveSoftHyphen(CVoteRes& result, ObjectRange range) {
    bool changed = false;
    for (CVoteObj& object : result.Objects(range.first, range.Count())) {
        if (!object.IsLineBreakHyphen()) continue;
        object.SetMarks(VOTE_MARK_WORD_END, true);
        changed = true;
    }
    return changed;
}

}  // namespace tav::spell
