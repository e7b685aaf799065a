// CVoteObj: one character box of an engine's result. It owns a run of the result's string: usually one code, several
// when the engine read several characters in one box.
#pragma once

#include <tav/letter.h>
#include <tav/vote_types.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>

/// The four code lists of an object. Entry k of a list belongs to the object's code k; 0 is none.
enum VoteList {
    VOTE_LIST_FIRST_ALTERNATIVE,  ///< the engine's own second and third choice
    VOTE_LIST_SECOND_ALTERNATIVE,
    VOTE_LIST_FIRST_RIVAL,  ///< what the other engines read; the alternatives of an object that the vote changed
    VOTE_LIST_SECOND_RIVAL,
    VOTE_LIST_COUNT
};

/// The plain values of an object: all but its code lists.
struct VoteObjFields {
    UINT left = 0;
    UINT top = 0;
    WORD width = 0;
    WORD height = 0;
    int16_t baseline = 0;  ///< the vertical measure: how far the baseline lies below the top
    UINT stringStart = 0;  ///< the run ends where that of the next object starts
    WORD zone = 0;
    BYTE confidence = 0;      ///< 0 is best, 64 and above suspicious; the vote makes it a level of agreement
    BYTE wordBreakLevel = 0;  ///< tagLETTER::extra; the vote stores how the engines agree on the break beside the box

    // The three attribute bytes.
    BYTE style = 0;  ///< TAV_STYLE_ bits
    BYTE pointSize = 0;
    BYTE weight = 0;

    BYTE marks = 0;          ///< VoteMark bits
    bool hardBreak = false;  ///< the letter had TAV_LETTER_WORD_END; not written back
    bool spareMark = false;  ///< for callers; joined objects keep it
    BYTE agents = 0;         ///< the bits of the agents that changed the object
    int8_t language = TAV_LETTER_NO_LANGUAGE;

    int8_t secondLanguage = 0;
    bool outsideFilter = false;  ///< written back as TAV_MARK_OUTSIDE_FILTER; the PDF merge marks suspect text with it
    bool engineHint = false;     ///< TAV_MARK_ENGINE_HINT
    bool dropCap = false;        ///< the initial mark, TAV_MARK_DROP_CAP
    bool filteredOut = false;    ///< the zone's character filter rejected one of the codes
    BYTE leader = 0;             ///< the kind of leader before the object, 0 to 3

    DWORD engineWord = 0;  ///< tagLETTER::info, or VOTE_NO_ENGINE_WORD
};

/// The engine word of the second and third engine's objects, once the confidence levels are set.
inline constexpr DWORD VOTE_NO_ENGINE_WORD = 0xFFFFFFFF;

/// A copy has no code lists; CopyObj() and a move keep them.
class TAV_API CVoteObj : public VoteObjFields {
public:
    CVoteObj() = default;
    CVoteObj(const CVRect& rect, int16_t baseline, const CVStrI& run, WORD zone, BYTE confidence, BYTE style,
             BYTE pointSize, BYTE weight, UINT marks);
    /// `marks` are added to those that the letter gives.
    CVoteObj(const tagLETTER& letter, UINT marks);

    CVoteObj(const CVoteObj& other) : VoteObjFields(other) {}
    CVoteObj& operator=(const CVoteObj& other);
    CVoteObj(CVoteObj&&) noexcept = default;
    CVoteObj& operator=(CVoteObj&&) noexcept = default;
    void CopyObj(const CVoteObj& source);
    /// Drops the code lists.
    void FreeObj() { lists_.reset(); }

    // ---- Geometry ----

    UINT Right() const { return left + width; }
    UINT Bottom() const { return top + height; }
    int BaselineY() const { return static_cast<int>(top) + baseline; }
    CVRect Rect() const { return {left, top, width, height}; }
    operator CVRect() const { return Rect(); }
    /// Throws VOTE_TYPEOVERFLOW for a width or height that does not fit 16 bits.
    void SetRect(const CVRect& rect);

    // ---- Text ----

    /// Only for an object inside a result, where another follows it; never for a copy.
    operator CVStrI() const { return {stringStart, this[1].stringStart - stringStart}; }
    void SetStrIndex(const CVStrI& run) { stringStart = run.start; }
    explicit operator CVoteObj*() { return this; }

    /// Empty when the object has no such list. A list may be shorter or longer than the object's run.
    std::u16string_view List(VoteList list) const { return lists_ ? (*lists_)[list] : std::u16string_view(); }
    void SetList(VoteList list, std::u16string_view codes);
    /// The entry for the object's code `position`, counted from 0; 0 when there is none.
    WCHAR ListEntry(VoteList list, UINT position) const {
        return position < List(list).size() ? List(list)[position] : WCHAR{};
    }
    /// Fills the list up with 0 as far as needed.
    void SetListEntry(VoteList list, UINT position, WCHAR code);

    // ---- Marks ----

    bool EndsWord() const { return marks & VOTE_MARK_WORD_END; }
    bool EndsLine() const { return marks & VOTE_MARK_LINE_END; }
    bool EndsWordOrLine() const { return marks & VOTE_MARK_BORDERS; }
    /// A line end inside a word.
    bool IsLineBreakHyphen() const { return EndsLine() && !EndsWord(); }
    bool IsSuspicious() const { return marks & VOTE_MARK_SUSPICIOUS; }
    bool InSuspectWord() const { return marks & VOTE_MARK_SUSPECT_WORD; }
    void SetMarks(UINT bits, bool on) { marks = static_cast<BYTE>(on ? marks | bits : marks & ~bits); }
    bool IsChangedByVote() const { return agents != 0; }
    bool HasLanguage() const { return language != TAV_LETTER_NO_LANGUAGE; }

    bool IsItalic() const { return style & TAV_STYLE_ITALIC; }
    bool IsBold() const { return style & TAV_STYLE_BOLD; }
    bool IsUnderlined() const { return style & TAV_STYLE_UNDERLINE; }
    /// Takes the style, point size and weight of another object.
    void CopyAttributes(const CVoteObj& source);

    // ---- Letters. "Set" reads from a letter and "Get" writes into one. ----

    /// Fills in all but the code, the alternatives, the blanks and the layout bits other than the leader.
    void GetLetter(tagLETTER& letter) const;

    /// The word-end and line-end marks of a letter that ends a line, else 0.
    static UINT SetBorderFlags(const tagLETTER& letter);
    static void GetBorderFlags(tagLETTER& letter, UINT marks);
    static UINT SetSureFlags(const tagLETTER& letter);
    static void GetSureFlags(tagLETTER& letter, UINT marks);
    static UINT SetLeaderFlags(const tagLETTER& letter);
    static void GetLeaderFlags(tagLETTER& letter, UINT leader);
    /// Returns the first language.
    static int SetLanguages(CVoteObj& object, const tagLETTER& letter);
    static void GetLanguages(tagLETTER& letter, const CVoteObj& object);

private:
    using Lists = std::array<std::u16string, VOTE_LIST_COUNT>;
    std::u16string& EditList(VoteList list);

    std::unique_ptr<Lists> lists_;  ///< null for most objects
};
