// Letters and results for the voting's tests, written down as text.
#pragma once

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

/// Reads `count` letters from `first` just before the letter `target` instead.
inline Letters Displaced(Letters letters, int first, int count, int target) {
    const auto at = [&](int index) { return letters.begin() + index; };
    if (target < first) {
        std::rotate(at(target), at(first), at(first + count));
    } else {
        std::rotate(at(first), at(first + count), at(target));
    }
    return letters;
}

inline tagLETTER LetterAt(char character, RECT box) {
    tagLETTER letter = GridLetters(std::string(1, character))[0];
    letter.layout = 0;
    SetBox(letter, box);
    return letter;
}

/// Displaces, splits, enlarges, doubles and drops letters, and changes line ends. The page has more than 3 letters.
inline void Damage(Letters& letters, std::mt19937& random) {
    const auto below = [&](size_t limit) { return static_cast<int>(random() % limit); };
    const int index = below(letters.size() - 3);
    const int count = 1 + below(3);
    tagLETTER letter = letters[index];
    const RECT box = Box(letter);
    switch (below(8)) {
        case 0:
            SetBox(letters[index], {box.left, box.top, box.right + below(50), box.bottom + below(70)});
            break;
        case 1:
            SetBox(letter, {box.left, box.top, box.right, box.top + 8});
            SetBox(letters[index], {box.left, box.top + 8, box.right, box.bottom + 1});
            [[fallthrough]];
        case 2:
            letter.code = std::array<WCHAR, 3>{CHR_REJECTED, CHR_PERIOD, letter.code}[below(3)];
            letters.insert(letters.begin() + below(letters.size()), letter);
            break;
        case 3:
            letters.erase(letters.begin() + index, letters.begin() + index + count);
            break;
        case 4:
            letters[index].layout ^= TAV_LETTER_LINE_END;
            break;
        default:
            const int target = below(letters.size() - count);
            letters = Displaced(letters, index, count, target < index ? target : target + count);
    }
}

/// A letter as an engine has read it: its box, and whether a blank comes before it, a line ends after it, or it is
/// marked as an initial.
struct Read {
    char character;
    int left, top, width, height;
    std::string_view marks = "";  ///< " " blank before, "/" line end, "T" initial
};

inline Letters LettersOf(std::span<const Read> reads) {
    Letters letters;
    for (const auto& [character, left, top, width, height, marks] : reads) {
        tagLETTER& letter = letters.emplace_back(LetterAt(character, {left, top, left + width, top + height}));
        letter.spaces = marks.find(' ') != marks.npos;
        if (marks.find('/') != marks.npos) letter.layout |= TAV_LETTER_LINE_END;
        if (marks.find('T') != marks.npos) letter.marks |= TAV_MARK_DROP_CAP;
    }
    return letters;
}

inline Letters LettersOf(std::initializer_list<Read> reads) { return LettersOf(std::span(reads.begin(), reads.size())); }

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
