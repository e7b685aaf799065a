// The results that one run of the spell agent works on, and the links between them.
#pragma once

#include "voting/spell/word.h"

class CZone;

namespace tav::spell {

/// The result from which replacing objects come.
enum class Source { kSecond, kThird };

struct SpellPage {
    /// `thirdResult` may be null. Throws VOTE_POINTER_INVALID when the first result has no image.
    SpellPage(CVSynchManager& alignments, CVoteRes& firstResult, CVoteRes& secondResult, CVoteRes* thirdResult);

    bool HasThird() const { return third != nullptr; }
    CVoteRes& Result(Source source) const { return source == Source::kThird ? *third : second; }
    /// From the first result to a source, and back.
    const Links& LinksTo(Source source) const { return source == Source::kThird ? partners13 : partners12; }
    const Links& LinksFrom(Source source) const { return source == Source::kThird ? partners31 : partners21; }
    /// From the first or the second result to the other of the two.
    const Links& LinksOf(const CVoteRes& result) const { return &result == &first ? partners12 : partners21; }

    /// The line of the first or the second result that holds an object; `index` receives its number.
    Phrase LineOf(const CVoteRes& result, UINT object, UINT* index = nullptr) const;
    bool IsWholeLine(const Phrase& phrase) const { return phrase.Contains(LineOf(*phrase.result, phrase.first)); }
    /// Grows both to the words of the first result that the source covers, and to what those cover in turn.
    void WidenToEachOther(Phrase& word, Phrase& source, Source from) const;
    /// Null when the image has no such zone.
    const CZone* ZoneOf(const CVoteObj& object) const;
    bool LanguageIs(std::string_view name) const;

    CVoteRes& first;
    CVoteRes& second;
    CVoteRes* const third;
    const CVoteSync& sync12;
    const CVoteSync* const sync13;  ///< null with two engines, like the next
    const CVoteSync* const sync23;
    // "12" leads from the first result to the second. Those of a missing third result are absent.
    Links partners12, partners21, partners13, partners31, partners23, partners32;
    const CImage& image;
};

/// Whether the first or the second language of a zone is written in Cyrillic.
bool HasCyrillicLanguage(const CZone& zone);

}  // namespace tav::spell
