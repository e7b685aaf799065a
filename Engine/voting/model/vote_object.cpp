/*
 * Converts between an engine's letter and the object that a result keeps, and manages the lists of
 * codes that an object may own. The constructor from a letter folds line end and doubts into one
 * byte of marks, and GetLetter with its helpers spreads the fields out again. The code itself is
 * not part of the object: it lies in the string of the result, and stringStart tells where. Lists
 * are created on the first edit, and only CopyObj carries them over to another object.
 */
#include <tav/letter.hpp>
#include <tav/vote_object.hpp>

// SetSureFlags takes the doubt bits over by masking, without translating them, so both sets of
// flags must use the same bits.
static_assert(UINT{VOTE_MARK_SUSPICIOUS} == TAV_DOUBT_SUSPICIOUS_LETTER &&
              UINT{VOTE_MARK_SUSPECT_WORD} == TAV_DOUBT_SUSPECT_WORD);

CVoteObj::CVoteObj(const CVRect& rect, int16_t baseline, const CVStrI& run, WORD zone, BYTE confidence, BYTE style,
                   BYTE pointSize, BYTE weight, UINT marks)
    : VoteObjFields{.baseline = baseline,
                    .stringStart = run.start,
                    .zone = zone,
                    .confidence = confidence,
                    .style = style,
                    .pointSize = pointSize,
                    .weight = weight,
                    .marks = static_cast<BYTE>(marks)} {
    SetRect(rect);
}

// The marks of the caller are added to those found in the letter itself. stringStart is not set
// here, since the place in the string is known only once the result has appended the code.
CVoteObj::CVoteObj(const tagLETTER& letter, UINT marks)
    : VoteObjFields{.left = letter.left,
                    .top = letter.top,
                    .width = letter.width,
                    .height = letter.height,
                    .baseline = letter.baseline,
                    .zone = letter.zone,
                    .confidence = static_cast<BYTE>(tav::Uncertainty(letter)),
                    .wordBreakLevel = letter.extra,
                    .style = letter.style,
                    .pointSize = letter.pointSize,
                    .weight = letter.weight,
                    .marks = static_cast<BYTE>(marks | SetBorderFlags(letter) | SetSureFlags(letter)),
                    .hardBreak = tav::EndsWord(letter),
                    .engineHint = (letter.marks & TAV_MARK_ENGINE_HINT) != 0,
                    .dropCap = (letter.marks & TAV_MARK_DROP_CAP) != 0,
                    .leader = static_cast<BYTE>(SetLeaderFlags(letter)),
                    .engineWord = letter.info} {
    SetLanguages(*this, letter);
}

// Takes over the fields but not the lists of `other`. Where the alternatives must survive, CopyObj
// is the one to call.
CVoteObj& CVoteObj::operator=(const CVoteObj& other) {
    if (this == &other) return *this;
    VoteObjFields::operator=(other);
    FreeObj();
    return *this;
}

void CVoteObj::CopyObj(const CVoteObj& source) {
    VoteObjFields::operator=(source);
    // The lists are duplicated, not shared, so editing the copy leaves the source alone.
    lists_ = source.lists_ ? std::make_unique<Lists>(*source.lists_) : nullptr;
}

void CVoteObj::SetRect(const CVRect& rect) {
    left = rect.left;
    top = rect.top;
    // The sizes are checked before they are narrowed to 16 bits: 65535 still fits, 65536 throws
    // instead of becoming 0.
    if (rect.Width() > UINT16_MAX || rect.Height() > UINT16_MAX) throw VOTE_TYPEOVERFLOW;
    width = static_cast<WORD>(rect.Width());
    height = static_cast<WORD>(rect.Height());
}

std::u16string& CVoteObj::EditList(VoteList list) {
    if (!lists_) lists_ = std::make_unique<Lists>();
    return (*lists_)[list];
}

void CVoteObj::SetList(VoteList list, std::u16string_view codes) { EditList(list) = codes; }

void CVoteObj::SetListEntry(VoteList list, UINT position, WCHAR code) {
    std::u16string& codes = EditList(list);
    // Positions that were skipped are filled with code 0, which readers take as no entry. Setting
    // position 2 in an empty list gives three entries, the first two of them 0.
    if (position >= codes.size()) codes.resize(position + 1);
    codes[position] = code;
}

void CVoteObj::CopyAttributes(const CVoteObj& source) {
    style = source.style;
    pointSize = source.pointSize;
    weight = source.weight;
}

void CVoteObj::GetLetter(tagLETTER& letter) const {
    tav::SetBox(letter, Rect());
    letter.baseline = baseline;
    letter.zone = zone;
    // This assignment replaces the whole doubt byte, so the suspect-word flag must be put in after
    // it. Likewise marks is cleared before its bits are set.
    letter.doubt = confidence;
    GetSureFlags(letter, marks);
    letter.extra = wordBreakLevel;
    letter.style = style;
    letter.pointSize = pointSize;
    letter.weight = weight;
    GetLeaderFlags(letter, leader);
    GetLanguages(letter, *this);
    letter.marks = 0;
    tav::SetBits(letter.marks, TAV_MARK_OUTSIDE_FILTER, outsideFilter);
    tav::SetBits(letter.marks, TAV_MARK_ENGINE_HINT | TAV_MARK_VOTED_HINT, engineHint);
    tav::SetBits(letter.marks, TAV_MARK_DROP_CAP, dropCap);
    letter.info = engineWord;
}

UINT CVoteObj::SetBorderFlags(const tagLETTER& letter) {
    if (!tav::EndsLine(letter)) return 0;
    // A soft hyphen at the line end always leaves the word open, a plain one only when it stands
    // against the text before it. So "exam-" gets just the line end, while a dash after a blank
    // ends the word as well.
    const bool breaksWord =
        letter.code == CHR_SOFT_HYPHEN || (letter.code == CHR_HYPHEN && !tav::HasSpaceBefore(letter));
    return breaksWord ? VOTE_MARK_LINE_END : VOTE_MARK_BORDERS;
}

void CVoteObj::GetBorderFlags(tagLETTER& letter, UINT marks) {
    // Only ever sets the bit. The end of a word has no flag here; it shows in the blanks before
    // the next letter.
    if (marks & VOTE_MARK_LINE_END) letter.layout |= TAV_LETTER_LINE_END;
}

UINT CVoteObj::SetSureFlags(const tagLETTER& letter) { return letter.doubt & VOTE_MARK_DOUBTS; }

void CVoteObj::GetSureFlags(tagLETTER& letter, UINT marks) {
    tav::SetBits(letter.doubt, TAV_DOUBT_SUSPECT_WORD, marks & VOTE_MARK_SUSPECT_WORD);
}

UINT CVoteObj::SetLeaderFlags(const tagLETTER& letter) { return tav::Leader(letter); }

void CVoteObj::GetLeaderFlags(tagLETTER& letter, UINT leader) { tav::SetLeader(letter, static_cast<int>(leader)); }

int CVoteObj::SetLanguages(CVoteObj& object, const tagLETTER& letter) {
    object.language = static_cast<int8_t>(letter.language);
    object.secondLanguage = static_cast<int8_t>(letter.secondLanguage);
    return object.language;
}

void CVoteObj::GetLanguages(tagLETTER& letter, const CVoteObj& object) {
    letter.language = object.language;
    letter.secondLanguage = object.secondLanguage;
}
