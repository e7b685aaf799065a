/* Spelling: checks and suggestions through an instance for one language, and the correction of recognised pages. Its
 * start and end are also those of word checking (<tav/wordcheck.h>). See docs/spelling.md.
 *
 * `word` is terminated Unicode; `codes` are internal codes, with a count; `bytes` are terminated and in the instance's
 * code page, which is "Windows Ansi" for a "Unicode" engine. Outputs may be null. A handle that names no instance gives
 * TAV_ERR_SPELL_HANDLE, and enumerations end with TAV_ERR_SPELL_NO_MORE. Call these from one thread at a time. */
#ifndef TAV_SPELL_H
#define TAV_SPELL_H

#include <tav/languages.h>
#include <tav/letter.h>
#include <tav/types.h>
#include <tav/zone.h>

TAV_BEGIN_C

/** An instance: an open language with a user dictionary and a personal word list of its own. */
typedef int16_t HSPELL;
enum { SPELL_NO_HANDLE = -1 };

/** How many letters SpellAll leaves marked. A letter is in doubt when its engine is unsure, spelling has changed it or
 *  the zone's filter lacks it. */
typedef enum SUSPECTLEVEL TAV_ENUM_BASE {
    SUSPECT_NONE = 0,
    SUSPECT_IN_REJECTED_WORDS = 1, /**< Only letters of rejected words; the words lose their own mark. */
    SUSPECT_IN_DOUBTED_WORDS = 2,  /**< Also the letters in doubt of accepted words that are in doubt. */
    SUSPECT_NORMAL = 3,            /**< Those words keep the engine's marks too. */
    SUSPECT_ALL = 4                /**< No letter loses its mark. */
} SUSPECTLEVEL;

/* ---- Start, end and settings. A name that fills the caller's buffer is not terminated. ---- */

TAV_API int SpellGetVer(void);

/** Resets the settings, lists the spell engines of the home folder, reads "tev.szo" and starts the pattern module.
 *  Needs ChrInit. It is no failure that there is no spell engine, or no such file. */
TAV_API tagTAVERR SpellInit(void);
/** Ends every instance and dictionary, and unloads the modules. */
TAV_API tagTAVERR SpellQuit(void);

/** Receives the progress of SpellAll. */
TAV_API tagTAVERR SpellSetCallback(LPCALLBACKFN progress);
/** The language of SpellAll and SpellCheckSectionWord: one that an engine offers, or LANG_NONE as at first. */
TAV_API tagTAVERR SpellSetLang(int language);
TAV_API tagTAVERR SpellGetLang(int* language);
/** Whether SpellAll checks words; at first it does not. */
TAV_API tagTAVERR SpellEnable(BOOL enable);
TAV_API tagTAVERR SpellIsEnabled(BOOL* enabled);
/** A SUSPECTLEVEL; with any other value the marks stay as the check has left them. */
TAV_API tagTAVERR SpellSetSusLevel(int level);
TAV_API tagTAVERR SpellGetSusLevel(int* level);

/** Names the user-dictionary file that each new instance loads, and the default section; null clears a name. */
TAV_API tagTAVERR SpellSetUD(const char* path, const char* section);
TAV_API tagTAVERR SpellGetUD(char* path, int pathSize, char* section, int sectionSize);

/** This name and the mode are only kept. The file must begin like a personal word list. */
TAV_API tagTAVERR SpellSetPDName(const char* path);
TAV_API tagTAVERR SpellGetPDName(char* path, int size);
TAV_API tagTAVERR SpellSetCloseMode(int mode);
TAV_API tagTAVERR SpellGetCloseMode(int* mode);

/** Does nothing. */
TAV_API tagTAVERR SpellGetLastRegexpErr(char* text, int size);

/* ---- Engines and instances ---- */

/** The language of each dictionary that the engines offer. The first of a language serves it. */
TAV_API tagTAVERR SpellGetFirstLang(int* language);
TAV_API tagTAVERR SpellGetNextLang(int* language);

/** The files that a language needs: its engine, then what that names. The engine's own answer ends the list. */
TAV_API tagTAVERR SpellGetFirstFileName(int language, char* name, int size);
TAV_API tagTAVERR SpellGetNextFileName(char* name, int size);

/** Opens an instance; for LANG_NONE one without an engine. */
TAV_API tagTAVERR SpellLangInit(int language, HSPELL* spell);
TAV_API tagTAVERR SpellLangClose(HSPELL spell);
/** The instance opened last; SPELL_NO_HANDLE after any was closed or failed to open. */
TAV_API tagTAVERR SpellGetHandle(HSPELL* spell);
TAV_API tagTAVERR SpellGetCodePage(HSPELL spell, char* pageName, int size);

/* ---- The user dictionary of an instance. Names, sizes and results are those of <tav/userdict.h>. ---- */

/** Takes the binary forms and lists of internal codes. A null or empty path gives an empty dictionary. */
TAV_API tagTAVERR SpellLoadUD(HSPELL spell, const char* path);
/** Writes the older binary form; without a path, to the file of SpellSetUD. */
TAV_API tagTAVERR SpellSaveUD(HSPELL spell, const char* path);
TAV_API tagTAVERR SpellCloseUD(HSPELL spell);
TAV_API tagTAVERR SpellGetUDState(HSPELL spell, BOOL* changed);

TAV_API tagTAVERR SpellCreateSect(HSPELL spell, const char* section);
TAV_API tagTAVERR SpellDeleteSection(HSPELL spell, const char* section);
TAV_API tagTAVERR SpellGetSectionIndex(HSPELL spell, const char* section, int* index);
TAV_API tagTAVERR SpellGetFirstSection(HSPELL spell, char* section, int size);
TAV_API tagTAVERR SpellGetNextSection(HSPELL spell, char* section, int size);
TAV_API tagTAVERR SpellSetSectionAttributes(HSPELL spell, const char* section, DWORD attributes);
TAV_API tagTAVERR SpellGetSectionAttributes(HSPELL spell, const char* section, DWORD* attributes);
TAV_API tagTAVERR SpellGetSectNum(HSPELL spell, int* count);
TAV_API tagTAVERR SpellGetSect(HSPELL spell, int index, char* section, int size);

/** `replacement` may be null. */
TAV_API tagTAVERR SpellAddWordUD(HSPELL spell, const char* section, const WCHAR* word, DWORD attribute,
                                 const WCHAR* replacement);
TAV_API tagTAVERR SpellDeleteWordUD(HSPELL spell, const char* section, const WCHAR* word, DWORD attribute);
TAV_API tagTAVERR SpellGetFirstWordUD(HSPELL spell, const char* section, WCHAR* word, int wordSize, DWORD* attribute,
                                      WCHAR* replacement, int replacementSize);
TAV_API tagTAVERR SpellGetNextWordUD(HSPELL spell, WCHAR* word, int wordSize, DWORD* attribute, WCHAR* replacement,
                                     int replacementSize);
TAV_API tagTAVERR SpellGetSectWordNum(HSPELL spell, int sectionIndex, int* count);
TAV_API tagTAVERR SpellGetSectWord(HSPELL spell, int sectionIndex, int entryIndex, WCHAR* word, int wordSize,
                                   DWORD* attribute, WCHAR* replacement, int replacementSize);
TAV_API tagTAVERR SpellGetSectLatestInsertPos(HSPELL spell, int sectionIndex, int* entryIndex);

TAV_API tagTAVERR SpellReplaceWord(HSPELL spell, const char* section, const WCHAR* word, WCHAR* replacement, int size,
                                   tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement);
TAV_API tagTAVERR SpellGetLastReplacement(HSPELL spell, const char* section, WCHAR* replacement, int size,
                                          BOOL* hasReplacement);

/* ---- The personal word list of an instance: sorted words in lower case. It is empty at first. ---- */

/** A null or empty path, and a failure, give an empty list. */
TAV_API tagTAVERR SpellLoadPD(HSPELL spell, const char* path);
TAV_API tagTAVERR SpellSavePD(HSPELL spell, const char* path);
TAV_API tagTAVERR SpellClosePD(HSPELL spell);
TAV_API tagTAVERR SpellGetPDState(HSPELL spell, BOOL* changed);

/** Adds 1 to 64 codes, without the punctuation at their ends. TAV_ERR_SPELL_DUPLICATE when the word is there. */
TAV_API tagTAVERR SpellAddWordToPD(HSPELL spell, const WCHAR* codes, int count);
TAV_API tagTAVERR SpellDeleteWordFromPD(HSPELL spell, const WCHAR* codes, int count);
/** `length` is the word's whole length and `size` in bytes. The codes are not terminated. */
TAV_API tagTAVERR SpellGetFirstFromPD(HSPELL spell, WCHAR* codes, UINT* length, UINT size);
TAV_API tagTAVERR SpellGetNextFromPD(HSPELL spell, WCHAR* codes, UINT* length, UINT size);

/* ---- Checks ---- */

/** These two ask the personal word list and the engine. The second calls a word of nothing but punctuation good, and
 *  one of 64 letters or with CHR_REJECTED bad. */
TAV_API tagTAVERR SpellCheckWord(HSPELL spell, const char* bytes, BOOL* good);
TAV_API tagTAVERR SpellInternalWord(HSPELL spell, const WCHAR* codes, int count, BOOL* good);

/** Asks the zone's section of the user dictionary, its callback and the engine, as far as its chk_control allows, and
 *  notes there which it has used. TAV_ERR_ZONE for a bad index. */
TAV_API tagTAVERR SpellZoneWord(HSPELL spell, HIMG image, int zone, const WCHAR* codes, int count,
                                tagCHECKWORDRETURNCODE* verdict);
/** Whether the zone has a callback that gives a verdict on "Test String". */
TAV_API tagTAVERR SpellZoneHasCB(HSPELL spell, HIMG image, int zone, BOOL* hasCallback);

/** Asks one section, then the engine. TAV_ERR_SPELL_SECTION when there are sections, but not this one. */
TAV_API tagTAVERR SpellSectionWord(HSPELL spell, const char* section, const WCHAR* codes, int count,
                                   tagCHECKWORDRETURNCODE* verdict);
/** The same for a word as it stands, with an instance of its own. */
TAV_API tagTAVERR SpellCheckSectionWord(const char* section, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict);

/* ---- Suggestions for the word checked last, the most similar first. A good word is its own first suggestion. ---- */

/** The buffer has 68 bytes. `found` is 0 after the last. */
TAV_API tagTAVERR SpellSuggFirst(HSPELL spell, char* bytes, BOOL* found);
TAV_API tagTAVERR SpellSuggNext(HSPELL spell, char* bytes, BOOL* found);
/** With the word's punctuation around it, and not terminated: the buffer has room for that and 67 codes. `length` is 0
 *  after the last. */
TAV_API tagTAVERR SpellSuggInternalFirst(HSPELL spell, WCHAR* codes, int16_t* length);
TAV_API tagTAVERR SpellSuggInternalNext(HSPELL spell, WCHAR* codes, int16_t* length);

/** The readings of up to 255 letters by their alternatives that the check of the first letter's zone accepts. The
 *  zone is one of the image last given to SpellZoneWord; before that, nothing is found. `bytes` has room for all. */
TAV_API tagTAVERR SpellGetFirstCorrWord(HSPELL spell, const tagLETTER* letters, int count, char* bytes, BOOL* found);
TAV_API tagTAVERR SpellGetNextCorrWord(HSPELL spell, const tagLETTER* letters, char* bytes, BOOL* found);

/* ---- Pages ---- */

/** Checks the words of the zones with ZONE_SPELL_CHECK, corrects those of the zones with ZONE_SPELL_CORRECT, and marks
 *  the letters by the suspicion level. OcrSetUpSpell prepares the zones. A cancel ends the check with TAV_OK. */
TAV_API tagTAVERR SpellAll(HIMG image);
/** The words that the last SpellAll has corrected, and those that it has seen. */
TAV_API tagTAVERR SpellGetCorrWordNum(int* total, int* byAlternatives, int* byConfusions, int* byPatterns);
TAV_API tagTAVERR SpellGetWordNum(int* count);
/** The words with TAV_DOUBT_SUSPECT_WORD; 0 while both spelling and Core's language analysis are off. */
TAV_API tagTAVERR SpellGetRejectWordNum(HIMG image, int* count);

TAV_END_C

#endif
