// The lines of a page as text that can be set anew.
#pragma once

#include "document/document.h"

namespace tav {

/// The Unicode value of a code. A rejected character becomes the client's symbol for it.
char16_t UnicodeOfCode(WCHAR code);

/// The lines one after the other, with `lineEnd` between them. A hyphen that only breaks a word becomes a soft one.
std::vector<TextRun> JoinLines(const std::vector<TextLine>& lines, WCHAR lineEnd);

}  // namespace tav
