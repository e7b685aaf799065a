/* Character-set handles. A handle holds one configuration of the character model: the enabled languages and
 * characters, and the export page in which text is handed out.
 *
 * Each HChr function has a Chr twin that works on the default handle, which recognition uses and whose export page
 * starts as "Windows ANSI". A handle has no lock. Sizes are in bytes. Sets of characters are zero-terminated strings of
 * internal codes; null stands for all characters, and a list that does not fit its output is cut. */
#ifndef TAV_CHARSET_H
#define TAV_CHARSET_H

#include <tav/codepages.h>
#include <tav/languages.h>

TAV_BEGIN_C

typedef struct HCHR HCHR;

/** A handle with English enabled and no export page. The three makers give null when memory is exhausted. */
TAV_API HCHR* HChrCreate(void);
TAV_API HCHR* HChrClone(const HCHR* source);
TAV_API HCHR* HChrCloneDefault(void);
/** Non-zero on success. */
TAV_API BOOL HChrFree(HCHR* handle);

/* ---- Enabled characters ---- */

/** The CHR_CLASS mask of the characters that may be enabled; CHR_CLASS_ALL at first. */
TAV_API tagTAVERR HChrSetEnachrs(HCHR* handle, int classes);
TAV_API tagTAVERR ChrSetEnachrs(int classes);

TAV_API tagTAVERR HChrGetEnachrs(const HCHR* handle, int* classes);
TAV_API tagTAVERR ChrGetEnachrs(int* classes);

/** Admits only these characters; null admits all again. Nothing is stored when a code is unknown. */
TAV_API tagTAVERR HChrSetSectionEnabled(HCHR* handle, const WCHAR* codes);
TAV_API tagTAVERR ChrSetSectionEnabled(const WCHAR* codes);

/** The "plus" characters: enabled whatever their class and language while the mask has CHR_CLASS_PLUS. */
TAV_API tagTAVERR HChrSetEnabledplus(HCHR* handle, const WCHAR* codes);
TAV_API tagTAVERR ChrSetEnabledplus(const WCHAR* codes);

TAV_API tagTAVERR HChrGetEnabledplus(const HCHR* handle, int size, WCHAR* codes);
TAV_API tagTAVERR ChrGetEnabledplus(int size, WCHAR* codes);

/** A character is enabled when the section admits it and it is either an admitted plus character, or of an
 *  admitted class and among the characters of the enabled languages. */
TAV_API tagTAVERR HChrIsChrenabled(HCHR* handle, WCHAR code, BOOL* enabled);
TAV_API tagTAVERR ChrIsChrenabled(WCHAR code, BOOL* enabled);

TAV_API BOOL HChrIsEnabled(HCHR* handle, WCHAR code);
TAV_API BOOL ChrIsEnabled(WCHAR code);

TAV_API BOOL HChrIsEnabledPredef16(HCHR* handle, WCHAR code16, int set);
TAV_API BOOL ChrIsEnabledPredef16(WCHAR code16, int set);

TAV_API BOOL HChrIsEnabledPredefBit8(HCHR* handle, BYTE byte, int page);
TAV_API BOOL ChrIsEnabledPredefBit8(BYTE byte, int page);

TAV_API tagTAVERR HChrGetNumberOfEnabled(HCHR* handle, WORD* count);
TAV_API tagTAVERR ChrGetNumberOfEnabled(WORD* count);

/** Whether the recognition module reads the character in an enabled language. */
TAV_API BOOL HChrIsEnabled4Rm(const HCHR* handle, WCHAR code, int module);
TAV_API BOOL ChrIsEnabled4Rm(WCHAR code, int module);

/** Makes the characters enabled now the zone character set `bit`, a mask of exactly one bit. */
TAV_API tagTAVERR HChrSetZoneCharset(HCHR* handle, uint32_t bit);
TAV_API tagTAVERR ChrSetZoneCharset(uint32_t bit);

/** The zone character sets that hold the character. */
TAV_API tagTAVERR HChrIsChrenabledInSet(const HCHR* handle, WCHAR code, uint32_t* bits);
TAV_API tagTAVERR ChrIsChrenabledInSet(WCHAR code, uint32_t* bits);

/* ---- Languages ---- */

TAV_API tagTAVERR HChrSetLanguages(HCHR* handle, const int32_t flags[LANG_COUNT]);
TAV_API tagTAVERR ChrSetLanguages(const int32_t flags[LANG_COUNT]);

TAV_API tagTAVERR HChrGetLanguages(const HCHR* handle, int32_t flags[LANG_COUNT]);
TAV_API tagTAVERR ChrGetLanguages(int32_t flags[LANG_COUNT]);

/** Further characters that count as those of the enabled languages. */
TAV_API tagTAVERR HChrSetLanguagesplus(HCHR* handle, const WCHAR* codes);
TAV_API tagTAVERR ChrSetLanguagesplus(const WCHAR* codes);

TAV_API tagTAVERR HChrGetLanguagesplus(const HCHR* handle, int size, WCHAR* codes);
TAV_API tagTAVERR ChrGetLanguagesplus(int size, WCHAR* codes);

/** The signs and letters that occur in amounts of money. */
TAV_API tagTAVERR HChrRecommendFinancialPlus(const HCHR* handle, int size, WCHAR* codes);
TAV_API tagTAVERR ChrRecommendFinancialPlus(int size, WCHAR* codes);

/** The module's language that covers the enabled characters best, or LANG_COUNT when none comes close. */
TAV_API tagTAVERR HChrRecommendLanguage(HCHR* handle, int module, tagLANGUAGES* language);
TAV_API tagTAVERR ChrRecommendLanguage(int module, tagLANGUAGES* language);

/** Replaces look-alike letters by those of the language's script that the enabled languages have. Unless `strict`
 *  is set, the accent may change to a similar one. */
TAV_API tagTAVERR HChrModify2LanguageLoose(const HCHR* handle, int language, int size, WCHAR* codes, BOOL strict);
TAV_API tagTAVERR ChrModify2LanguageLoose(int language, int size, WCHAR* codes, BOOL strict);

/** The same, not strict. */
TAV_API tagTAVERR HChrModify2Language(const HCHR* handle, int language, int size, WCHAR* codes);
TAV_API tagTAVERR ChrModify2Language(int language, int size, WCHAR* codes);

/* ---- Choosing the export page ---- */

/** Enumerates the pages, Windows pages first. TAV_ERR_CHR_NO_MORE_SETS follows the last. */
TAV_API tagTAVERR HChrGetfirstSet(HCHR* handle, int size, char* pageName, BOOL* multilingual);
TAV_API tagTAVERR ChrGetfirstSet(int size, char* pageName, BOOL* multilingual);

TAV_API tagTAVERR HChrGetnextSet(HCHR* handle, int size, char* pageName, BOOL* multilingual);
TAV_API tagTAVERR ChrGetnextSet(int size, char* pageName, BOOL* multilingual);

/** "WordPerfect Old" and "WordPerfect No" choose the variants of that set. A failure keeps the previous page. */
TAV_API tagTAVERR HChrSetExport(HCHR* handle, const char* pageName);
TAV_API tagTAVERR ChrSetExport(const char* pageName);

TAV_API tagTAVERR HChrSetExportI(HCHR* handle, int page);
TAV_API tagTAVERR ChrSetExportI(int page);

/** Describes the export page. Each output may be null. */
TAV_API tagTAVERR HChrGetInfo(const HCHR* handle, int nameSize, char* name, int descriptionSize, char* description,
                              BOOL* multilingual);
TAV_API tagTAVERR ChrGetInfo(int nameSize, char* name, int descriptionSize, char* description, BOOL* multilingual);

/** Lists the characters of the enabled languages and the plus characters that the export page lacks.
 *  TAV_ERR_CHR_OUTPUT when the list is cut. */
TAV_API tagTAVERR HChrCheckSet(const HCHR* handle, int size, WCHAR* codes);
TAV_API tagTAVERR ChrCheckSet(int size, WCHAR* codes);

/** The same for a CHR_CLASS mask. */
TAV_API tagTAVERR HChrCheckSetFiltered(const HCHR* handle, int classes, int size, WCHAR* codes);
TAV_API tagTAVERR ChrCheckSetFiltered(int classes, int size, WCHAR* codes);

/** The page of a kind (CHR_KIND_ANY, CHR_KIND_DOS or CHR_KIND_WINDOWS) that lacks the fewest letters of the enabled
 *  languages. The export page wins a tie, and stays as it is. */
TAV_API tagTAVERR HChrRecommend8bitCodePage(HCHR* handle, int kind, int size, char* pageName, BOOL* currentIsBest);
TAV_API tagTAVERR ChrRecommend8bitCodePage(int kind, int size, char* pageName, BOOL* currentIsBest);

/* ---- The rejected and the missing character ---- */

/** What is exported for CHR_REJECTED. Setting it, or selecting an export page, on any handle also makes it the current
 *  rejected character of the whole process. */
TAV_API tagTAVERR HChrSetRejected(HCHR* handle, WCHAR code);
TAV_API tagTAVERR ChrSetRejected(WCHAR code);

TAV_API tagTAVERR HChrGetRejected(const HCHR* handle, WCHAR* code);
TAV_API tagTAVERR ChrGetRejected(WCHAR* code);

/** Its code in the export page. */
TAV_API tagTAVERR HChrGetActRejected(const HCHR* handle, WCHAR* exportCode);
TAV_API tagTAVERR ChrGetActRejected(WCHAR* exportCode);

/** What is exported where the page has neither the character nor a similar one. It is shared in the same way. */
TAV_API tagTAVERR HChrSetMissing(HCHR* handle, WCHAR code);
TAV_API tagTAVERR ChrSetMissing(WCHAR code);

TAV_API tagTAVERR HChrGetMissing(const HCHR* handle, WCHAR* code);
TAV_API tagTAVERR ChrGetMissing(WCHAR* code);

TAV_API tagTAVERR HChrGetActMissing(const HCHR* handle, WCHAR* exportCode);
TAV_API tagTAVERR ChrGetActMissing(WCHAR* exportCode);

/* ---- Conversions to and from the export page ---- */

/** Writes one, two or four bytes, without a terminator. A failure leaves the missing character and the length 0. */
TAV_API tagTAVERR HChrConv2Export(const HCHR* handle, WCHAR code, int size, void* output, int* length);
TAV_API tagTAVERR ChrConv2Export(WCHAR code, int size, void* output, int* length);

/** Reads one byte, or one 16-bit value when the page is a 16-bit set. */
TAV_API tagTAVERR HChrConvFromExport(const HCHR* handle, const void* exportCode, WCHAR* code);
TAV_API tagTAVERR ChrConvFromExport(const void* exportCode, WCHAR* code);

/** The input ends with a zero of the width of an ASCII character. TAV_ERR_CHR_OUTPUT when no terminator fits. */
TAV_API tagTAVERR HChrConvExport2UnicodeString(const HCHR* handle, const void* input, int size, WCHAR* text);
TAV_API tagTAVERR ChrConvExport2UnicodeString(const void* input, int size, WCHAR* text);

/** `size` gives the room and receives the bytes written; the rest of the output is zero. */
TAV_API tagTAVERR HChrConvExportFromUnicodeString(const HCHR* handle, const WCHAR* text, int* size, void* output);
TAV_API tagTAVERR ChrConvExportFromUnicodeString(const WCHAR* text, int* size, void* output);

/** These two give TAV_ERR_CHR_OUTPUT unless the export page is an 8-bit page. */
TAV_API tagTAVERR HChrConv2bit8(const HCHR* handle, WCHAR code, BYTE* byte);
TAV_API tagTAVERR ChrConv2bit8(WCHAR code, BYTE* byte);

TAV_API tagTAVERR HChrConvFrombit8(const HCHR* handle, BYTE byte, WCHAR* code);
TAV_API tagTAVERR ChrConvFrombit8(BYTE byte, WCHAR* code);

/** A byte without a character gives U+FFFD. */
TAV_API tagTAVERR HChrConvBit8Unicode(const HCHR* handle, BYTE byte, WCHAR* unicode);
TAV_API tagTAVERR ChrConvBit8Unicode(BYTE byte, WCHAR* unicode);

TAV_API tagTAVERR HChrConvUnicodeBit8(const HCHR* handle, WCHAR unicode, BYTE* byte);
TAV_API tagTAVERR ChrConvUnicodeBit8(WCHAR unicode, BYTE* byte);

TAV_API tagTAVERR HChrConvBit8Hyper(const HCHR* handle, BYTE byte, WCHAR* hyper);
TAV_API tagTAVERR ChrConvBit8Hyper(BYTE byte, WCHAR* hyper);

TAV_API tagTAVERR HChrConvHyperBit8(const HCHR* handle, WCHAR hyper, BYTE* byte);
TAV_API tagTAVERR ChrConvHyperBit8(WCHAR hyper, BYTE* byte);

/* ---- Strings in an 8-bit export page ---- */

/** Compares without regard to case, in the order of ChrUCompString. */
TAV_API tagTAVERR HChr8CompIString(const HCHR* handle, const char* first, const char* second, int* order);
TAV_API tagTAVERR Chr8CompIString(const char* first, const char* second, int* order);

/** A letter whose other case the page lacks stays, and makes the result TAV_ERR_CHR_SUBSTITUTED. */
TAV_API tagTAVERR HChr8Conv2Lower(const HCHR* handle, char* text);
TAV_API tagTAVERR Chr8Conv2Lower(char* text);

TAV_API tagTAVERR HChr8Conv2Upper(const HCHR* handle, char* text);
TAV_API tagTAVERR Chr8Conv2Upper(char* text);

TAV_END_C

#endif
