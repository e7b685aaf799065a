// The codes and words by which the rules recognise numbers and dates.
#pragma once

#include "voting/spell/rules.h"

namespace tav::spell {

inline constexpr WCHAR kDegreeSign = MakeCode(CHR_BASE_DEGREE);
inline constexpr WCHAR kPoundSign = MakeCode(CHR_BASE_POUND);

/// The signs that stand between the digits of a sum.
inline bool IsOperator(WCHAR code) { return code == MakeCode('+', '_') || IsOneOf(code, "+/*<>-.,"); }

/// The short name of a month.
bool IsMonth(Codes word);
/// Four digits from 1900 on, perhaps in brackets, with a plural "s" or with punctuation.
bool IsYear(const Reading& word);

}  // namespace tav::spell
