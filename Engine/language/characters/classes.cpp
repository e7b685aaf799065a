// Character classes, size classes and case conversion.
#include <tav/codepages.h>

#include "language/characters/character_table.h"

using namespace tav;

namespace {

// The output is set even for an unknown character, so a caller that ignores the result still gets
// a size class.
tagTAVERR GetSizeClass(CharIndex index, int* sizeClass) {
    if (index == kNoCharacter) {
        *sizeClass = CHR_BAND_X_HEIGHT;
        return TAV_ERR_CHR_UNKNOWN;
    }
    *sizeClass = Character(index).sizeClass;
    return TAV_OK;
}

// `fromClass` is the case to be left: conversion to upper case passes CHR_CLASS_LOWER. A digit or
// a letter already in the wanted case keeps its code and still gives TAV_OK. An alias is replaced
// by a table code only if it is converted.
tagTAVERR ChangeCaseOfCode(WCHAR* code, int fromClass) {
    const CharIndex index = ChrCodeToIndex(*code);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    if (IsOfClass(index, fromClass)) *code = Character(index).casePartner;
    return TAV_OK;
}

tagTAVERR ChangeCaseOfUnicode(WCHAR* unicode, int fromClass) {
    const CharIndex index = ChrUnicodeToIndex(*unicode);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    // The record holds the partner's internal code but not its Unicode value, hence the way
    // through the partner's index.
    if (IsOfClass(index, fromClass)) *unicode = UnicodeOf(Character(index).casePartnerIndex);
    return TAV_OK;
}

// Works in place, one 16-bit value for another, so the length never changes. It stops at the first
// unknown character: if that is the third, the first two stay converted and the rest is untouched.
tagTAVERR ChangeCaseOfText(WCHAR* text, int fromClass) {
    for (; *text; ++text) {
        if (const tagTAVERR error = ChangeCaseOfUnicode(text, fromClass)) return error;
    }
    return TAV_OK;
}

}  // namespace

// In these tests an unknown code reaches the zero record, which has no class bits, and so gives
// false. CHR_REJECTED is judged as the current rejected character.
BOOL ChrIsDigit(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_DIGIT); }
BOOL ChrIsUpper(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_UPPER); }
BOOL ChrIsLower(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_LOWER); }
BOOL ChrIsPunct(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_PUNCT); }
BOOL ChrIsMisc(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_MISC); }
BOOL ChrIsAlpha(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_ALPHA); }
BOOL ChrIsAlNum(WCHAR code) { return IsOfClass(ChrCodeToIndex(code), CHR_CLASS_ALNUM); }

// The same tests for Unicode values, where U+FFFD stands for the current rejected character.
BOOL ChrUIsDigit(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_DIGIT); }
BOOL ChrUIsUpper(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_UPPER); }
BOOL ChrUIsLower(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_LOWER); }
BOOL ChrUIsPunct(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_PUNCT); }
BOOL ChrUIsMisc(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_MISC); }
BOOL ChrUIsAlpha(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_ALPHA); }
BOOL ChrUIsAlNum(WCHAR unicode) { return IsOfClass(ChrUnicodeToIndex(unicode), CHR_CLASS_ALNUM); }

// Compares codes directly and needs no class bits from the table. Both the plain tab value and
// CHR_TAB are accepted.
BOOL ChrIsSpace(WCHAR code) {
    return code == CHR_BLANK || code == u'\t' || code == CHR_TAB || code == CHR_LINE_FEED || code == CHR_VERTICAL_TAB ||
           code == CHR_FORM_FEED || code == CHR_CARRIAGE_RETURN;
}

// Converted to an internal code first, so that one list of blanks serves both kinds of value.
BOOL ChrUIsSpace(WCHAR unicode) { return ChrIsSpace(U2I(unicode)); }

tagTAVERR ChrSizeAttrib(WCHAR code, int* sizeClass) { return GetSizeClass(ChrCodeToIndex(code), sizeClass); }
tagTAVERR ChrUSizeAttrib(WCHAR unicode, int* sizeClass) { return GetSizeClass(ChrUnicodeToIndex(unicode), sizeClass); }

tagTAVERR ChrConv2Upper(WCHAR* code) { return ChangeCaseOfCode(code, CHR_CLASS_LOWER); }
tagTAVERR ChrConv2Lower(WCHAR* code) { return ChangeCaseOfCode(code, CHR_CLASS_UPPER); }
tagTAVERR ChrUConv2Upper(WCHAR* unicode) { return ChangeCaseOfUnicode(unicode, CHR_CLASS_LOWER); }
tagTAVERR ChrUConv2Lower(WCHAR* unicode) { return ChangeCaseOfUnicode(unicode, CHR_CLASS_UPPER); }
tagTAVERR ChrUConv2UpperString(WCHAR* text) { return ChangeCaseOfText(text, CHR_CLASS_LOWER); }
tagTAVERR ChrUConv2LowerString(WCHAR* text) { return ChangeCaseOfText(text, CHR_CLASS_UPPER); }
