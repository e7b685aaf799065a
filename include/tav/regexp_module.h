/* What the module "qregexp.dll" exports. It serves the patterns of user dictionaries, from SpellInit to SpellQuit; the
 * library binds these entries by name. Texts are zero-terminated Unicode. The syntax is the module's own. */
#ifndef TAV_REGEXP_MODULE_H
#define TAV_REGEXP_MODULE_H

#include <tav/types.h>

TAV_BEGIN_C

/** The module's codes. The library takes any other value for success. */
enum {
    RE_OK = 0,
    RE_ERR_LIMIT = 2,
    RE_ERR_ARGUMENT = 3,
    RE_ERR_MEMORY = 4,
    RE_ERR_WORD = 5,
    RE_ERR_SYNTAX = 6,
    RE_ERR_INTERNAL = 7,
    RE_ERR_CHARACTER = 8,
    RE_ERR_TEMPLATE = 9,
    RE_ERR_NOT_READY = 10,
    RE_ERR_FIRST_SYNTAX_DETAIL = 11, /**< From here on, a module may tell kinds of syntax error apart. */
    RE_ERR_LAST_SYNTAX_DETAIL = 25
};

/** Bits of the options. */
enum {
    RE_OPTION_IGNORE_CASE = 1,
    RE_OPTION_DEFAULT = 2 /**< Its meaning is left to the module. */
};

/** The library's services. The record stays valid until RE_Close. */
typedef struct RE_SETUP {
    void* reservedFirst;
    void* (*allocate)(size_t size);
    void (*release)(void* block);
    WCHAR (*indexToUnicode)(int index); /**< These three describe the character table. */
    int (*unicodeToIndex)(WCHAR unicode);
    int (*characterCount)(void);
    WCHAR (*toUpper)(WCHAR unicode);
    void* reservedLast;
} RE_SETUP;

typedef struct RE_PATTERN RE_PATTERN;

TAV_API int RE_Init(const RE_SETUP* setup);
TAV_API void RE_Close(void);

/** The letters of the character table, for a module that has no knowledge of case. */
TAV_API int RE_SetUppercaseChars(const WCHAR* letters);
TAV_API int RE_SetLowercaseChars(const WCHAR* letters);

/** For the matches that follow, also of patterns that exist already. */
TAV_API void RE_SetOptions(int options);

/** Null on failure. */
TAV_API RE_PATTERN* RE_NewPattern(const WCHAR* text);
TAV_API void RE_DeletePattern(RE_PATTERN* pattern);

/** 1 when the whole word matches. */
TAV_API int RE_Match(RE_PATTERN* pattern, const WCHAR* word);

/** Fills a template from the pattern's last match. Null on failure. */
TAV_API WCHAR* RE_Replace(RE_PATTERN* pattern, const WCHAR* replacement);
TAV_API void RE_FreeReplacement(WCHAR* text);

/** The code of the last failure. */
TAV_API int RE_GetLastError(void);

TAV_END_C

#endif
