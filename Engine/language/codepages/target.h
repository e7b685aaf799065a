// Writing a character in a page that may lack it.
//
// A target is anything that gives the code of the character with an index, 0 when it has none.
#pragma once

#include <tav/codepages.h>

#include "language/characters/similar_accents.h"

namespace tav {

struct Bit8PageTarget {
    int page;
    WCHAR operator()(CharIndex index) const { return Character(index).pageBytes[page]; }
};

struct Set16Target {
    int set;
    WCHAR operator()(CharIndex index) const { return Character(index).codes16[set]; }
};

struct SetTarget {
    const EXPORTSET& set;
    WCHAR operator()(CharIndex index) const { return index == kNoCharacter ? 0 : set.codes[index]; }
};

/// What the target shows in place of a character: a letter with a similar accent or none, a sign in its plain form,
/// the current missing character, or whatever comes first. kNoCharacter only when the target is empty.
template <class Target>
CharIndex ChrNearestSubstitute(CharIndex index, Target target) {
    const CharIndex missing = CurrentMissing();
    if (missing == kNoCharacter) return kNoCharacter;

    const auto isRepresentable = [&](CharIndex candidate) { return target(candidate) != 0; };
    const WCHAR code = Character(index).code;
    const std::string_view accents = IsOfClass(index, CHR_CLASS_ALPHA) ? ChrAccentList(AccentOf(code)) : " ";
    const CharIndex similar = FindWithAccent(BaseOf(code), accents, isRepresentable);
    if (similar != kNoCharacter) return similar;
    return isRepresentable(missing) ? missing : FindCharacter(true, isRepresentable);
}

/// Gives the target's code of a character, or that of its nearest substitute and TAV_ERR_CHR_SUBSTITUTED.
/// Nothing is written for kNoCharacter.
template <class Target, class Unit>
tagTAVERR Encode(CharIndex index, Target target, Unit* output) {
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    const WCHAR code = target(index);
    *output = static_cast<Unit>(code != 0 ? code : target(ChrNearestSubstitute(index, target)));
    return code != 0 ? TAV_OK : TAV_ERR_CHR_SUBSTITUTED;
}

}  // namespace tav
