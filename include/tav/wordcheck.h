/* Word checking: dictionaries, the check handles that combine them, and the checks of words and recognised pages.
 *
 * SpellInit starts word checking and registers one dictionary for each language that a spell engine offers. Clients
 * add user dictionaries (<tav/userdict.h>) and extension dictionaries. Every dictionary lives until SpellQuit.
 *
 * Words are zero-terminated Unicode. Unless a function says otherwise, a null handle, or a call before the start, gives
 * TAV_ERR_SPELL_MEMORY, and anything that is not a live object of the right kind TAV_ERR_SPELL_HANDLE. Enumerations end
 * with TAV_ERR_SPELL_NO_MORE, and their `count` may be null. Call these functions from one thread at a time. */
#ifndef TAV_WORDCHECK_H
#define TAV_WORDCHECK_H

#include <tav/languages.h>
#include <tav/letter.h>
#include <tav/types.h>
#include <tav/zone.h>

TAV_BEGIN_C

/** A dictionary of any kind. */
typedef struct tagCHKDICT* HCHKDICT;
/** A check handle: an ordered list of dictionaries, which it does not own. */
typedef struct tagCHKHANDLE* HCHK;

struct _tagMDMD_Index;

/** The values of ChkDictDesc::kind. */
enum {
    CHK_DICT_LANGUAGE = 1,
    CHK_DICT_EXTENSION = 2, /**< The words of a profession. */
    CHK_DICT_USER = 3
};

enum { CHK_WORD_MAX = 64 /**< Longer words are not looked up. */ };

typedef struct ChkDictDesc {
    HCHKDICT handle;       /**< Null for a dictionary that a client has opened. */
    tagLANGUAGES language; /**< LANG_ANY when it belongs to no language; LANG_INDEPENDENT for a user dictionary. */
    char text[64];
    int32_t kind;
} ChkDictDesc;

/* ---- Dictionaries ---- */

/** Opens an extension dictionary file through the spell engine "QvDsDawg.dll". */
TAV_API tagTAVERR ChkLoadLangExtDict(const char* path, HCHKDICT* dictionary);

/** Frees the words of a dictionary; its handle stays valid. An installed one opens again at its next attachment. */
TAV_API tagTAVERR ChkReleaseDict(HCHKDICT dictionary);

TAV_API tagTAVERR ChkGetDictDesc(HCHKDICT dictionary, ChkDictDesc* description);

/** The language, maker, kind and profession of an installed dictionary as one number; 0 for other dictionaries. */
TAV_API tagTAVERR ChkGetDictID(HCHKDICT dictionary, DWORD* identifier);

/** Whether the language has a language or extension dictionary. */
TAV_API tagTAVERR ChkLangHasDict(int language, BOOL* hasDictionary);

/** Enumerates the language and extension dictionaries. */
TAV_API tagTAVERR ChkGetFirstLangDict(ChkDictDesc* description, int* count);
TAV_API tagTAVERR ChkGetNextLangDict(ChkDictDesc* description);

/** Enumerates the extension dictionaries. */
TAV_API tagTAVERR ChkGetFirstLangExtDict(ChkDictDesc* description, DWORD* identifier, int* count);
TAV_API tagTAVERR ChkGetNextLangExtDict(ChkDictDesc* description, DWORD* identifier);

/** Enumerates the languages that have a language dictionary, in ascending order; LANG_NONE follows the last. */
TAV_API tagTAVERR ChkGetFirstLang(tagLANGUAGES* language, int* count);
TAV_API tagTAVERR ChkGetNextLang(tagLANGUAGES* language);

/** The word graphs (<tav/dmd.h>) of the language's dictionary, or null. A dictionary has them from its first attachment
 *  until its release. */
TAV_API tagTAVERR ChkGetMDMD(int language, struct _tagMDMD_Index** container);

/* ---- Check handles. Attaching opens an installed dictionary; if that fails it is attached, but checks nothing. An
 * extension dictionary that the client loaded (ChkLoadLangExtDict) has nothing to open: its attachment answers
 * TAV_ERR_SPELL_UNSUPPORTED, and it is attached and checks words all the same. ---- */

/** Makes a handle with these dictionaries, which may be none. No handle is made when one cannot be attached or opened,
 *  so one with a loaded extension dictionary is made empty first, and the dictionary added with ChkAddDict. */
TAV_API tagTAVERR ChkAttachDicts(const HCHKDICT* dictionaries, int count, HCHK* handle);
/** Makes a handle with the dictionaries of another, or none when one of them cannot be attached or opened: a loaded
 *  extension dictionary among them gives TAV_ERR_SPELL_UNSUPPORTED. */
TAV_API tagTAVERR ChkAttachDictSet(HCHK source, HCHK* handle);
/** Replaces the dictionaries of a handle. A failure leaves those that were attached until then, a loaded extension
 *  dictionary among them. */
TAV_API tagTAVERR ChkReAttachDicts(HCHK handle, const HCHKDICT* dictionaries, int count);
TAV_API tagTAVERR ChkFreeCheckHandle(HCHK handle);

/** Attaches the language dictionaries of a language. This and the next give TAV_ERR_SPELL_HANDLE for a null handle. */
TAV_API tagTAVERR ChkAddLangDicts(HCHK handle, int language);
/** Does nothing when the dictionary is attached already. */
TAV_API tagTAVERR ChkAddDict(HCHK handle, HCHKDICT dictionary);
TAV_API tagTAVERR ChkRemoveDict(HCHK handle, HCHKDICT dictionary);

/** Enumerates the attached dictionaries in order. */
TAV_API tagTAVERR ChkGetFirstDict(HCHK handle, HCHKDICT* dictionary, int* count);
TAV_API tagTAVERR ChkGetNextDict(HCHK handle, HCHKDICT* dictionary);

/** Whether a language dictionary of the language is attached. For LANG_NONE and LANG_INDEPENDENT, whether an
 * independent one is: a user dictionary, or an extension dictionary without a language dictionary of its language. */
TAV_API tagTAVERR ChkInclLang(HCHK handle, int language, BOOL* included);

/* ---- Words. One longer than CHK_WORD_MAX, or with U+FFFD, is CW_NOT_FOUND at once. `dictionary` may be null. ---- */

/** Asks the attached dictionaries in order until one has the word. The verdict is the best one given, or CW_NOT_CHECKED
 *  without any, and `dictionary` the first that gave it. A user dictionary answers CW_REJECTED for a word it lacks. */
TAV_API tagTAVERR ChkWord(HCHK handle, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict, HCHKDICT* dictionary);

/** Asks only the dictionaries of one language; for LANG_NONE and LANG_INDEPENDENT only the independent ones. */
TAV_API tagTAVERR ChkLangWord(HCHK handle, int language, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict,
                              HCHKDICT* dictionary);

/** These two first take off both ends of the word the characters of `extra` (may be null) and, with `strip`, all that
 *  are neither letter nor digit. When nothing is left, the verdict is CW_FOUND, without a dictionary. */
TAV_API tagTAVERR ChkEngineWord(HCHK handle, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict, HCHKDICT* dictionary,
                                BOOL strip, const WCHAR* extra);
TAV_API tagTAVERR ChkEngineLangWord(HCHK handle, int language, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict,
                                    HCHKDICT* dictionary, BOOL strip, const WCHAR* extra);

/** Checks a word as its zone asks: in the zone's section of the user dictionaries, by its callback, and in the other
 *  dictionaries of `language` (LANG_ANY: all). What was used is noted in the zone's chk_control. Only the last of the
 *  three writes `dictionary`, so preset it. TAV_ERR_ZONE for a bad index. */
TAV_API tagTAVERR ChkZoneWord(HIMG image, int zone, HCHK handle, int language, const WCHAR* word,
                              tagCHECKWORDRETURNCODE* verdict, HCHKDICT* dictionary);

/** Enumerates the suggestions for a word, dictionary by dictionary and the most similar first. A word that is known is
 *  its own first suggestion. `size` is in characters; a suggestion is cut to fit with its terminator. */
TAV_API tagTAVERR ChkSuggestFirst(HCHK handle, const WCHAR* word, WCHAR* suggestion, int size);
TAV_API tagTAVERR ChkSuggestNext(HCHK handle, WCHAR* suggestion, int size);

/* ---- Recognised pages ---- */

/** Looks up each word of the image that is suspect or has no language. The letters of an accepted word, or of the
 *  accepted parts of a hyphenated one, lose TAV_DOUBT_SUSPECT_WORD and get the dictionary's language. While spell
 *  checking is switched off, it only clears that mark on all letters but the rejected ones. */
TAV_API tagTAVERR ChkText(HIMG image, HCHK handle);

/** Gives the letters the language that the recognition settings and their zones make most likely. */
TAV_API tagTAVERR ChkConsolidateLang(HIMG image);

/** Sets TAV_LETTER_WORD_END anew, from the blanks and line ends. A word goes on after a hyphen that ends a line. */
TAV_API void ChkMarkWordEnds(tagLETTER* letters, int count);

/** Turns each hyphen that ends a line, but not a word, into a soft hyphen. */
TAV_API void ChkMarkLineEndHyphens(tagLETTER* letters, int count);

TAV_END_C

#endif
