// Typical confusions, known by three characters in a row: the zero in "C02", the l in "-l,", the Z for l in "oZe".
#include <tav/charcode.hpp>
#include <unordered_map>

#include "recognition/postcheck/rules.h"

namespace tav::postcheck {
namespace {

using Condition = bool (*)(const CPostLetters& page, int middle);
using Action = void (*)(const CPostLetters& page, int middle, CPostChangeList& changes);

// The letter's own languages come first. Those of the zone count when the letter has none, so a
// letter marked as another language is not English even in an English zone.
bool IsEnglish(const CPostLetters& page, int middle) {
    const tagLETTER& letter = page[middle];
    if (letter.language == LANG_ENGLISH || letter.secondLanguage == LANG_ENGLISH) return true;
    const CZone& zone = page.ZoneOf(middle);
    return letter.language == LANG_NONE && (zone.language == LANG_ENGLISH || zone.secondLanguage == LANG_ENGLISH);
}

/// A per-mille sign that was read as a degree sign, a solidus and two rings.
bool EndsPerMilleSign(const CPostLetters& page, int middle) {
    // The triple has already matched the zero at middle - 1 and the ring at middle, so the test
    // looks further back: in "°/0o" the solidus is at middle - 2. The rule then turns the zero
    // into a ring.
    return page.Code(middle - 2) == '/'_chr && page.Code(middle - 3) == MakeCode(CHR_BASE_DEGREE);
}

bool IsMostlyDigits(const CPostLetters& page, int middle) {
    const Census census = page.CensusOf(page.WordAround(middle));
    // One letter and two digits, as in "0C0", pass; three letters with three digits do not.
    return census.letters < 4 && census.letters < census.digits;
}

// A replacement string swaps one character for one, so a change that adds a letter needs an
// action: "aNo" becomes "allo".
void SplitIntoDoubleL(const CPostLetters&, int middle, CPostChangeList& changes) {
    constexpr WCHAR kDoubleL[] = {'l'_chr, 'l'_chr, 0};
    changes.Replace(middle, 1, kDoubleL);
}

// Has this meaning in the triples alone, where an underscore can therefore not stand for itself.
constexpr char kBlank = '_';
// Has this meaning in the replacements alone. In a triple a hyphen is a hyphen, and no replacement
// string can put one in.
constexpr char kKeep = '-';

struct CPostRule {
    std::string_view triples;       ///< with a space between them, and kBlank for the edge of a word
    std::string_view replacements;  ///< for the three characters, or kKeep
    Condition condition = nullptr;
    Action action = nullptr;
};

// Each triple of a list shares the replacement beside it: "C02" with "-O-" becomes "CO2", and
// "C0," with "-O3" becomes "CO3". Where a triple has kBlank, the replacement needs kKeep in that
// place, because the position there belongs to another word or lies off the page.
constexpr CPostRule kRules[] = {
    // Chemical formulae.
    {"C02 C05 c02 C03 U02 N02 n02 N03 S02 S04 (0H I02 i04 i03 M02 V04 P04 U03", "-O-"},
    {"C0,", "-O3"},
    {"S0,", "-O4"},
    {"H50", "-SO"},
    {"i,0", "-3O"},
    {"i,O", "-3-"},
    {"B,0", "-4O"},
    {"B,O", "-4-"},
    {"H,O", "-2-"},

    // Words, above all in italics.
    {"CI2 A12 pZe kZe uZa eZi oZa iZi iZa aZs oZe uZg oZu bZe o1t a!. a!c CI/", "-l-"},
    {"AZZ aZZ yZZ uZZ", "-ll"},
    {"ZZi ZZu ZZa", "ll-"},
    {"aNo", "---", nullptr, SplitIntoDoubleL},
    {"ahd aRd", "-n-"},
    {"nlt tlv tlc vln clc rln pln Slc", "-i-"},
    {"iua", "-v-"},
    {"pcr", "-e-"},
    {"POX", "-D-"},
    {").I", "-,-"},
    {",s) .s) _S6", "-$-"},
    {"iq(", "-g-"},
    {"0F-", "-E-"},
    {"eBt", "-S-"},
    {"rv_ av. Nve svs avs", "-y-", IsEnglish},
    {"ozt uzt Gzo ezs", "-r-", IsEnglish},
    {"IvI", "---", nullptr, JoinBrokenM},

    // Numbers.
    {"9b7 9b8", "-6-"},
    {"_lp", "-1-", IsEnglish},
    {".ll", "-11"},
    {"#l_ -l_ -l, _l1 Fl' .l/ (I9 -I7 _!5", "-1-"},
    {"lOl", "101"},
    {"Oll", "011"},
    {"ooo", "000"},
    {"OO0 OO3 OO% oo% OC0 OC5", "00-"},
    {",oo .oo .OO 4oo 8oo 6oo 0CO .OC", "-00"},
    {"0o_", "o--", EndsPerMilleSign},
    {"0C0 0C5 0C6 0C7 0C8 1C5 1C6", "-0-", IsMostlyDigits},
    {"9o6 2o8 9o_ 1o_ Ao_ 1CE -C5 -C0 1o- 5o- .C_ .U_ .u_ .O) -O1 0OE 8o. .C0 (O)", "-0-"},
};

class CPostRuleTable {
public:
    CPostRuleTable() {
        const auto code = [](char ascii) { return AsciiCode(ascii == kBlank ? ' ' : ascii); };
        for (const CPostRule& rule : kRules) {
            // Steps over three characters and one space, so a second space between two triples
            // would shift all that follow in the list.
            for (size_t at = 0; at < rule.triples.size(); at += 4) {
                // A triple listed twice belongs to the later rule. The table holds pointers into
                // kRules, which lasts as long as the program.
                rules_[Key(code(rule.triples[at]), code(rule.triples[at + 1]), code(rule.triples[at + 2]))] = &rule;
            }
        }
    }

    const CPostRule* Find(WCHAR previous, WCHAR middle, WCHAR next) const {
        const auto found = rules_.find(Key(previous, middle, next));
        return found == rules_.end() ? nullptr : found->second;
    }

private:
    // Each code takes 16 bits of the key. The parameters are 64 bits wide so that the shift by 32
    // loses nothing.
    static uint64_t Key(uint64_t previous, uint64_t middle, uint64_t next) {
        return previous << 32 | middle << 16 | next;
    }

    std::unordered_map<uint64_t, const CPostRule*> rules_;
};

void Apply(const CPostRule& rule, const CPostLetters& page, int middle, CPostChangeList& changes) {
    if (rule.condition && !rule.condition(page, middle)) return;
    // The replacements run after an action too, so rules with an action carry "---" to leave the
    // letters alone.
    if (rule.action) rule.action(page, middle, changes);
    int position = middle - 1;
    for (const char replacement : rule.replacements) {
        if (replacement != kKeep) changes.Replace(position, AsciiCode(replacement));
        ++position;
    }
}

}  // namespace

void CorrectTriples(const CPostLetters& page, CPostChangeList& changes) {
    // Built at the first call and shared by later ones.
    static const CPostRuleTable table;
    WCHAR previous = CHR_BLANK;
    // The last letter of the page is never the middle, so middle + 1 is always a letter of the
    // page.
    for (int middle = 0; middle + 1 < page.Count(); ++middle) {
        const bool endsWord = EndsWord(page[middle]);
        // A blank stands in at both edges of a word, so no triple reaches across two words. In "9o
        // b" the o is seen as "9o_", not as "9ob".
        const WCHAR next = endsWord ? WCHAR{CHR_BLANK} : page.Code(middle + 1);
        if (const CPostRule* rule = table.Find(previous, page.Code(middle), next)) Apply(*rule, page, middle, changes);
        previous = endsWord ? WCHAR{CHR_BLANK} : page.Code(middle);
    }
}

}  // namespace tav::postcheck
