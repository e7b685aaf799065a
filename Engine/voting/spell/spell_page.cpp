/*
 * Collects what the rules need to know about a page: the results, their alignments, the links
 * between objects in both directions, and the image. The links are built once, in the constructor,
 * and the methods answer from them. WidenToEachOther follows them from a source to the first
 * result and back.
 */
#include "voting/spell/spell_page.h"

#include <tav/image.hpp>

namespace tav::spell {
namespace {

// SpellPage holds the image by reference, so a missing one has to stop construction here.
const CImage& ImageOf(const CVoteRes& result) {
    const CImage* image = result.Image();
    if (!image) throw VOTE_POINTER_INVALID;
    return *image;
}

// Rests on the order of the enumerators: whatever lies from LANG_SERBIAN through LANG_RUSSIAN
// counts, both ends included.
bool IsWrittenInCyrillic(tagLANGUAGES language) { return language >= LANG_SERBIAN && language <= LANG_RUSSIAN; }

void Stretch(Phrase& phrase, ObjectRange other) {
    phrase = {*phrase.result, Stretched(phrase, other)};
    // The end is held to the number of objects in the phrase's own result, so that its indexes
    // stay valid.
    phrase.end = std::min(phrase.end, phrase.result->GetObjNum());
}

}  // namespace

SpellPage::SpellPage(CVSynchManager& alignments, CVoteRes& firstResult, CVoteRes& secondResult, CVoteRes* thirdResult)
    : first(firstResult),
      second(secondResult),
      third(thirdResult),
      sync12(alignments.getSynch(&first, &second)),
      sync13(third ? &alignments.getSynch(&first, third) : nullptr),
      sync23(third ? &alignments.getSynch(&second, third) : nullptr),
      partners12(sync12, first),
      partners21(sync12, second),
      image(ImageOf(first)) {
    // With two engines the four links of the third result stay default-constructed.
    if (!third) return;
    partners13 = Links(*sync13, first);
    partners31 = Links(*sync13, *third);
    partners23 = Links(*sync23, second);
    partners32 = Links(*sync23, *third);
}

Phrase SpellPage::LineOf(const CVoteRes& result, UINT object, UINT* index) const {
    ObjectRange line;
    sync12.GetLine(&result, object, &line.first, &line.end, index);
    return {result, line};
}

void SpellPage::WidenToEachOther(Phrase& word, Phrase& source, Source from) const {
    const auto covered = LinksFrom(from).GetSyncObjs(source);
    // Both lookups come before either phrase is changed, so if one finds no partners, both phrases
    // stay as they were.
    if (!covered) return;
    const Phrase lastWord = WordAt(first, covered->end - 1);
    const ObjectRange whole = {std::min(covered->first, lastWord.first), lastWord.end};
    const auto back = LinksTo(from).GetSyncObjs(whole);
    if (!back) return;
    Stretch(word, Run(covered->first, whole.Count()));
    Stretch(source, *back);
}

const CZone* SpellPage::ZoneOf(const CVoteObj& object) const {
    return object.zone < image.ZoneCount() ? &image.Zone(object.zone) : nullptr;
}

bool SpellPage::LanguageIs(std::string_view name) const {
    // The null test has to come first, since a string_view cannot be compared with a null name.
    return first.GetLanguageName() && name == first.GetLanguageName();
}

bool HasCyrillicLanguage(const CZone& zone) {
    return IsWrittenInCyrillic(zone.language) || IsWrittenInCyrillic(zone.secondLanguage);
}

}  // namespace tav::spell
