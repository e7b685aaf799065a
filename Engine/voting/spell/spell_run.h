// One run of the spell agent: all that its rules share. Each rule is a function of the run; see rules.h.
#pragma once

#include <tav/vote_spell_expert.hpp>

#include "voting/spell/proposer.h"

namespace tav::spell {

/// Whether a line is one of numbers.
enum class LineMark : int8_t { kUnknown = 0, kNumbers = 1, kText = -1 };

struct SpellRun : SpellPage {
    SpellRun(CVoteAgent& agent, const SpellPage& page);
    SpellRun(const SpellRun&) = delete;
    SpellRun& operator=(const SpellRun&) = delete;

    /// Whether the dictionaries accept a phrase as a word or as a compound of words.
    bool IsKnown(const Phrase& phrase) {
        return expert.CheckHyphenWord(phrase.result, phrase.first, nullptr, phrase.Count());
    }
    /// The same without compounds.
    bool IsKnownWhole(const Phrase& phrase) {
        return expert.CheckWord(phrase.result, phrase.first, nullptr, phrase.Count());
    }
    /// Known, and more than one object.
    bool IsRealWord(const Phrase& word) { return word.Count() > 1 && IsKnown(word); }
    VoteCurtGrade ShortWordGrade(const Phrase& phrase) {
        return expert.CheckCurtWord(phrase.result, phrase.first, phrase.Count());
    }

    CVSpellExpert expert;
    CVChrExpert chars;
    Proposer propose;
    /// For each line of the second result, the objects that have replaced a whole line of the first.
    std::vector<ObjectRange> lineRuns;
    /// For each line of the result that has the most.
    std::vector<LineMark> lineMarks;
};

}  // namespace tav::spell
