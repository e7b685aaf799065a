// Letters and results for the voting's tests, written down as text.
#pragma once

#include <string>
#include <string_view>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <tav/vote_result.hpp>
#include <vector>

namespace tav::test {

using Letters = std::vector<tagLETTER>;

inline constexpr int kCellWidth = 20;
inline constexpr int kLinePitch = 50;

/// Sets ASCII text on a grid, one cell for each character. A line feed ends a line, "_" leaves a cell empty without
/// making a blank, and "|" makes a blank without taking a cell.
inline Letters GridLetters(std::string_view text) {
    Letters letters;
    int column = 0;
    int row = 0;
    bool blank = false;
    for (char c : text) {
        if (c == '\n') {
            if (!letters.empty()) letters.back().layout |= TAV_LETTER_LINE_END;
            column = 0;
            ++row;
        } else if (c == ' ' || c == '_' || c == '|') {
            blank = blank || c != '_';
            column += c != '|';
        } else {
            tagLETTER& letter = letters.emplace_back();
            const int left = 10 + kCellWidth * column++;
            const int top = 10 + kLinePitch * row;
            SetBox(letter, {left, top, left + kCellWidth - 2, top + 30});
            letter.code = AsciiCode(c);
            letter.spaces = std::exchange(blank, false);
            letter.pointSize = 10;
            letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
        }
    }
    if (!letters.empty()) letters.back().layout |= TAV_LETTER_LINE_END;
    return letters;
}

inline CVoteRes ResultOf(const Letters& letters) {
    CVoteRes result;
    result.readLetters(letters.data(), letters.size());
    return result;
}

inline CVoteRes GridResult(std::string_view text) { return ResultOf(GridLetters(text)); }

/// The base letters of codes.
inline std::string Plain(std::u16string_view codes) {
    std::string text;
    for (WCHAR code : codes) text += code == CHR_REJECTED ? '~' : static_cast<char>(BaseOf(code));
    return text;
}

/// The text of letters, with their blanks and line ends.
inline std::string Plain(std::span<const tagLETTER> letters) {
    std::string text;
    for (const tagLETTER& letter : letters) {
        text += std::string(letter.spaces, ' ') + Plain({&letter.code, 1}) + (EndsLine(letter) ? "\n" : "");
    }
    return text;
}

}  // namespace tav::test
