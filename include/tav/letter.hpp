// Named access to the box, the flags and the packed fields of a tagLETTER.
#pragma once

#include <tav/letter.h>
#include <tav/zone.h>

#include <cstddef>

static_assert(sizeof(tagLETTER) == 36);
static_assert(offsetof(tagLETTER, baseline) == 8 && offsetof(tagLETTER, spaces) == 10);
static_assert(offsetof(tagLETTER, code) == 12 && offsetof(tagLETTER, zone) == 18 && offsetof(tagLETTER, info) == 22);
static_assert(offsetof(tagLETTER, weight) == 26 && offsetof(tagLETTER, doubt) == 28);
static_assert(offsetof(tagLETTER, layout) == 31 && offsetof(tagLETTER, language) == 32);

namespace tav {

// ---- Geometry ----

constexpr int Right(const tagLETTER& letter) { return letter.left + letter.width; }
constexpr int Bottom(const tagLETTER& letter) { return letter.top + letter.height; }
constexpr int BaselineY(const tagLETTER& letter) { return letter.top + letter.baseline; }
constexpr RECT Box(const tagLETTER& letter) { return {letter.left, letter.top, Right(letter), Bottom(letter)}; }

constexpr void SetBox(tagLETTER& letter, const RECT& box) {
    letter.left = static_cast<WORD>(box.left);
    letter.top = static_cast<WORD>(box.top);
    letter.width = static_cast<WORD>(box.right - box.left);
    letter.height = static_cast<WORD>(box.bottom - box.top);
}

// ---- Flags ----

/// Sets or clears bits of one of the flag bytes: `SetBits(letter.layout, TAV_LETTER_LINE_END, true)`.
constexpr void SetBits(BYTE& flags, unsigned bits, bool on) {
    flags = static_cast<BYTE>(on ? flags | bits : flags & ~bits);
}

constexpr bool HasSpaceBefore(const tagLETTER& letter) { return letter.spaces != 0; }
constexpr bool IsRejected(const tagLETTER& letter) { return letter.code == CHR_REJECTED; }

constexpr bool EndsWord(const tagLETTER& letter) { return letter.layout & TAV_LETTER_WORD_END; }
constexpr bool EndsLine(const tagLETTER& letter) { return letter.layout & TAV_LETTER_LINE_END; }
constexpr bool EndsParagraph(const tagLETTER& letter) { return letter.layout & TAV_LETTER_PARAGRAPH_END; }
constexpr bool EndsCell(const tagLETTER& letter) { return letter.layout & TAV_LETTER_CELL_END; }
constexpr bool EndsZone(const tagLETTER& letter) { return letter.layout & TAV_LETTER_ZONE_END; }
constexpr bool EndsPage(const tagLETTER& letter) { return letter.layout & TAV_LETTER_PAGE_END; }

constexpr int Leader(const tagLETTER& letter) { return letter.layout >> TAV_LETTER_LEADER_SHIFT; }
constexpr void SetLeader(tagLETTER& letter, int leader) {
    letter.layout = static_cast<BYTE>((letter.layout & ~TAV_LETTER_LEADER_MASK) | leader << TAV_LETTER_LEADER_SHIFT);
}

constexpr bool IsBold(const tagLETTER& letter) { return letter.style & TAV_STYLE_BOLD; }
constexpr bool IsItalic(const tagLETTER& letter) { return letter.style & TAV_STYLE_ITALIC; }
constexpr bool IsUnderlined(const tagLETTER& letter) { return letter.style & TAV_STYLE_UNDERLINE; }
constexpr bool IsSubscript(const tagLETTER& letter) { return letter.style & TAV_STYLE_SUBSCRIPT; }
constexpr bool IsSuperscript(const tagLETTER& letter) { return letter.style & TAV_STYLE_SUPERSCRIPT; }

constexpr bool IsOutsideFilter(const tagLETTER& letter) { return letter.marks & TAV_MARK_OUTSIDE_FILTER; }
constexpr bool IsChangedByVote(const tagLETTER& letter) { return letter.marks & TAV_MARK_CHANGED_BY_VOTE; }

/// 0 to 127; higher is worse.
constexpr int Uncertainty(const tagLETTER& letter) { return letter.doubt & TAV_DOUBT_UNCERTAINTY_MASK; }
constexpr void SetUncertainty(tagLETTER& letter, int uncertainty) {
    letter.doubt =
        static_cast<BYTE>((letter.doubt & TAV_DOUBT_SUSPECT_WORD) | (uncertainty & TAV_DOUBT_UNCERTAINTY_MASK));
}
constexpr bool IsSuspicious(const tagLETTER& letter) { return letter.doubt & TAV_DOUBT_SUSPICIOUS_LETTER; }
constexpr bool InSuspectWord(const tagLETTER& letter) { return letter.doubt & TAV_DOUBT_SUSPECT_WORD; }

// ---- The info word ----

/// A field of tagLETTER::info. It works on the bare word, which the vote carries around without its letter.
struct InfoField {
    int shift;
    DWORD max;

    constexpr int Get(DWORD info) const { return static_cast<int>(info >> shift & max); }
    [[nodiscard]] constexpr DWORD With(DWORD info, int value) const {
        return (info & ~(max << shift)) | (static_cast<DWORD>(value) & max) << shift;
    }
};

inline constexpr InfoField kInfoFillingMethod{TAV_INFO_FILLING_METHOD_SHIFT, TAV_INFO_FILLING_METHOD_MAX};
inline constexpr InfoField kInfoLanguage{TAV_INFO_LANGUAGE_SHIFT, TAV_INFO_LANGUAGE_MAX};  ///< holds language + 1
inline constexpr InfoField kInfoEngine{TAV_INFO_ENGINE_SHIFT, TAV_INFO_ENGINE_MAX};
inline constexpr InfoField kInfoRowLine{TAV_INFO_ROW_LINE_SHIFT, TAV_INFO_ROW_LINE_MAX};

constexpr tagFILLINGMETHOD FillingMethod(const tagLETTER& letter) {
    return static_cast<tagFILLINGMETHOD>(kInfoFillingMethod.Get(letter.info));
}
constexpr void SetFillingMethod(tagLETTER& letter, tagFILLINGMETHOD method) {
    letter.info = kInfoFillingMethod.With(letter.info, method);
}

constexpr tagRECOGNITIONMODULE Engine(const tagLETTER& letter) {
    return static_cast<tagRECOGNITIONMODULE>(kInfoEngine.Get(letter.info));
}
/// The numbers of plug-ins do not fit the field and are stored as RM_NONE.
constexpr void SetEngine(tagLETTER& letter, tagRECOGNITIONMODULE engine) {
    letter.info = kInfoEngine.With(letter.info, engine > RM_NONE ? RM_NONE : engine);
}

/// The language stamped into the info word, or -1. The full value is tagLETTER::language.
constexpr int StampedLanguage(const tagLETTER& letter) { return kInfoLanguage.Get(letter.info) - 1; }
/// Languages that do not fit the field are stored as none.
constexpr void StampLanguage(tagLETTER& letter, int language) {
    const bool fits = language >= 0 && language < TAV_INFO_LANGUAGE_MAX;
    letter.info = kInfoLanguage.With(letter.info, fits ? language + 1 : 0);
}

constexpr int RowLine(const tagLETTER& letter) { return kInfoRowLine.Get(letter.info); }
constexpr void SetRowLine(tagLETTER& letter, int line) { letter.info = kInfoRowLine.With(letter.info, line); }

}  // namespace tav
