// Pairs the codes of two texts that are nearly the same. Long equal stretches anchor the pairing, and what lies between
// them is paired by ever shorter ones.
#pragma once

#include <string>
#include <string_view>

namespace tav::pdfmerge {

// What becomes of a code.
inline constexpr char kEqualCode = '.';
inline constexpr char kSubstitutedCode = 's';
inline constexpr char kInsertedCode = 'i';  ///< it has no partner

/// One mark for each code of either text. Equal and substituted codes pair up in order.
struct EditScripts {
    std::string first;
    std::string second;
};

/// The first position of the pattern in the text, or -1.
int FindText(std::u16string_view text, std::u16string_view pattern);

/// Appends the marks of both texts. An anchor is at least `window` codes long, which must not be 0.
void DiffTexts(EditScripts& scripts, std::u16string_view first, std::u16string_view second, size_t window);

}  // namespace tav::pdfmerge
