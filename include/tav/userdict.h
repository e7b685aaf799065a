/* User dictionaries: named sections of words and patterns, kept in a file. They are attached to check handles like all
 * dictionaries (<tav/wordcheck.h>), whose rules for handles hold here too.
 *
 * A null or empty section name stands for the default section: the one that SpellSetUD names, else the first, else
 * "[Default]". An unknown name or index, or a name longer than TAV_SECTION_NAME_MAX, gives TAV_ERR_SPELL_SECTION.
 * Sizes are in bytes unless a function says otherwise, and an output that is cut is not terminated. Outputs may be
 * null. docs/dictionaries.md describes the files and the patterns. */
#ifndef TAV_USERDICT_H
#define TAV_USERDICT_H

#include <tav/files.h>
#include <tav/wordcheck.h>

TAV_BEGIN_C

/** In the attribute of an entry, whose other bits are the client's own. */
enum { CHK_UD_PATTERN = 1 /**< The entry is a regular expression. */ };

/** The types of ChkSaveUD. A list holds one section, without attributes and replacements. */
enum { CHK_SAVE_BINARY = 0, CHK_SAVE_8BIT_LIST = 1, CHK_SAVE_UNICODE_LIST = 2, CHK_SAVE_AS_LOADED = 3 };

/* ---- Files. `pageName` is the code page of an 8-bit list; null is "Windows ANSI". ---- */

/** Loads a file of any form. A null or empty path, or an empty file, gives an empty dictionary. */
TAV_API tagTAVERR ChkLoadUserDict(const char* path, HCHKDICT* dictionary, const char* pageName);
/** Without a path, saves to the file that SpellSetUD names. */
TAV_API tagTAVERR ChkSaveUD(HCHKDICT dictionary, const char* path, int type, const char* pageName);
TAV_API tagTAVERR ChkIsUDChanged(HCHKDICT dictionary, BOOL* changed);
/** The path of the last load or save. */
TAV_API tagTAVERR ChkGetUDName(HCHKDICT dictionary, char* path, int size);

/* ---- Sections ---- */

/** Appends a section, even when one has the name already. A name then means the first of them. */
TAV_API tagTAVERR ChkCreateUDSection(HCHKDICT dictionary, const char* section);
TAV_API tagTAVERR ChkDeleteUDSection(HCHKDICT dictionary, const char* section);

TAV_API tagTAVERR ChkGetFirstUDSection(HCHKDICT dictionary, char* section, int size, int* count);
TAV_API tagTAVERR ChkGetNextUDSection(HCHKDICT dictionary, char* section, int size);

TAV_API tagTAVERR ChkGetSectNum(HCHKDICT dictionary, int* count);
TAV_API tagTAVERR ChkGetSect(HCHKDICT dictionary, int index, char* section, int size);
/** -1, with success, for an unknown name. */
TAV_API tagTAVERR ChkGetSectionIndex(HCHKDICT dictionary, const char* section, int* index);

/** The attributes of a section are saved with it and mean nothing to the library. */
TAV_API tagTAVERR ChkGetSectionAttributes(HCHKDICT dictionary, const char* section, DWORD* attributes);
TAV_API tagTAVERR ChkSetSectionAttributes(HCHKDICT dictionary, const char* section, DWORD attributes);

/* ---- Entries: the words in sorted order, then the patterns in the order of their addition ---- */

/** Makes the section when it is missing. TAV_ERR_SPELL_DUPLICATE when the entry is there, TAV_ERR_SPELL_PATTERN for a
 *  malformed pattern, TAV_ERR_SPELL_WORD for an entry that a file could not hold. */
TAV_API tagTAVERR ChkAddUDWord(HCHKDICT dictionary, const char* section, const WCHAR* word, DWORD attribute);
/** TAV_ERR_SPELL_WORD when there is no such entry. The last entry takes its section with it, and that success is
 *  reported as TAV_ERR_SPELL_NO_MORE. */
TAV_API tagTAVERR ChkDeleteUDWord(HCHKDICT dictionary, const char* section, const WCHAR* word, DWORD attribute);

TAV_API tagTAVERR ChkGetFirstUDWord(HCHKDICT dictionary, const char* section, WCHAR* word, int size, DWORD* attribute,
                                    int* count);
TAV_API tagTAVERR ChkGetNextUDWord(HCHKDICT dictionary, WCHAR* word, int size, DWORD* attribute);

TAV_API tagTAVERR ChkGetSectWordNum(HCHKDICT dictionary, int sectionIndex, int* count);
TAV_API tagTAVERR ChkGetSectWord(HCHKDICT dictionary, int sectionIndex, int entryIndex, WCHAR* word, int wordSize,
                                 DWORD* attribute, WCHAR* replacement, int replacementSize);
/** The index at which the last addition put its entry, or -1. */
TAV_API tagTAVERR ChkGetSectLatestInsertPos(HCHKDICT dictionary, int sectionIndex, int* entryIndex);

/* ---- Replacements. `size` is in characters. ---- */

/** Looks a word up without regard to case: CW_FOUND_EXACTLY for a word, CW_FOUND for a pattern, else CW_REJECTED. Gives
 *  the replacement of the entry that matched. */
TAV_API tagTAVERR ChkReplaceWord(HCHKDICT dictionary, const char* section, const WCHAR* word, WCHAR* replacement,
                                 int size, tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement);
/** The replacement for the section's last look-up. When that found nothing, `hasReplacement` is left as it is. */
TAV_API tagTAVERR ChkGetLastReplacement(HCHKDICT dictionary, const char* section, WCHAR* replacement, int size,
                                        BOOL* hasReplacement);

/* ---- The buffered reader with which dictionary files are parsed ---- */

typedef struct tagCHKREADER* HCHKREADER;

/** Makes a reader for an open file, from its position to its end. The file stays the caller's. */
TAV_API tagTAVERR ChkCreateFileReader(HTAVFILE file, HCHKREADER* reader);
/** TAV_ERR_SPELL_NO_MORE when fewer than `size` bytes are left; those are delivered all the same. */
TAV_API tagTAVERR ChkReaderRead(HCHKREADER reader, UINT size, void* destination, UINT* delivered);
/** Deletes a reader; null is accepted. */
TAV_API tagTAVERR ReleaseObject(HCHKREADER reader);

TAV_END_C

#endif
