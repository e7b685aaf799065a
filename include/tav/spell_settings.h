/* The spell check that follows a recognition, and the upkeep of its user dictionary, as a client works with them.
 * <tav/recognition_spelling.h> describes the settings. */
#ifndef TAV_SPELL_SETTINGS_H
#define TAV_SPELL_SETTINGS_H

#include <tav/spell.h>

TAV_BEGIN_C

/* ---- Settings ---- */

/** The languages that have a dictionary; TAV_ERR_SPELL_NO_MORE follows the last. */
TAV_API tagTAVERR TavGetFirstSpellLanguage(tagLANGUAGES* language);
TAV_API tagTAVERR TavGetNextSpellLanguage(tagLANGUAGES* language);
/** LANG_ANY follows the recognition languages. */
TAV_API tagTAVERR TavSetSpellLanguage(tagLANGUAGES language);
TAV_API tagTAVERR TavGetSpellLanguage(tagLANGUAGES* language);

TAV_API tagTAVERR TavSetSpell(BOOL enable);
TAV_API tagTAVERR TavGetSpell(BOOL* enabled);
TAV_API tagTAVERR TavSetSpellCorrection(BOOL enable);
TAV_API tagTAVERR TavGetSpellCorrection(BOOL* enabled);
TAV_API tagTAVERR TavSetSuspectLevel(SUSPECTLEVEL level);
TAV_API tagTAVERR TavGetSuspectLevel(SUSPECTLEVEL* level);
/** The mark of uncertain characters in documents, as a byte of "Windows ANSI". */
TAV_API tagTAVERR TavSetSuspect(BYTE symbol);
TAV_API tagTAVERR TavGetSuspect(BYTE* symbol);

TAV_API tagTAVERR TavSetUserDictionary(const char* fileName, const char* defaultSection);
TAV_API tagTAVERR TavGetUserDictionary(char* fileName, size_t fileSize, char* defaultSection, size_t sectionSize);

/** A file with the words of a profession. */
TAV_API tagTAVERR TavSetVerticalDictionary(const char* fileName);
TAV_API tagTAVERR TavGetVerticalDictionary(char* fileName, int size);
/** The description is cut to fit, and terminated. */
TAV_API tagTAVERR TavGetVerticalDictionaryInfo(const char* fileName, tagLANGUAGES* language, char* description,
                                               int size);

/* ---- Single words, in Unicode ---- */

/** Checks a word in the zone's section of the user dictionary's file. TAV_ERR_ARGUMENT when the zone names none. */
TAV_API tagTAVERR TavCheckZoneString(HIMG image, int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict);
/** Checks a terminated word as the last recognition would have. The maintenance dictionary must be open. */
TAV_API tagTAVERR TavSpellZoneWord(HIMG image, WORD zone, const WCHAR* word, UINT unusedLength,
                                   tagCHECKWORDRETURNCODE* verdict);

/** SpellGetCorrWordNum. */
TAV_API tagTAVERR TavOcrSpellGetCorrWordNum(int* total, int* byAlternatives, int* byConfusions, int* byPatterns);

/* ---- The maintenance dictionary: a working copy of the file of TavSetUserDictionary, one for the process. While it is
 * closed the other functions give TAV_ERR_SPELL_NOT_READY; else they are those of <tav/userdict.h>. ---- */

/** TAV_ERR_GENERAL when it is open already. */
TAV_API tagTAVERR TavOpenMaintenanceUD(void);
/** Drops what has not been saved. */
TAV_API tagTAVERR TavCloseMaintenanceUD(void);
/** A null name saves nothing. */
TAV_API tagTAVERR TavSaveUD(const char* fileName);
TAV_API tagTAVERR TavGetUDState(BOOL* changed);

TAV_API tagTAVERR TavGetFirstSectionUD(char* section, size_t size);
TAV_API tagTAVERR TavGetNextSectionUD(char* section, size_t size);
TAV_API tagTAVERR TavDeleteSectionUD(const char* section);
TAV_API tagTAVERR TavSetSectionAttributesUD(const char* section, DWORD attributes);
TAV_API tagTAVERR TavGetSectionAttributesUD(const char* section, DWORD* attributes);

TAV_API tagTAVERR TavAddItemUD(const char* section, const WCHAR* word, WORD attribute);
TAV_API tagTAVERR TavDeleteItemUD(const char* section, const WCHAR* word, DWORD attribute);
TAV_API tagTAVERR TavGetFirstItemUD(const char* section, WCHAR* word, size_t size, DWORD* attribute);
TAV_API tagTAVERR TavGetNextItemUD(WCHAR* word, size_t size, DWORD* attribute);

/** In these three a replacement is not stored, and comes back empty. */
TAV_API tagTAVERR TavAddItemUDRep(const char* section, const WCHAR* word, DWORD attribute, const WCHAR* replacement);
TAV_API tagTAVERR TavGetFirstItemUDRep(const char* section, WCHAR* word, UINT size, DWORD* attribute,
                                       WCHAR* replacement, UINT replacementSize);
TAV_API tagTAVERR TavGetNextItemUDRep(WCHAR* word, UINT size, DWORD* attribute, WCHAR* replacement,
                                      UINT replacementSize);

TAV_API tagTAVERR TavSpellReplaceWord(const char* section, const WCHAR* word, WCHAR* replacement, int size,
                                      tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement);
TAV_API tagTAVERR TavSpellGetLastReplacement(const char* section, WCHAR* replacement, int size, BOOL* hasReplacement);

TAV_API tagTAVERR TavGetSectNum(int* count);
TAV_API tagTAVERR TavGetSect(int index, char* section, int size);
TAV_API tagTAVERR TavGetSectWordNum(int sectionIndex, int* count);
TAV_API tagTAVERR TavGetSectWord(int sectionIndex, int entryIndex, WCHAR* word, int wordSize, DWORD* attribute,
                                 WCHAR* replacement, int replacementSize);
TAV_API tagTAVERR TavGetSectLatestInsertPos(int sectionIndex, int* entryIndex);

TAV_END_C

#endif
