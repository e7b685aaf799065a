/* What a spell engine exports. An engine is a module "QVDS*.DLL" in the home folder; the library binds these entries by
 * name. Every result is 0 for success. Words are zero-terminated and in the engine's code page: bytes, or 16-bit units
 * when that page is "Unicode". */
#ifndef TAV_SPELL_MODULE_H
#define TAV_SPELL_MODULE_H

#include <tav/dmd.h>
#include <tav/modules.h>

TAV_BEGIN_C

/** An open dictionary, numbered by the engine; 0 is none. */
typedef uint32_t SP_HANDLE;

enum {
    SP_PAGE_NAME_SIZE = 80,
    SP_SUGGESTION_SIZE = 68,         /**< The bytes of room for a suggestion, with its terminator. */
    SP_UNICODE_SUGGESTION_SIZE = 112 /**< The same when the word checker asks a "Unicode" engine. */
};

typedef struct SpellLangInfo {
    tagLANGUAGES language;
    char name[72];
    BYTE isExtension; /**< Not 0 for the words of a profession. */
    BYTE reserved[3];
} SpellLangInfo;

/** Enumerates the engine's dictionaries. */
TAV_API int SP_GetFirstLang(SpellLangInfo* info);
TAV_API int SP_GetNextLang(SpellLangInfo* info);

/** Opens one of them. Several may be open at once. */
TAV_API int SP_Init(const SpellLangInfo* info, SP_HANDLE* handle);
/** Opens and describes an extension dictionary file. Only "QvDsDawg.dll" is asked for this. */
TAV_API int SP_Load(const char* path, SP_HANDLE* handle, SpellLangInfo* info);
TAV_API int SP_Close(SP_HANDLE handle);

/** "Unicode", or the name of an 8-bit page of <tav/codepages.h>. */
TAV_API int SP_GetCodePage(SP_HANDLE handle, char* pageName, int size);

/** Also makes the word the subject of the handle's suggestions. */
TAV_API int SP_IsGoodWord(SP_HANDLE handle, const void* word, BOOL* good);

/** `found` is 0 after the last suggestion. */
TAV_API int SP_SuggFirst(SP_HANDLE handle, void* suggestion, BOOL* found);
TAV_API int SP_SuggNext(SP_HANDLE handle, void* suggestion, BOOL* found);

/** Enumerates the words that match a pattern. '?' is any one letter; '~' is a question mark, in the matches too. */
TAV_API int SP_WildFirst(SP_HANDLE handle, const void* pattern, void* match, BOOL* found);
TAV_API int SP_WildNext(SP_HANDLE handle, void* match, BOOL* found);

/** Enumerates the files that a language needs. */
TAV_API int SP_GetFirstFileName(int language, char* name, int size);
TAV_API int SP_GetNextFileName(char* name, int size);

/** The dictionary's word graphs, which stay the engine's. Asked only of a module whose name has "dawg" after "QVDS". */
TAV_API int SP_GetMDMD(SP_HANDLE handle, _tagMDMD_Index** container);

/** For a module with "INSO" after "QVDS", which wraps another: the module that it has loaded, or 0. The library unloads
 *  that one itself and then has the wrapper forget it. */
TAV_API HDYNMODULE SP_GetModHand(void);
TAV_API void SP_ResetModHand(void);

TAV_END_C

#endif
