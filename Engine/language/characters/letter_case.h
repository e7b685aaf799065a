// Case conversion of single Unicode characters, by value. One that has no other case, or is unknown, stays as it is.
#pragma once

#include <tav/charcode.h>

namespace tav {

inline WCHAR UnicodeToLower(WCHAR character) {
    ChrUConv2Lower(&character);
    return character;
}

inline WCHAR UnicodeToUpper(WCHAR character) {
    ChrUConv2Upper(&character);
    return character;
}

}  // namespace tav
