/* The recognition manager's spell check: its settings, and its way to <tav/wordcheck.h> and <tav/spell.h>. A getter of
 * a setting answers TAV_ERR_POINTER to a null output. */
#ifndef TAV_RECOGNITION_SPELLING_H
#define TAV_RECOGNITION_SPELLING_H

#include <tav/spell.h>
#include <tav/wordcheck.h>

TAV_BEGIN_C

/* ---- These work whether or not spelling has started ---- */

/** Gives the zones their ZONE_SPELL_ bits and character sets, and the check handle its dictionaries. A null handle is
 *  the manager's own. */
TAV_API tagTAVERR OcrSetUpSpell(HIMG image, HCHK check);
/** The manager's check handle; null until the first set-up. */
TAV_API tagTAVERR OcrSetHCHK(HCHK check);
TAV_API tagTAVERR OcrGetActualHCHK(HCHK* check);

/** Core's language analysis. */
TAV_API tagTAVERR OcrSetLA(int value);
TAV_API tagTAVERR OcrGetLA(int* value);
/** What a set-up makes of OcrSetLA and of OcrSetLC: 0 follows the spelling switches, 1 is on, others are off. */
TAV_API tagTAVERR OcrSetLA2(int value);
TAV_API tagTAVERR OcrGetLA2(int* value);
TAV_API tagTAVERR OcrSetLC2(int value);
TAV_API tagTAVERR OcrGetLC2(int* value);

/** The mark of uncertain characters in documents, as a byte of "Windows ANSI". */
TAV_API tagTAVERR OcrSetSuspectChar(BYTE symbol);
TAV_API tagTAVERR OcrGetSuspectChar(BYTE* symbol);
/** Of the last page. */
TAV_API tagTAVERR OcrGetRejectWordNum(int* count);

/** An extension dictionary, opened at the next set-up. Names are cut to 511 characters; null is none. */
TAV_API tagTAVERR OcrSetVerticalDictionary(const char* fileName);
TAV_API tagTAVERR OcrGetVerticalDictionary(char* fileName, int size);

/* ---- All that follow give TAV_ERR_NOT_AVAILABLE unless spelling has started ---- */

/** The set-up without an image. */
TAV_API tagTAVERR OcrSpellSetupHCHK(HCHK unused);

/** Each language that has a language dictionary, once. */
TAV_API tagTAVERR OcrGetFirstSpLang(tagLANGUAGES* language);
TAV_API tagTAVERR OcrGetNextSpLang(tagLANGUAGES* language);
TAV_API tagTAVERR OcrSetSpLang(int language);
TAV_API tagTAVERR OcrGetSpLang(tagLANGUAGES* language);

TAV_API tagTAVERR OcrSetSpell(BOOL enable);
TAV_API tagTAVERR OcrGetSpell(BOOL* enabled);
TAV_API tagTAVERR OcrSetCorrection(BOOL enable);
TAV_API tagTAVERR OcrGetCorrection(BOOL* enabled);
/** SpellEnable. */
TAV_API tagTAVERR OcrSetLC(BOOL enable);
TAV_API tagTAVERR OcrGetLC(BOOL* enabled);
/** A SUSPECTLEVEL. */
TAV_API tagTAVERR OcrSetSuspect(int level);
TAV_API tagTAVERR OcrGetSuspect(int* level);

/** The file is loaded at the next set-up; null is none. The getter's buffers may be null. */
TAV_API tagTAVERR OcrSetUserDictionary(const char* fileName, const char* section);
TAV_API tagTAVERR OcrGetUserDictionary(char* fileName, int fileSize, char* section, int sectionSize);

/* ---- Words in Unicode, through the manager's check handle ---- */

TAV_API tagTAVERR OcrSpCheckWord(const WCHAR* word, BOOL* good);
/** `size` is in characters. */
TAV_API tagTAVERR OcrGetSpFirstSuggWord(const WCHAR* word, WCHAR* suggestion, int size);
TAV_API tagTAVERR OcrGetSpNextSuggWord(WCHAR* suggestion, int size);

/** ChkZoneWord. */
TAV_API tagTAVERR OcrSpellZoneWord(HCHK check, HIMG image, int zone, int language, const WCHAR* word, UINT unusedLength,
                                   tagCHECKWORDRETURNCODE* verdict, HCHKDICT* dictionary);

/* ---- The functions of <tav/spell.h> under the manager's names ---- */

TAV_API tagTAVERR OcrInitSpLang(int language, HSPELL* spell);
TAV_API tagTAVERR OcrCloseSpLang(HSPELL spell);
TAV_API tagTAVERR OcrSetCloseSpMode(int mode);
TAV_API tagTAVERR OcrGetCloseSpMode(int* mode);

TAV_API tagTAVERR OcrSpCheckInternalWord(const WCHAR* codes, int count, BOOL* good, HSPELL spell);
TAV_API tagTAVERR OcrGetSpFirstSuggInternalWord(WCHAR* codes, int16_t* length, HSPELL spell);
TAV_API tagTAVERR OcrGetSpNextSuggInternalWord(WCHAR* codes, int16_t* length, HSPELL spell);

TAV_API tagTAVERR OcrSpellSectionWord(HSPELL spell, const char* section, const WCHAR* codes, int count,
                                      tagCHECKWORDRETURNCODE* verdict);
/** After a set-up. */
TAV_API tagTAVERR OcrSpellCheckSectionWord(const char* section, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict);
TAV_API tagTAVERR OcrSpellGetCorrWordNum(int* total, int* byAlternatives, int* byConfusions, int* byPatterns);

TAV_API tagTAVERR OcrSpellReplaceWord(HSPELL spell, const char* section, const WCHAR* word, WCHAR* replacement,
                                      int size, tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement);
TAV_API tagTAVERR OcrSpellGetLastReplacement(HSPELL spell, const char* section, WCHAR* replacement, int size,
                                             BOOL* hasReplacement);
TAV_API tagTAVERR OcrSpellCreateSect(HSPELL spell, const char* section);
TAV_API tagTAVERR OcrSpellGetSectionIndex(HSPELL spell, const char* section, int* index);
TAV_API tagTAVERR OcrSpellGetSectNum(HSPELL spell, int* count);
TAV_API tagTAVERR OcrSpellGetSect(HSPELL spell, int index, char* section, int size);
TAV_API tagTAVERR OcrSpellGetSectWordNum(HSPELL spell, int sectionIndex, int* count);
TAV_API tagTAVERR OcrSpellGetSectWord(HSPELL spell, int sectionIndex, int entryIndex, WCHAR* word, int wordSize,
                                      DWORD* attribute, WCHAR* replacement, int replacementSize);
TAV_API tagTAVERR OcrSpellGetSectLatestInsertPos(HSPELL spell, int sectionIndex, int* entryIndex);

TAV_END_C

#endif
