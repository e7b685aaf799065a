/* Which characters are recognised, and how they are exchanged with the client. Functions whose names end in "I" take
 * internal codes (<tav/charcode.h>), their twins Unicode. Sizes are in bytes. <tav/charset.h> has the details. */
#ifndef TAV_LANGUAGE_SETTINGS_H
#define TAV_LANGUAGE_SETTINGS_H

#include <tav/languages.h>
#include <tav/zone.h>

TAV_BEGIN_C

/* ---- Languages and filters. A null array or Unicode text gives TAV_ERR_ARGUMENT. ---- */

/** 1 selects the language of its index. */
typedef int32_t LANG_ENA;

TAV_API tagTAVERR TavSetLanguages(const LANG_ENA flags[LANG_COUNT]);
TAV_API tagTAVERR TavGetLanguages(LANG_ENA flags[LANG_COUNT]);
/** The languages that can be selected. */
TAV_API tagTAVERR TavGetOcrLanguagesCapa(LANG_ENA flags[LANG_COUNT]);

/** Characters that are recognised besides those of the languages. */
TAV_API tagTAVERR TavSetLanguagesPlus(const WCHAR* text);
TAV_API tagTAVERR TavGetLanguagesPlus(WCHAR* text, size_t size);
TAV_API tagTAVERR TavSetLanguagesPlusI(const WCHAR* codes);
TAV_API tagTAVERR TavGetLanguagesPlusI(WCHAR* codes, size_t size);

/** The filter of zones that have none. FILTER_DEFAULT changes nothing. */
TAV_API tagTAVERR TavSetDefaultFilter(tagCHR_FILTER filter);
TAV_API tagTAVERR TavGetDefaultFilter(tagCHR_FILTER* filter);

/** The characters of FILTER_PLUS. */
TAV_API tagTAVERR TavSetFilterPlus(const WCHAR* text);
TAV_API tagTAVERR TavGetFilterPlus(WCHAR* text, size_t size);
TAV_API tagTAVERR TavSetNumbersPlusI(const WCHAR* codes);
TAV_API tagTAVERR TavGetNumbersPlusI(WCHAR* codes, size_t size);

/** Whether the languages and the default filter admit the character. */
TAV_API tagTAVERR TavIsChrEnabled(WCHAR unicode, BOOL* enabled);
TAV_API tagTAVERR TavIsChrEnabledI(WCHAR code, BOOL* enabled);

/* ---- What stands for a character that could not be read, and for one that the code page lacks ---- */

TAV_API tagTAVERR TavSetRejectionSymbol(WCHAR unicode);
TAV_API tagTAVERR TavGetRejectionSymbol(WCHAR* unicode);
TAV_API tagTAVERR TavSetRejectionSymbolI(WCHAR code);
TAV_API tagTAVERR TavGetRejectionSymbolI(WCHAR* code);

TAV_API tagTAVERR TavSetMissingSymbol(WCHAR unicode);
TAV_API tagTAVERR TavGetMissingSymbol(WCHAR* unicode);
TAV_API tagTAVERR TavSetMissingSymbolI(WCHAR code);
TAV_API tagTAVERR TavGetMissingSymbolI(WCHAR* code);

/* ---- The code page of documents ---- */

TAV_API tagTAVERR TavSetCodePage(const char* name);
TAV_API tagTAVERR TavGetCodePage(char* name, size_t size);
/** TAV_ERR_CHR_NO_MORE_SETS follows the last. */
TAV_API tagTAVERR TavGetFirstCodePage(char* name, size_t size);
TAV_API tagTAVERR TavGetNextCodePage(char* name, size_t size);
/** `kind` is a CHR_KIND_ value of <tav/codepages.h>. */
TAV_API tagTAVERR TavGetCodePageInfo(const char* name, char* description, size_t size, int* kind);

/** Lists the enabled letters that the code page lacks. */
TAV_API tagTAVERR TavCheckCodePage(WCHAR* text, size_t size);
/** Lists all such characters, not only letters. */
TAV_API tagTAVERR TavCheckCodePageI(WCHAR* codes, size_t size);

/** One character from and to the code page. */
TAV_API tagTAVERR TavConvertCodePage2Intern(const char* exportCode, WCHAR* code);
TAV_API tagTAVERR TavConvertIntern2CodePage(WCHAR code, size_t size, char* output, size_t* length);
/** These two are for pages of one byte a character. */
TAV_API tagTAVERR TavConvertCodePage2Unicode(BYTE byte, WCHAR* unicode);
TAV_API tagTAVERR TavConvertUnicode2CodePage(WCHAR unicode, char* byte);

TAV_END_C

#endif
