/*
 * Converts the code of a letter and its alternatives in place, one table lookup for each. Both
 * directions take the alternatives from the same helper, so they agree on which ones are
 * characters.
 */
#include "recognition/letters/unicode_letters.h"

#include <tav/codepages.h>

#include <span>
#include <tav/letter.hpp>

namespace tav {
namespace {

std::span<WCHAR> CharacterAlternatives(tagLETTER& letter) {
    const bool isBarcode = Engine(letter) == RM_BARCODE || Engine(letter) == RM_BARCODE_2D;
    // A barcode keeps its type in the first alternative, which a conversion would corrupt, so the
    // span starts at the second.
    return std::span<WCHAR>(letter.alternatives).subspan(isBarcode ? 1 : 0);
}

}  // namespace

void ConvertToUnicode(tagLETTER& letter) {
    ChrConv2Unicode(letter.code, &letter.code);
    for (WCHAR& alternative : CharacterAlternatives(letter)) {
        if (alternative != 0) ChrConv2Unicode(alternative, &alternative);
    }
}

void ConvertFromUnicode(tagLETTER& letter) {
    if (ChrConvFromUnicode(letter.code, &letter.code) != TAV_OK) letter.code = CHR_REJECTED;
    for (WCHAR& alternative : CharacterAlternatives(letter)) {
        if (alternative != 0 && ChrConvFromUnicode(alternative, &alternative) != TAV_OK) alternative = 0;
    }
}

}  // namespace tav
