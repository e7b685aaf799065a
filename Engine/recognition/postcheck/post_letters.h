// CPostLetters: the letters of a page as the rules of the post-check read them, word by word.
#pragma once

#include <tav/wordcheck.h>

#include <span>
#include <tav/image.hpp>
#include <tav/letter.hpp>

namespace tav::postcheck {

/// The letters from `first` up to `end`.
struct Word {
    int Length() const { return end - first; }
    int Last() const { return end - 1; }

    int first;
    int end;
};

struct Census {
    int Separators() const { return periods + commas; }

    int letters = 0;
    int digits = 0;
    int periods = 0;
    int commas = 0;
    int hyphens = 0;
};

class CPostLetters {
public:
    /// Every letter names a zone of the image.
    CPostLetters(const CImage& image, HCHK check, std::span<tagLETTER> letters)
        : image(image), check(check), letters(letters) {}

    int Count() const { return static_cast<int>(letters.size()); }
    tagLETTER& operator[](int index) const { return letters[index]; }
    /// 0 outside the page.
    WCHAR Code(int index) const { return index >= 0 && index < Count() ? letters[index].code : 0; }
    const CZone& ZoneOf(int index) const { return image.Zones()[letters[index].zone]; }

    /// The word from `first` on; empty at the end of the page.
    Word WordFrom(int first) const;
    Word WordAround(int index) const;
    Census CensusOf(Word word) const;
    /// The first full stop or comma of a word that has one.
    int SeparatorOf(Word word) const;

    /// The white between a letter and the next; negative when they overlap.
    int GapAfter(int index) const { return letters[index + 1].left - Right(letters[index]); }
    /// Whether a hyphen stands nearer to the letter than that is wide, as the pieces of a broken dash do.
    bool IsCloseToHyphen(int index) const;

    const CImage& image;
    const HCHK check;
    const std::span<tagLETTER> letters;
};

}  // namespace tav::postcheck
