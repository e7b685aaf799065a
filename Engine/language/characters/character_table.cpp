/*
 * Holds one record per character and two directories that turn a 16-bit code or a Unicode value
 * into the index of its record. Building fills both directories first and then derives the records
 * from the constant rows; closing empties the directories but leaves the records. A failed look-up
 * yields kNoCharacter, which has a zero record of its own, so queries can chain look-up and record
 * access without a test. The exported functions at the end turn that index into -1, 0, false or
 * null for their callers.
 */
#include "language/characters/character_table.h"

#include <tav/codepages.h>

#include <array>
#include <atomic>

#include "language/characters/character_data.h"

namespace tav {
namespace {

/// Maps 16-bit values to indexes in one read. It starts as zeroed memory, so only the few stretches that hold
/// characters ever take room.
class Directory {
public:
    CharIndex Find(uint16_t value) const { return entries_[value] ^ kNoCharacter; }
    // XOR with the same constant undoes itself: index 5 is stored as 5 ^ kNoCharacter and read
    // back as 5, while setting kNoCharacter stores 0 again.
    void Set(uint16_t value, CharIndex index) { entries_[value] = index ^ kNoCharacter; }

private:
    std::array<CharIndex, 0x10000> entries_{};  // Stored so that zero reads as kNoCharacter.
};

struct Alias {
    WCHAR from;
    WCHAR to;
};

// Consulted only for codes that the table itself lacks. A target is not resolved a second time, so
// it has to be a code of the table and not another alias.
constexpr Alias kAliases[] = {
    {MakeCode(CHR_BASE_INVERTED_EXCLAMATION), CHR_INVERTED_EXCLAMATION},
    {MakeCode('!'), CHR_EXCLAMATION},
    {MakeCode(CHR_BASE_INVERTED_QUESTION), CHR_INVERTED_QUESTION},
    {MakeCode('?'), CHR_QUESTION},
    {MakeCode('%'), CHR_PERCENT},
    {MakeCode('/', CHR_ACCENT_RING), CHR_PERCENT},
    {MakeCode('='), CHR_EQUALS},
    {MakeCode('H', CHR_ACCENT_ACUTE), MakeCode(0x96, CHR_ACCENT_ACUTE)},                      // Ή
    {MakeCode('w', CHR_ACCENT_ACUTE), MakeCode(0xBF, CHR_ACCENT_ACUTE)},                      // ώ
    {MakeCode('u', CHR_ACCENT_DIALYTIKA_TONOS), MakeCode(0xBB, CHR_ACCENT_DIALYTIKA_TONOS)},  // ΰ
    {MakeCode('y', CHR_ACCENT_CARON), MakeCode(0xF2, CHR_ACCENT_CARON)},                      // ў
};

// The extra last record belongs to kNoCharacter. It stays zero because building fills only the
// first CHR_COUNT records and hands out a span that ends before it.
constinit std::array<CHRTABLE, CHR_COUNT + 1> table{};
constinit Directory byCode;
constinit Directory byUnicode;
constinit std::atomic<CharIndex> currentRejected{kNoCharacter};
constinit std::atomic<CharIndex> currentMissing{kNoCharacter};

// Needs `byUnicode` complete. The record starts from zero, so building again also clears the old
// page bytes and module mask.
CHRTABLE MakeRecord(const CharacterRow& row) {
    CHRTABLE record{};
    record.code = row.code;
    record.codes16[CHR_SET_UNICODE] = row.unicode;
    record.codes16[CHR_SET_WORDPERFECT] = row.wordPerfect;
    record.codes16[CHR_SET_HYPER] = row.hyper;
    record.codes16[CHR_SET_PELKA_WEXLOR] = row.pelkaWexlor;
    // A character with no other case becomes its own partner, so case conversion leaves it as it
    // is. `otherCase` must be the Unicode value of some row, since the index found is used
    // unchecked in the next statement.
    record.casePartnerIndex = byUnicode.Find(row.otherCase ? row.otherCase : row.unicode);
    // Read from the constant rows because the partner's record may not be filled yet.
    record.casePartner = kCharacterRows[record.casePartnerIndex].code;
    record.classBits = row.classBits;
    record.group = row.group;
    record.sizeClass = row.sizeClass;
    record.available = true;
    return record;
}

// Checks before narrowing to 16 bits; otherwise 65536 would turn into the valid index 0.
CharIndex CheckedIndex(int index) { return index >= 0 && index < CHR_COUNT ? index : kNoCharacter; }
int IndexOrMinusOne(CharIndex index) { return index == kNoCharacter ? -1 : index; }

}  // namespace

std::span<CHRTABLE, CHR_COUNT> BuildCharacterTable() {
    // A pass of its own, since a case partner may stand later in the rows than the character that
    // refers to it.
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        byCode.Set(kCharacterRows[index].code, index);
        byUnicode.Set(kCharacterRows[index].unicode, index);
    }
    for (CharIndex index = 0; index < CHR_COUNT; ++index) table[index] = MakeRecord(kCharacterRows[index]);
    SetCurrentRejected(ChrLookup(CHR_DEFAULT_REJECTED));
    SetCurrentMissing(ChrLookup(CHR_DEFAULT_MISSING));
    return std::span(table).first<CHR_COUNT>();
}

// Resets just the entries that building set, instead of writing through all 65536 of each
// directory. Pointers from ChrGetChrInfo still lead to the old records.
void CloseCharacterTable() {
    for (const CharacterRow& row : kCharacterRows) {
        byCode.Set(row.code, kNoCharacter);
        byUnicode.Set(row.unicode, kNoCharacter);
    }
    SetCurrentRejected(kNoCharacter);
    SetCurrentMissing(kNoCharacter);
}

// No range check here: the index must lie between 0 and kNoCharacter, both included.
const CHRTABLE& Character(CharIndex index) { return table[index]; }
char16_t UnicodeOf(CharIndex index) { return table[index].codes16[CHR_SET_UNICODE]; }
bool IsOfClass(CharIndex index, int classes) { return table[index].classBits & classes; }

WCHAR ChrNormaliseAlias(WCHAR code) {
    for (const Alias& alias : kAliases) {
        if (alias.from == code) return alias.to;
    }
    return code;
}

CharIndex ChrLookup(WCHAR code) {
    const CharIndex index = byCode.Find(code);
    return index != kNoCharacter ? index : byCode.Find(ChrNormaliseAlias(code));
}

CharIndex LookupUnicode(char16_t unicode) { return byUnicode.Find(unicode); }

// The result may still be kNoCharacter for CHR_REJECTED, as it is once the table is closed.
CharIndex ChrCodeToIndex(WCHAR code) { return code == CHR_REJECTED ? CurrentRejected() : ChrLookup(code); }

CharIndex ChrUnicodeToIndex(char16_t unicode) {
    return unicode == CHR_UNICODE_REJECTED ? CurrentRejected() : LookupUnicode(unicode);
}

// Relaxed order is enough, since each value stands alone and no other data is published through
// it.
CharIndex CurrentRejected() { return currentRejected.load(std::memory_order_relaxed); }
CharIndex CurrentMissing() { return currentMissing.load(std::memory_order_relaxed); }
void SetCurrentRejected(CharIndex index) { currentRejected.store(index, std::memory_order_relaxed); }
void SetCurrentMissing(CharIndex index) { currentMissing.store(index, std::memory_order_relaxed); }

}  // namespace tav

using namespace tav;

int ChrGetNumberOfCharacters() { return CHR_COUNT; }
BOOL ChrIsInternal(WCHAR code) { return ChrCodeToIndex(code) != kNoCharacter; }
int ChrConv2Index(WCHAR code) { return IndexOrMinusOne(ChrCodeToIndex(code)); }
int ChrConvUnicode2Index(WCHAR unicode) { return IndexOrMinusOne(ChrUnicodeToIndex(unicode)); }
// An index out of range reads the zero record and so gives 0.
WCHAR ChrConvFromIndex(int index) { return Character(CheckedIndex(index)).code; }
WCHAR ChrConvIndex2Unicode(int index) { return UnicodeOf(CheckedIndex(index)); }
// Points into the table itself, not to a copy.
const CHRTABLE* ChrGetChrInfo(int index) { return CheckedIndex(index) == kNoCharacter ? nullptr : &Character(index); }

tagTAVERR ChrIsChravailable(WCHAR code, BOOL* available) {
    *available = ChrIsAvailable(code);
    return ChrIsInternal(code) ? TAV_OK : TAV_ERR_CHR_UNKNOWN;
}

// An unknown code reads the zero record and so counts as not available; ChrIsChravailable tells
// the two cases apart by its result.
BOOL ChrIsAvailable(WCHAR code) { return Character(ChrCodeToIndex(code)).available; }

BOOL ChrIsAvailable4Rm(WCHAR code, int module) { return HasModule(Character(ChrCodeToIndex(code)).moduleMask, module); }
