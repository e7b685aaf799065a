// Which accent marks look most like a given one: the order in which substitutes for a letter are tried.
#pragma once

#include <string_view>

#include "language/characters/character_table.h"

namespace tav {

/// The mark itself, then the others by falling likeness. Empty for a mark that nothing may replace.
std::string_view ChrAccentList(BYTE accent);

/// The first character with this base and one of the marks that `accept(index)` takes.
template <class Predicate>
CharIndex FindWithAccent(BYTE base, std::string_view accents, Predicate accept) {
    for (const char accent : accents) {
        const CharIndex index = ChrLookup(MakeCode(base, accent));
        if (index != kNoCharacter && accept(index)) return index;
    }
    return kNoCharacter;
}

}  // namespace tav
